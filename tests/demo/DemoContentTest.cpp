/*
 * Checks the demo server's trail content against what the list, filter, detail and picture screens
 * need. This covers trail dates relative to today, the date, place and category filters, paging,
 * the order of the recommended list, and whether comments, collects, follows, tips and searches
 * show up in later replies. Most tests go through the DemoServerTest fixture's get, post and fetch
 * helpers. They build list requests with listParams, which starts every filter key blank and sets
 * at most one. Trail times are read in ChinaTime's zone so comparisons with ChinaTime::now and
 * ChinaTime::today line up. One test calls TrailQuery::sortForList directly with a fixed instant
 * and makes no request.
 */
#include "DemoServerTest.h"

#include "demo/actions/TrailQuery.h"
#include "demo/content/ChinaTime.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <optional>

#include "support/RowName.h"

namespace {

// Builds a trail-list request with all four filters blank and the given paging, then sets the
// named key to value. An empty key sends no filter at all, which the tests use to get every trail.
DemoServerTest::Params listParams(const QString& key, const QString& value, int startRow = 0, int pageSize = 100)
{
    DemoServerTest::Params params{ { QStringLiteral("typeId"), QString() }, { QStringLiteral("dateId"), QString() },
        { QStringLiteral("cityCode"), QString() }, { QStringLiteral("provinceCode"), QString() },
        { QStringLiteral("startRow"), QString::number(startRow) }, { QStringLiteral("pageSize"), QString::number(pageSize) } };
    if (!key.isEmpty())
        params.insert(key, value);
    return params;
}

// Counts whole days from ChinaTime::today() to the trail's holdTime date, negative for past
// trails; a trail held tomorrow gives 1 whatever its hour. An unparseable holdTime records a
// failure, and QDate::daysTo then returns 0.
int daysFromToday(const QJsonObject& trail)
{
    const QDateTime when = QDateTime::fromString(trail.value(QStringLiteral("holdTime")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(when.isValid()) << trail.value(QStringLiteral("holdTime")).toString().toStdString();
    return int(ChinaTime::today().daysTo(when.date()));
}

// Returns the distinct values of one field across a list, so a comparison with a one-element set
// passes only if every entry agrees.
QSet<QString> values(const QJsonArray& list, const char* key)
{
    QSet<QString> found;
    for (const QJsonValue& value : list)
        found.insert(value.toObject().value(QLatin1String(key)).toString());
    return found;
}

// The sample must hold past trails, today's trails and trails a week or more ahead, so the date
// windows below have trails to include and trails to exclude.
TEST_F(DemoServerTest, TrailsAreDatedRelativeToToday)
{
    const QJsonArray all = get(QStringLiteral("QueryStarTrailList"), listParams({}, {})).datastr().toArray();
    bool past = false, today = false, comingWeeks = false;
    for (const QJsonValue& trail : all) {
        const int days = daysFromToday(trail.toObject());
        past |= days < 0;
        today |= days == 0;
        comingWeeks |= days >= 7;
    }
    EXPECT_TRUE(past && today && comingWeeks);
}

// One date filter choice: dateId is the code sent to the server, and from and to are inclusive day
// offsets from today.
struct DateWindowCase
{
    const char* name;
    const char* dateId;
    std::optional<int> from; // days from today, none: no bound
    std::optional<int> to;
};

class DemoDateFilterTest : public DemoServerTest, public ::testing::WithParamInterface<DateWindowCase>
{
};

// The code must be among those the server offers and must match some trail, and every matched
// trail must lie in the window. For the coming week, offsets 0 to 6 pass and 7 fails.
TEST_P(DemoDateFilterTest, TheDateFilterFollowsToday)
{
    const DateWindowCase& w = GetParam();
    const QSet<QString> offered = values(get(QStringLiteral("QueryStarTrailDateList")).datastr().toArray(), "dateId");
    EXPECT_TRUE(offered.contains(QLatin1String(w.dateId)));
    const QJsonArray trails
        = get(QStringLiteral("QueryStarTrailList"), listParams(QStringLiteral("dateId"), QLatin1String(w.dateId))).datastr().toArray();
    EXPECT_FALSE(trails.isEmpty());
    for (const QJsonValue& trail : trails) {
        const int days = daysFromToday(trail.toObject());
        EXPECT_TRUE((!w.from || days >= *w.from) && (!w.to || days <= *w.to)) << days;
    }
}

// Past has no lower bound and ends at -1, so none of today's trails may appear in it.
INSTANTIATE_TEST_SUITE_P(Windows, DemoDateFilterTest,
    ::testing::Values(DateWindowCase{ "today", "1", 0, 0 }, DateWindowCase{ "tomorrow", "2", 1, 1 }, DateWindowCase{ "coming week", "3", 0, 6 },
        DateWindowCase{ "coming month", "4", 0, 30 }, DateWindowCase{ "past", "5", std::nullopt, -1 }),
    RowNamed());

// Goes through every province and city the filter panel lists with type 1, and every category,
// checking that each filter finds trails and keeps out the rest.
TEST_F(DemoServerTest, EveryFilterChoiceOfThePanelLeadsToMatchingTrails)
{
    // Provinces, and each province's cities, filter by place.
    const QJsonArray provinces
        = get(QStringLiteral("QueryProvinceLimitList"), { { QStringLiteral("type"), QStringLiteral("1") } }).datastr().toArray();
    for (const QJsonValue& value : provinces) {
        const QJsonObject province = value.toObject();
        const QString name = province.value(QStringLiteral("provinceName")).toString();
        SCOPED_TRACE(name.toStdString());
        const QJsonArray inProvince = get(QStringLiteral("QueryStarTrailList"),
            listParams(QStringLiteral("provinceCode"), province.value(QStringLiteral("provinceCode")).toString()))
                                          .datastr()
                                          .toArray();
        EXPECT_FALSE(inProvince.isEmpty());
        // Every trail found must name this province; this is checked as a one-element set of
        // province names.
        EXPECT_EQ(values(inProvince, "province"), QSet<QString>{ name });

        const QJsonArray cities = get(
            QStringLiteral("QueryCityLimitList"), { { QStringLiteral("type"), QStringLiteral("1") },
                                                      { QStringLiteral("provinceCode"), province.value(QStringLiteral("provinceCode")).toString() } })
                                      .datastr()
                                      .toArray();
        ASSERT_FALSE(cities.isEmpty());
        for (const QJsonValue& city : cities) {
            // A city's areaProvinceId must equal its province's, and its areaCityId is the value
            // sent as cityCode.
            EXPECT_EQ(city.toObject().value(QStringLiteral("areaProvinceId")), province.value(QStringLiteral("areaProvinceId")));
            const QJsonArray inCity = get(QStringLiteral("QueryStarTrailList"),
                listParams(QStringLiteral("cityCode"), city.toObject().value(QStringLiteral("areaCityId")).toString()))
                                          .datastr()
                                          .toArray();
            EXPECT_FALSE(inCity.isEmpty());
            EXPECT_EQ(values(inCity, "city"), QSet<QString>{ city.toObject().value(QStringLiteral("cityName")).toString() });
        }
    }
    EXPECT_FALSE(get(QStringLiteral("QueryStarTrailHotCityList")).datastr().toArray().isEmpty());

    // Every category, and the two the home screen opens the list with, has trails.
    QStringList typeIds{ QStringLiteral("24"), QStringLiteral("25") };
    // Ids 24 and 25 are queried even if the category list lacks them; 24 is also the recommended
    // list checked further down.
    for (const QJsonValue& category : get(QStringLiteral("QueryStarTrailTypeList")).datastr().toArray())
        typeIds << category.toObject().value(QStringLiteral("typeId")).toString();
    for (const QString& typeId : typeIds) {
        SCOPED_TRACE(typeId.toStdString());
        EXPECT_FALSE(get(QStringLiteral("QueryStarTrailList"), listParams(QStringLiteral("typeId"), typeId)).datastr().toArray().isEmpty());
    }
}

// Needs at least 20 trails: two pages of ten joined end to end must equal a single page of twenty,
// and a start row far past the end returns nothing.
TEST_F(DemoServerTest, TrailPagesFollowOneAnotherWithoutOverlap)
{
    const QJsonArray first = get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, 0, 10)).datastr().toArray();
    const QJsonArray second = get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, 10, 10)).datastr().toArray();
    const QJsonArray both = get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, 0, 20)).datastr().toArray();
    ASSERT_EQ(first.size(), 10);
    ASSERT_EQ(second.size(), 10);
    QJsonArray joined = first;
    for (const QJsonValue& trail : second)
        joined.append(trail);
    EXPECT_EQ(joined, both);
    EXPECT_TRUE(get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, 10000, 10)).datastr().toArray().isEmpty());
}

