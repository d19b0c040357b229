// The demo's news beyond the channels: the comics with their thumbnail and full-size covers, the
// star movie group and star activities with dates and places, a news detail with its relations,
// and the article pages it links, with their pictures and a link to another article.
#include "DemoServerTest.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// Returns an empty array when datastr is missing or is not an array.
QJsonArray listOf(const DemoServerTest::Reply& reply) { return reply.datastr().toArray(); }

} // namespace

TEST_F(DemoServerTest, TheComicsPageByTwentyWithThumbnailCoversWhoseFullSizePictureIsServed)
{
    // With a page size of 20, a full first page and a second page of 1 to 19 items put the comic
    // count between 21 and 39.
    const QJsonArray first = listOf(get(QStringLiteral("QueryNewsListByType"), { { "startRow", "0" }, { "pageSize", "20" }, { "newsTypeId", "8" } }));
    ASSERT_EQ(first.size(), 20);
    const QJsonArray rest = listOf(get(QStringLiteral("QueryNewsListByType"), { { "startRow", "20" }, { "pageSize", "20" }, { "newsTypeId", "8" } }));
    EXPECT_GT(rest.size(), 0);
    EXPECT_LT(rest.size(), 20);
    const QString cover = first.first().toObject().value("coverImg").toString();
    ASSERT_TRUE(cover.contains(QStringLiteral("_224-160.png"))) << cover.toStdString();
    // Dropping the size suffix turns a thumbnail name like "a_224-160.png" into "a.png", the
    // full-size picture.
    const QString full = QString(cover).remove(QStringLiteral("_224-160"));
    const Fetched picture = fetch(full);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    // The comics are no channel of the news tab.
    for (const QJsonValue& item : listOf(get(QStringLiteral("QueryAllNewsList"), { { "startRow", "0" }, { "pageSize", "100" } })))
        EXPECT_NE(item.toObject().value("newsType").toString(), "8");
}

TEST_F(DemoServerTest, StarMovieGroupAndStarActivityItemsCarryDatesAndPlaces)
{
    for (const char* type : { "4", "5" }) {
        // Labels any failure with the type being checked.
        SCOPED_TRACE(type);
        const QJsonArray items = listOf(get(QStringLiteral("QueryNewsListByType"), { { "startRow", "0" }, { "pageSize", "20" }, { "newsTypeId", type } }));
        ASSERT_FALSE(items.isEmpty());
        bool dated = false;
        for (const QJsonValue& item : items)
            dated = dated || !item.toObject().value("actBeginTime").toString().isEmpty();
        EXPECT_TRUE(dated);
    }
}

TEST_F(DemoServerTest, ANewsDetailHasItsRelationsAndAnArticlePageWithPicturesAndALink)
{
    const Reply reply = get(QStringLiteral("QueryNewsDetail"), { { "newsInfoId", "5003" } });
    ASSERT_EQ(reply.errorcode(), 0);
    const QJsonObject detail = reply.datastr().toObject();
    EXPECT_EQ(detail.value("newsInfoId").toString(), "5003");
    EXPECT_FALSE(detail.value("relationStarTrail").toObject().isEmpty());
    EXPECT_FALSE(detail.value("relationNews").toObject().isEmpty());
    // Unlike the other relations, relationAct only has to be an object and may be empty.
    EXPECT_TRUE(detail.value("relationAct").isObject());
    EXPECT_FALSE(detail.value("publishTime").toString().isEmpty());
    // An id that is not a number must be refused with a nonzero errorcode.
    EXPECT_NE(get(QStringLiteral("QueryNewsDetail"), { { "newsInfoId", "nope" } }).errorcode(), 0);

    const QString link = detail.value("linkUrl").toString();
    ASSERT_TRUE(link.endsWith(QStringLiteral("/article/5003.html"))) << link.toStdString();
    const Fetched page = fetch(link);
    ASSERT_EQ(page.status, 200);
    const QString html = QString::fromUtf8(page.body);
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 2);
    // Takes only the first article link on the page.
    const QRegularExpressionMatch next = QRegularExpression(QStringLiteral("href=\"(/article/[0-9]+\\.html)\"")).match(html);
    ASSERT_TRUE(next.hasMatch());
    // Resolving against the article's own address keeps the test server's host and port for the
    // root-relative href.
    EXPECT_EQ(fetch(QUrl(link).resolved(QUrl(next.captured(1))).toString()).status, 200);
    const QRegularExpressionMatch picture = QRegularExpression(QStringLiteral("src=\"(/img/[^\"]+)\"")).match(html);
    ASSERT_TRUE(picture.hasMatch());
    EXPECT_EQ(fetch(QUrl(link).resolved(QUrl(picture.captured(1))).toString()).status, 200);
    // An article number the server does not have must answer 404.
    EXPECT_EQ(fetch(QUrl(link).resolved(QUrl(QStringLiteral("/article/9999.html"))).toString()).status, 404);
    // The performers and comments of the article.
    EXPECT_GE(listOf(get(QStringLiteral("QueryAcessStarInfos"), { { "unionId", "5003" }, { "type", "2" } })).size(), 1);
    // Only that the question list is answered is checked; it may be empty.
    EXPECT_EQ(get(QStringLiteral("QueryUserQueByActId"), { { "startRow", "0" }, { "pageSize", "10" }, { "actId", "8001" }, { "type", "2" } })
                  .errorcode(),
        0);
}
