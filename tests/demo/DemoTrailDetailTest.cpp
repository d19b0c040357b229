// The demo's trail details: one trail with every section and pages of comments, others with
// empty sections, as the trail detail screen shows them.
#include "DemoServerTest.h"

#include <QJsonArray>

namespace {

// Returns the entry count when the reply's data is an array and -1 otherwise, so a reply whose
// data is not an array fails the EXPECT_GE and EXPECT_EQ checks below instead of passing as an
// empty list.
int listSize(const DemoServerTest::Reply& reply) { return reply.datastr().isArray() ? int(reply.datastr().toArray().size()) : -1; }

} // namespace

// Trail 2043 is the trail whose every section has content; each section's query is checked for the
// shape it answers with, and its comments are read page by page.
TEST_F(DemoServerTest, OneTrailFillsEverySectionAndPagesItsComments)
{
    const QString id = QStringLiteral("2043");
    const Reply detail = get(QStringLiteral("QueryStarTrailDetail"), { { "starTrailInfoId", id }, { "isSeachIn", "0" } });
    ASSERT_EQ(detail.errorcode(), 0);
    const QJsonObject trail = detail.datastr().toObject();
    EXPECT_FALSE(trail.value("finderNickName").toString().isEmpty());
    EXPECT_FALSE(trail.value("synopsisInfo").toString().isEmpty());

    EXPECT_GE(listSize(get(QStringLiteral("QueryAcessStarInfos"), { { "unionId", id }, { "type", "0" } })), 5);
    EXPECT_GE(listSize(get(QStringLiteral("QueryStarTrailChannelList"), { { "starTrailInfoId", id } })), 1);
    EXPECT_EQ(listSize(get(QStringLiteral("QueryStarTrailOfNewsById"), { { "starTrailId", id }, { "startRow", "0" }, { "pageSize", "2" } })), 2);
    EXPECT_TRUE(get(QStringLiteral("QueryRecStarTrailList"), { { "starTrailId", id } }).datastr().isObject());
    EXPECT_TRUE(get(QStringLiteral("QueryActByStarTrailId"), { { "starTrailId", id } }).datastr().isObject());
    EXPECT_GE(
        listSize(get(QStringLiteral("QueryStarTrailMultimediaList"), { { "starTrailInfo", id }, { "startRow", "0" }, { "pageSize", "10" } })), 1);

    // Three pages of comments, ten at a time.
    QStringList seen;
    // Offsets 0, 10 and 20 with a page size of ten: the first two pages are full and the third
    // holds the last two, which makes 22 comments in all.
    for (const int startRow : { 0, 10, 20 }) {
        const Reply page = get(QStringLiteral("QueryUserQueByActId"),
            { { "startRow", QString::number(startRow) }, { "pageSize", "10" }, { "actId", id }, { "type", "1" } });
        ASSERT_EQ(page.errorcode(), 0);
        const QJsonArray rows = page.datastr().toArray();
        EXPECT_EQ(rows.size(), startRow < 20 ? 10 : 2) << startRow;
        for (const QJsonValue& row : rows)
            seen << row.toObject().value("userQueId").toString();
    }
    // Duplicates are removed before counting, so 22 distinct ids show that no comment was repeated
    // across the three pages.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 22);
}

TEST_F(DemoServerTest, SomeTrailsHaveNoSynopsisAndSomeNoTipster)
{
    // Both trails answer with error code 0 but bring back an empty synopsis and an empty tipster
    // name.
    for (const char* id : { "2002", "2008" }) {
        const Reply detail = get(QStringLiteral("QueryStarTrailDetail"), { { "starTrailInfoId", id }, { "isSeachIn", "0" } });
        ASSERT_EQ(detail.errorcode(), 0) << id;
        EXPECT_TRUE(detail.datastr().toObject().value("synopsisInfo").toString().isEmpty()) << id;
        EXPECT_TRUE(detail.datastr().toObject().value("finderNickName").toString().isEmpty()) << id;
    }
}