TEST_F(DemoServerTest, CommentsCollectsFollowsTipsAndSearchesShowInLaterReplies)
{
    // All steps share one logged-in session, and several depend on state that an earlier step left
    // behind.
    const QString session = logInDemoAccount();
    const Params detail{ { QStringLiteral("starTrailInfoId"), QStringLiteral("2001") }, { QStringLiteral("isSeachIn"), QStringLiteral("0") },
        { QStringLiteral("se"), session } };
    // The collect count is read first because the checks below compare against it rather than
    // against a fixed number.
    const int collects = get(QStringLiteral("QueryStarTrailDetail"), detail).datastr().toObject().value(QStringLiteral("collectCount")).toInt();

    get(QStringLiteral("InsertUserQueNew"), { { QStringLiteral("content"), QStringLiteral("现场见！") }, { QStringLiteral("se"), session },
                                                { QStringLiteral("type"), QStringLiteral("1") }, { QStringLiteral("actId"), QStringLiteral("2001") },
                                                { QStringLiteral("userQueAnswerId"), QString() } });
    // Comments come newest first, so the one just posted under type 1 for trail 2001 heads the
    // page and carries the demo account's nickname.
    const QJsonObject newest = get(QStringLiteral("QueryUserQueByActId"),
        { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("10") },
            { QStringLiteral("actId"), QStringLiteral("2001") }, { QStringLiteral("type"), QStringLiteral("1") } })
                                   .datastr()
                                   .toArray()
                                   .first()
                                   .toObject();
    EXPECT_EQ(newest.value(QStringLiteral("content")).toString(), QStringLiteral("现场见！"));
    EXPECT_EQ(newest.value(QStringLiteral("nickName")).toString(), QStringLiteral("星踪体验官"));

    // Collecting toggles, and the trail detail follows.
    const Params collect{ { QStringLiteral("userId"), QStringLiteral("10001") }, { QStringLiteral("destType"), QStringLiteral("1") },
        { QStringLiteral("destId"), QStringLiteral("2001") } };
    // Each AddOrCancelCollect call flips the state. The first gives 1 with collectCount one above
    // the starting value; the second gives 0 with the count back where it began.
    EXPECT_EQ(
        get(QStringLiteral("AddOrCancelCollect"), collect).datastr().toObject().value(QStringLiteral("isCollect")).toString(), QStringLiteral("1"));
    QJsonObject after = get(QStringLiteral("QueryStarTrailDetail"), detail).datastr().toObject();
    EXPECT_EQ(after.value(QStringLiteral("isCollect")).toString(), QStringLiteral("1"));
    EXPECT_EQ(after.value(QStringLiteral("collectCount")).toInt(), collects + 1);
    EXPECT_EQ(
        get(QStringLiteral("AddOrCancelCollect"), collect).datastr().toObject().value(QStringLiteral("isCollect")).toString(), QStringLiteral("0"));
    after = get(QStringLiteral("QueryStarTrailDetail"), detail).datastr().toObject();
    EXPECT_EQ(after.value(QStringLiteral("isCollect")).toString(), QStringLiteral("0"));
    EXPECT_EQ(after.value(QStringLiteral("collectCount")).toInt(), collects);

    // Following a star toggles, and the itinerary's follow state follows.
    const Params focus{ { QStringLiteral("starInfoId"), QStringLiteral("102") }, { QStringLiteral("se"), session } };
    // The follow state starts off for star 102. PayOrCancelAttentionStar takes the same parameters
    // plus userId, and a single call turns the follow on.
    EXPECT_FALSE(get(QStringLiteral("QueryIsFocusedStar"), focus).datastr().toObject().value(QStringLiteral("isFocused")).toBool());
    Params follow = focus;
    follow.insert(QStringLiteral("userId"), QStringLiteral("10001"));
    get(QStringLiteral("PayOrCancelAttentionStar"), follow);
    EXPECT_TRUE(get(QStringLiteral("QueryIsFocusedStar"), focus).datastr().toObject().value(QStringLiteral("isFocused")).toBool());

    // A tip sent by form POST is listed first among the user's tips.
    EXPECT_EQ(post(QStringLiteral("AddStarTrail"), { { QStringLiteral("se"), session }, { QStringLiteral("content"), QStringLiteral("剧组今晚夜戏") },
                                                       { QStringLiteral("address"), QStringLiteral("横店影视城") } })
                  .errorcode(),
        0);
    const QJsonObject tip
        = get(QStringLiteral("QueryUserAddStarTrailList"), { { QStringLiteral("se"), session }, { QStringLiteral("startRow"), QStringLiteral("0") },
                                                               { QStringLiteral("pageSize"), QStringLiteral("10") } })
              .datastr()
              .toArray()
              .first()
              .toObject();
    EXPECT_EQ(tip.value(QStringLiteral("content")).toString(), QStringLiteral("剧组今晚夜戏"));

    // Each search counts towards the hot keywords.
    const auto searchCount = [&] {
        // Scans the first 100 hot keywords for the searched name and returns its searchNum, or 0
        // if the name is absent, so a keyword not yet listed goes from 0 to 1 after one search.
        const QJsonArray keywords = get(QStringLiteral("QueryHeatSearchKeyWords"),
            { { QStringLiteral("startRow"), QStringLiteral("0") }, { QStringLiteral("pageSize"), QStringLiteral("100") } })
                                        .datastr()
                                        .toArray();
        for (const QJsonValue& keyword : keywords) {
            if (keyword.toObject().value(QStringLiteral("keyName")).toString() == QStringLiteral("叶书遥"))
                return keyword.toObject().value(QStringLiteral("searchNum")).toInt();
        }
        return 0;
    };
    const int searched = searchCount();
    get(QStringLiteral("SearchStarTrailByKeyword"),
        { { QStringLiteral("keyword"), QStringLiteral("叶书遥") }, { QStringLiteral("startRow"), QStringLiteral("0") } });
    EXPECT_EQ(searchCount(), searched + 1);
}

// The launch advertisement must include pictures for screen heights 960 and 1136; other heights
// may also be present.
TEST_F(DemoServerTest, TheLaunchAdvertisementOffersAPictureForEachScreenHeight)
{
    const QJsonObject advertisement
        = get(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), QStringLiteral("0") } }).datastr().toObject();
    QSet<int> heights;
    for (const QJsonValue& image : advertisement.value(QStringLiteral("adImageList")).toArray())
        heights.insert(image.toObject().value(QStringLiteral("height")).toInt());
    EXPECT_TRUE(heights.contains(960) && heights.contains(1136));
    // Its tap opens a trail the server knows.
    ASSERT_EQ(advertisement.value(QStringLiteral("relevanceType")).toString(), QStringLiteral("1"));
    // relevanceId is taken as a starTrailInfoId. The assert just above ends the test first if the
    // relevance type is not 1.
    EXPECT_EQ(get(QStringLiteral("QueryStarTrailDetail"),
                  { { QStringLiteral("starTrailInfoId"), advertisement.value(QStringLiteral("relevanceId")).toString() } })
                  .errorcode(),
        0);
}

namespace {

// A trail as listed, plus end, which only the detail request fills and only for recommended
// trails; for other trails end stays an invalid QDateTime.
struct ListedTrail
{
    QString id;
    bool recommended = false;
    QDateTime start;
    QDateTime end;
};

// Parses the text as a wall-clock time in ChinaTime's zone, so comparing it with ChinaTime::now()
// compares real instants whatever zone the test machine uses.
QDateTime dateTime(const QJsonObject& object, const char* key)
{
    // The server writes China's wall clock.
    QDateTime moment = QDateTime::fromString(object.value(QLatin1String(key)).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // setTimeZone keeps the parsed date and clock fields and changes only the zone they are read
    // in.
    moment.setTimeZone(ChinaTime::zone());
    return moment;
}

} // namespace

// Trails as a list names them; the end time, which only the detail gives, for recommended ones.
class DemoTrailOrderTest : public DemoServerTest
{
protected:
    // Lists the trails of typeId, or all trails for an empty typeId, up to the 100 that listParams
    // asks for by default. It makes one extra detail request for each recommended trail.
    QList<ListedTrail> listed(const QString& typeId = {}) const
    {
        QList<ListedTrail> trails;
        const QJsonArray list = get(QStringLiteral("QueryStarTrailList"), listParams(QStringLiteral("typeId"), typeId)).datastr().toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject trail = value.toObject();
            ListedTrail entry;
            entry.id = trail.value(QStringLiteral("starTrailInfoId")).toString();
            entry.recommended = trail.value(QStringLiteral("isRec")).toInt() == 1;
            entry.start = dateTime(trail, "holdTime");
            if (entry.recommended) {
                const QJsonObject detail
                    = get(QStringLiteral("QueryStarTrailDetail"), { { QStringLiteral("starTrailInfoId"), entry.id } }).datastr().toObject();
                entry.end = dateTime(detail, "endTime");
                EXPECT_TRUE(entry.end.isValid()) << entry.id.toStdString();
            }
            trails << entry;
        }
        return trails;
    }
};

// The typeId 24 list must equal the recommended trails of the full list whose end has not passed,
// in the same order, so the test checks filtering and order together.
TEST_F(DemoTrailOrderTest, TheRecommendedListHoldsOnlyRecommendedTrailsNotYetOver)
{
    const QDateTime now = ChinaTime::now();
    QStringList expected;
    bool aRecommendedOneIsOver = false;
    for (const ListedTrail& trail : listed()) {
        // A trail that ends exactly now still counts as not over, since the test is end >= now.
        if (trail.recommended && trail.end >= now)
            expected << trail.id;
        aRecommendedOneIsOver |= trail.recommended && trail.end < now;
    }
    // Without a finished recommended trail the end-time filter could not be observed, and a list
    // that ignored end times would still pass.
    ASSERT_TRUE(aRecommendedOneIsOver) << "the sample content needs a finished recommended trail";
    ASSERT_FALSE(expected.isEmpty());

    QStringList recommended;
    const QJsonArray list = get(QStringLiteral("QueryStarTrailList"), listParams(QStringLiteral("typeId"), QStringLiteral("24"))).datastr().toArray();
    for (const QJsonValue& trail : list)
        recommended << trail.toObject().value(QStringLiteral("starTrailInfoId")).toString();
    EXPECT_EQ(recommended, expected);
}

namespace {
// Builds a record with only id, start and end set; every other TrailRecord field keeps its
// default.
TrailRecord trailAt(const char* id, const QDateTime& start, const QDateTime& end)
{
    TrailRecord trail;
    trail.id = QString::fromLatin1(id);
    trail.start = start;
    trail.end = end;
    return trail;
}
} // namespace

TEST(DemoTrailSortTest, ComingAndRunningTrailsSoonestFirstThenFinishedOnesNewestFirst)
{
    // A fixed instant keeps the expected order the same whenever the test runs.
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    // Offset from now in whole hours; for example, at(-3) is three hours earlier.
    const auto at = [&now](int hours) { return now.addSecs(hours * 3600); };
    QList<TrailRecord> trails{
        trailAt("finished-long-ago", at(-72), at(-70)),
        trailAt("coming-later", at(48), at(50)),
        trailAt("finished-recently", at(-5), at(-1)),
        trailAt("running", at(-1), at(2)),
        trailAt("ends-this-moment", at(-3), at(0)),
        trailAt("coming-soon", at(3), at(4)),
        trailAt("finished-yesterday", at(-26), at(-24)),
    };
    // Expected order: ends-this-moment (start -3h), running (-1h), coming-soon (+3h), coming-later
    // (+48h), that is, unfinished trails by start, with an end equal to now counting as
    // unfinished. Finished trails follow, latest first: ends at -1h, -24h and -70h, with their
    // starts in the same order.
    TrailQuery::sortForList(trails, now);
    QStringList order;
    for (const TrailRecord& trail : trails)
        order << trail.id;
    EXPECT_EQ(order,
        (QStringList{ QStringLiteral("ends-this-moment"), QStringLiteral("running"), QStringLiteral("coming-soon"), QStringLiteral("coming-later"),
            QStringLiteral("finished-recently"), QStringLiteral("finished-yesterday"), QStringLiteral("finished-long-ago") }));
}

// Start rows below zero act as zero: -1 and -25 both return exactly the first ten trails.
TEST_F(DemoServerTest, ANegativeStartRowGivesAFullFirstPage)
{
    const QJsonArray first = get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, 0, 10)).datastr().toArray();
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, -1, 10)).datastr().toArray(), first);
    EXPECT_EQ(get(QStringLiteral("QueryStarTrailList"), listParams({}, {}, -25, 10)).datastr().toArray(), first);
}

} // namespace

namespace {

// One list action: its request parameters and the field in each element that holds the picture
// address.
struct PictureListRow
{
    const char* name;
    const char* action;
    DemoServerTest::Params params;
    const char* pictureKey;
};

class DemoRowPicturesTest : public DemoServerTest, public testing::WithParamInterface<PictureListRow>
{
};

const PictureListRow kPictureListRows[] = {
    { "news of one type", "QueryNewsListByType", { { "startRow", "0" }, { "pageSize", "5" }, { "newsTypeId", "2" }, { "se", "" } }, "coverImg" },
    { "news types", "QueryNewsTypeList", {}, "imageUrl" },
    { "activities", "QueryActList", { { "startRow", "0" }, { "pageSize", "5" } }, "imgCover" },
    { "activity join channels", "QueryActChannelList", { { "actId", "3002" } }, "logoUrl" },
    { "trail join channels", "QueryStarTrailChannelList", { { "starTrailInfoId", "2001" } }, "logoUrl" },
};

} // namespace

// Every row these lists fill shows a picture the server hands out.
TEST_P(DemoRowPicturesTest, EveryListedPictureIsServed)
{
    const QJsonArray list = get(QString::fromLatin1(GetParam().action), GetParam().params).datastr().toArray();
    ASSERT_FALSE(list.isEmpty());
    for (const QJsonValue& element : list) {
        const QString address = element.toObject().value(QLatin1String(GetParam().pictureKey)).toString();
        ASSERT_TRUE(address.startsWith(QStringLiteral("http://"))) << address.toStdString();
        const Fetched picture = fetch(address);
        EXPECT_EQ(picture.status, 200) << address.toStdString();
        // A 200 status is not enough on its own; the body must also decode as an image with
        // QImage.
        EXPECT_FALSE(QImage::fromData(picture.body).isNull()) << address.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DemoRowPicturesTest, testing::ValuesIn(kPictureListRows), RowNamed());

// Activity 3005 has exactly two join channels, each with a name and an http address. Activity 3004
// and the non-numeric id nope both give an empty list.
TEST_F(DemoServerTest, AnActivitysJoinChannelsOpenWebPagesAndAFreeOnlineOneHasNone)
{
    const QJsonArray channels
        = get(QStringLiteral("QueryActChannelList"), { { QStringLiteral("actId"), QStringLiteral("3005") } }).datastr().toArray();
    ASSERT_EQ(channels.size(), 2);
    for (const QJsonValue& channel : channels) {
        const QJsonObject object = channel.toObject();
        EXPECT_FALSE(object.value(QStringLiteral("name")).toString().isEmpty());
        EXPECT_TRUE(object.value(QStringLiteral("channelUrl")).toString().startsWith(QStringLiteral("http")));
    }
    EXPECT_EQ(get(QStringLiteral("QueryActChannelList"), { { QStringLiteral("actId"), QStringLiteral("3004") } }).datastr().toArray().size(), 0);
    EXPECT_EQ(get(QStringLiteral("QueryActChannelList"), { { QStringLiteral("actId"), QStringLiteral("nope") } }).datastr().toArray().size(), 0);
}
