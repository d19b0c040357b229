// The filter panel over the all-trails list: its three drop-downs, what each choice asks the
// server for, the header it names, and the city lists kept by province.
#include "AllStarTrailScreen.h"

#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/WaitUntil.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/AllStarTrailViewController.h"

#include <QTest>

namespace {

// Action name of the trail list request; every filter choice ends in one of these.
const QString kList = QStringLiteral("QueryStarTrailList");
// Action name of one province's city list request.
const QString kCities = QStringLiteral("QueryCityLimitList");

using Params = QMap<QString, QString>;

// Every list request carries all four filter fields, with unset ones sent empty, plus a first page
// of 10 from row 0; listParams({}, "d2", {}, {}) asks for dateId d2 alone.
Params listParams(const QString& typeID, const QString& dateID, const QString& cityCode, const QString& provinceCode)
{
    return { { QStringLiteral("typeId"), typeID }, { QStringLiteral("dateId"), dateID }, { QStringLiteral("cityCode"), cityCode },
        { QStringLiteral("provinceCode"), provinceCode }, { QStringLiteral("startRow"), QStringLiteral("0") },
        { QStringLiteral("pageSize"), QStringLiteral("10") } };
}

class TrailFilterPanelTest : public AllStarTrailScreen
{
protected:
    using AllStarTrailScreen::envelope;

    // Sends one choice's list request, answered with a page of trails named by `prefix`, and
    // waits until the page shows.
    void expectListRequest(const Params& params, const QString& header)
    {
        // Waits for the page to arrive before checking the request, since the reply comes back
        // asynchronously.
        ASSERT_TRUE(waitUntil([this] { return !screen->starTrailAry().isEmpty(); }));
        EXPECT_EQ(server.lastRequest(kList).params, params);
        EXPECT_EQ(headerText(), header);
        // No button owns a drop-down any more once a choice has been made.
        EXPECT_EQ(panel()->tagBtn(), nullptr);
        // The three drop-down heights are all back to zero.
        EXPECT_TRUE(waitForDropDowns(0, 0, 0));
        for (Button* button : { view()->categoryBtn(), view()->cityBtn(), view()->dateBtn() })
            EXPECT_FALSE(button->isSelected());
        // Waits for the spinner to go, so the next step starts from a still screen.
        ASSERT_TRUE(waitForHudGone());
    }

    void openCityDropDown()
    {
        // The city drop-down opens two columns, provinces and cities, each 45 points per row.
        tapView(view()->cityBtn());
        // 全部, 热门 and the two provinces.
        ASSERT_TRUE(waitForDropDowns(0, 4 * 45, 4 * 45));
    }

    // The chosen province's cell is the one with a white background; returns -1 when no visible
    // cell is white, and fails the test if two are.
    int highlightedProvinceRow() const
    {
        TableView* provinces = view()->provinceTabView();
        int highlighted = -1;
        for (TableViewCell* cell : provinces->visibleCells()) {
            if (cell->backgroundColor() == QColor(Qt::white)) {
                EXPECT_EQ(highlighted, -1) << "two provinces highlighted";
                highlighted = provinces->indexPathForCell(cell).row;
            }
        }
        return highlighted;
    }
};

} // namespace

TEST_F(TrailFilterPanelTest, ATimeOrACategoryNamesTheHeaderAndIsTheOnlyCondition)
{
    open();
    struct Case
    {
        const char* name;
        // Pointer to the view's getter for the button that opens this drop-down.
        Button* (AllStarTrailView::*button)() const;
        // Expected drop-down height: the number of entries times 45.
        double height;
        QStringList entries;
        int row;
        Params params;
        QString header;
    };
    // Time row 1 is "明天" and asks for dateId d2 alone; category row 3 is "演唱会" and asks for typeId
    // c4 alone; in each case the chosen entry names the header.
    const Case cases[] = {
        { "time", &AllStarTrailView::dateBtn, 3 * 45, { "今天", "明天", "未来一周" }, 1, listParams({}, QStringLiteral("d2"), {}, {}),
            QStringLiteral("明天") },
        { "category", &AllStarTrailView::categoryBtn, 5 * 45, { "商业活动", "影视拍摄", "机场街拍", "演唱会", "综艺录制" }, 3,
            listParams(QStringLiteral("c4"), {}, {}, {}), QStringLiteral("演唱会") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = (view()->*c.button)();
        tapView(button);
        ASSERT_TRUE(waitForDropDowns(c.height, 0, 0));
        EXPECT_TRUE(button->isSelected());
        EXPECT_EQ(shownEntries(view()->predicateTabView()), c.entries);

        // Queued before the tap, so the list request that the tap sends is answered with this
        // page.
        server.enqueueReply(kList, envelope(trails(QStringLiteral("f"), 4)));
        tapRow(view()->predicateTabView(), c.row);
        expectListRequest(c.params, c.header);
    }
}

TEST_F(TrailFilterPanelTest, TheButtonsOpenOneDropDownAtATime)
{
    open();
    tapView(view()->cityBtn());
    ASSERT_TRUE(waitForDropDowns(0, 4 * 45, 4 * 45));
    // Another button switches lists in one move; its second tap closes it.
    tapView(view()->dateBtn());
    // Tapping the date button while the city drop-down is open closes it and opens the date list
    // in one step.
    ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
    EXPECT_FALSE(view()->cityBtn()->isSelected());
    EXPECT_TRUE(view()->dateBtn()->isSelected());
    tapView(view()->dateBtn());
    ASSERT_TRUE(waitForDropDowns(0, 0, 0));
    EXPECT_FALSE(view()->dateBtn()->isSelected());
    // Opening and closing drop-downs sends no list request; the only one is from opening the
    // screen.
    EXPECT_EQ(server.requestCount(kList), 1);
}

TEST_F(TrailFilterPanelTest, AProvinceThenACityFilterTheListByArea)
{
    open();
    openCityDropDown();
    // The first opening shows the hot cities with 热门 highlighted.
    EXPECT_EQ(shownEntries(view()->provinceTabView()), QStringList({ "全部", "热门", "广东省", "浙江省" }));
    EXPECT_EQ(highlightedProvinceRow(), 1);
    EXPECT_EQ(shownEntries(view()->cityTabView()), QStringList({ "北京市", "上海市" }));

    // The Guangdong cities are queued before the province is tapped, because the tap sends the
    // request at once.
    server.enqueueReply(kCities, envelope(guangdongCities()));
    tapRow(view()->provinceTabView(), 2);
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    EXPECT_EQ(server.lastRequest(kCities).params,
        Params({ { QStringLiteral("type"), QStringLiteral("1") }, { QStringLiteral("provinceCode"), QStringLiteral("440000") } }));
    // A province's cities are shown after a leading "全部".
    ASSERT_TRUE(waitUntil([this] { return shownEntries(view()->cityTabView()) == QStringList({ "全部", "广州市", "深圳市" }); }));
    EXPECT_EQ(highlightedProvinceRow(), 2);

    server.enqueueReply(kList, envelope(trails(QStringLiteral("sz"), 2)));
    tapRow(view()->cityTabView(), 2);
    // City row 2 is "深圳市": both its city code and its province's code are sent, and the city names
    // the header.
    expectListRequest(listParams({}, {}, QStringLiteral("440300"), QStringLiteral("440000")), QStringLiteral("深圳市"));

    // Reopened, the chosen province's cities show again without asking; "全部" names the province.
    openCityDropDown();
    EXPECT_EQ(highlightedProvinceRow(), 2);
    EXPECT_EQ(shownEntries(view()->cityTabView()), QStringList({ "全部", "广州市", "深圳市" }));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("gd"), 2)));
    // Row 0, "全部", keeps the province code but drops the city, and the province names the header.
    tapRow(view()->cityTabView(), 0);
    expectListRequest(listParams({}, {}, {}, QStringLiteral("440000")), QStringLiteral("广东省"));
    // The cities are kept by province code, so reopening does not ask for them again.
    EXPECT_EQ(server.requestCount(kCities), 1);

    // A hot city filters by the city alone.
    openCityDropDown();
    // Row 1 is "热门", which shows the hot cities held since the screen opened.
    tapRow(view()->provinceTabView(), 1);
    ASSERT_TRUE(waitUntil([this] { return shownEntries(view()->cityTabView()) == QStringList({ "北京市", "上海市" }); }));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("sh"), 2)));
    tapRow(view()->cityTabView(), 1);
    // A hot city sends its city code with an empty province code.
    expectListRequest(listParams({}, {}, QStringLiteral("310100"), {}), QStringLiteral("上海市"));
    // The hot city list was asked for once, when the screen opened, and not again when "热门" was
    // tapped.
    EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailHotCityList")), 1);
}

TEST_F(TrailFilterPanelTest, ATimeAfterACityClearsTheAreaAndEverythingClearsAll)
{
    open();
    openCityDropDown();
    server.enqueueReply(kCities, envelope(zhejiangCities()));
    // Row 3 is "浙江省", whose only city is "杭州市".
    tapRow(view()->provinceTabView(), 3);
    ASSERT_TRUE(waitUntil([this] { return shownEntries(view()->cityTabView()) == QStringList({ "全部", "杭州市" }); }));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("hz"), 2)));
    tapRow(view()->cityTabView(), 1);
    expectListRequest(listParams({}, {}, QStringLiteral("330100"), QStringLiteral("330000")), QStringLiteral("杭州市"));

    tapView(view()->dateBtn());
    ASSERT_TRUE(waitForDropDowns(3 * 45, 0, 0));
    server.enqueueReply(kList, envelope(trails(QStringLiteral("today"), 2)));
    // A time choice sends the dateId alone, dropping the city and province chosen before it.
    tapRow(view()->predicateTabView(), 0);
    expectListRequest(listParams({}, QStringLiteral("d1"), {}, {}), QStringLiteral("今天"));

    // The area is gone: 热门 is highlighted again, with its cities.
    openCityDropDown();
    EXPECT_EQ(highlightedProvinceRow(), 1);
    EXPECT_EQ(shownEntries(view()->cityTabView()), QStringList({ "北京市", "上海市" }));

    // "全部" among the provinces drops every condition at once, without the spinner.
    server.enqueueReply(kList, envelope(trails(QStringLiteral("all"), 3)));
    // Row 0 of the provinces is "全部", which sends the request with every field empty and names the
    // header "所有星踪".
    tapRow(view()->provinceTabView(), 0);
    // Checked right after the tap, before the reply arrives: this choice shows no spinner.
    EXPECT_FALSE(hudShowing());
    expectListRequest(listParams({}, {}, {}, {}), QStringLiteral("所有星踪"));
}

TEST_F(TrailFilterPanelTest, LongListsStopGrowingAndScroll)
{
    QJsonArray categories;
    QJsonArray provinces;
    // Forty categories and forty provinces; the province drop-down adds "全部" and "热门", which makes
    // 42 rows.
    for (int i = 0; i < 40; ++i) {
        categories.append(QJsonObject{ { "typeId", QString::number(i) }, { "typeName", QStringLiteral("类别%1").arg(i) } });
        provinces.append(QJsonObject{ { "areaProvinceId", QString::number(i) }, { "provinceCode", QString::number(100000 + i) },
            { "provinceName", QStringLiteral("省%1").arg(i) } });
    }
    server.enqueueReply(kList, envelope(trails(QStringLiteral("t"), 10)));
    scriptFilterLists();
    server.setEnvelope(QStringLiteral("QueryStarTrailTypeList"), 0, categories);
    server.setEnvelope(QStringLiteral("QueryProvinceLimitList"), 0, provinces);
    push();
    // Waits for both lists to load before any drop-down is opened.
    ASSERT_TRUE(waitUntil([this] { return screen && panel()->provinceAry().size() == 42 && panel()->categoryAry().size() == 40; }));
    ASSERT_TRUE(waitForHudGone());

    tapView(view()->categoryBtn());
    // 270 is six rows of 45: a longer list stops growing there and scrolls.
    ASSERT_TRUE(waitForDropDowns(270, 0, 0));
    tapView(view()->cityBtn());
    ASSERT_TRUE(waitForDropDowns(0, 270, 270));
    EXPECT_EQ(highlightedProvinceRow(), 1);
    // The last province can be scrolled to and chosen.
    server.enqueueReply(kCities, envelope(QJsonArray()));
    // Row 41 is the last province, index 39, whose code is 100000 + 39 = 100039.
    tapRow(view()->provinceTabView(), 41);
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    EXPECT_EQ(server.lastRequest(kCities).params.value(QStringLiteral("provinceCode")), QStringLiteral("100039"));
    // An empty city list still shows the leading "全部".
    ASSERT_TRUE(waitUntil([this] { return shownEntries(view()->cityTabView()) == QStringList({ "全部" }); }));
}

namespace {

// A reply with HTTP status 500, used as the failing case.
ScriptedReply broken()
{
    ScriptedReply reply;
    reply.status = 500;
    return reply;
}

struct NoCitiesCase
{
    std::string name;
    ScriptedReply reply;
    // Lets gtest name a failing case by its name instead of dumping its bytes.
    friend void PrintTo(const NoCitiesCase& c, std::ostream* os) { *os << c.name; }
};

class ACityListThatBringsNoCitiesTest : public TrailFilterPanelTest, public ::testing::WithParamInterface<NoCitiesCase>
{
};

} // namespace

// The hot cities show; then a province's city list is refused, malformed or fails: the right side
// empties, and none of the hot cities is left to tap beside the new province.
TEST_P(ACityListThatBringsNoCitiesTest, EmptiesTheCityColumn)
{
    open();
    openCityDropDown();
    ASSERT_EQ(shownEntries(view()->cityTabView()), QStringList({ "北京市", "上海市" }));
    // Every request for a province's cities now gets this case's reply.
    server.setReply(kCities, GetParam().reply);
    tapRow(view()->provinceTabView(), 2);
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    // The city column is empty, not left showing the hot cities.
    EXPECT_EQ(view()->cityTabView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(shownEntries(view()->cityTabView()).isEmpty());
    EXPECT_TRUE(panel()->cityAry().isEmpty());
    // The tapped province stays highlighted though it has no cities.
    EXPECT_EQ(highlightedProvinceRow(), 2);
    // Nothing is kept under Guangdong's code.
    EXPECT_FALSE(panel()->cityDic().contains(QStringLiteral("440000")));
    // The failure shows no toast.
    EXPECT_TRUE(frame->toastTexts().isEmpty());
}

// The three cases: a full city list refused with status 2, a payload that is an object instead of
// a list, and an HTTP 500.
INSTANTIATE_TEST_SUITE_P(Replies, ACityListThatBringsNoCitiesTest,
    ::testing::Values(NoCitiesCase{ "RefusedWithAFullList", AllStarTrailScreen::envelope(AllStarTrailScreen::guangdongCities(), 2) },
        NoCitiesCase{ "PayloadNotAList", AllStarTrailScreen::envelope(QJsonObject{ { "cities", AllStarTrailScreen::guangdongCities() } }) },
        NoCitiesCase{ "Failed", broken() }),
    [](const ::testing::TestParamInfo<NoCitiesCase>& info) { return info.param.name; });

namespace {

struct FilterListCase
{
    std::string name;
    QString action;
    ScriptedReply reply;
    friend void PrintTo(const FilterListCase& c, std::ostream* os) { *os << c.name; }
};

class AFilterListThatFailsTest : public TrailFilterPanelTest, public ::testing::WithParamInterface<FilterListCase>
{
};

// The full lists each action answers when it is not refused.
QJsonArray fullList(const QString& action)
{
    // Any action other than dates or categories gets a one-province list.
    if (action == QLatin1String("QueryStarTrailDateList"))
        return { QJsonObject{ { "dateId", "d1" }, { "dateName", "今天" } } };
    if (action == QLatin1String("QueryStarTrailTypeList"))
        return { QJsonObject{ { "typeId", "c1" }, { "typeName", "商业活动" } } };
    return { QJsonObject{ { "areaProvinceId", "19" }, { "provinceCode", "440000" }, { "provinceName", "广东省" } } };
}

} // namespace

// A refused (though full) or failed time, category or province list leaves its drop-down empty,
// without a word; the lists are not asked for again.
TEST_P(AFilterListThatFailsTest, LeavesItsDropDownEmpty)
{
    const FilterListCase& c = GetParam();
    server.enqueueReply(kList, envelope(trails(QStringLiteral("t"), 10)));
    scriptFilterLists();
    // Only this case's action gets the bad reply; the other filter lists load as scripted.
    server.setReply(c.action, c.reply);
    push();
    ASSERT_TRUE(waitUntil([this] { return screen && !screen->starTrailAry().isEmpty(); }));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());

    // The province list belongs to the city button; any other action is the date or the category
    // list.
    const bool areas = c.action == QLatin1String("QueryProvinceLimitList");
    tapView(areas ? view()->cityBtn() : c.action == QLatin1String("QueryStarTrailDateList") ? view()->dateBtn() : view()->categoryBtn());
    // The tap still makes the button the owner of a drop-down, though there is nothing to show.
    EXPECT_NE(panel()->tagBtn(), nullptr);
    if (areas) {
        EXPECT_TRUE(panel()->provinceAry().isEmpty());
        EXPECT_EQ(view()->provinceTabView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(view()->cityTabView()->numberOfRowsInSection(0), 0);
        // The hot cities follow the provinces only.
        EXPECT_EQ(server.requestCount(QStringLiteral("QueryStarTrailHotCityList")), 0);
    } else {
        EXPECT_EQ(view()->predicateTabView()->numberOfRowsInSection(0), 0);
    }
    // Every drop-down stays at zero height, because its list is empty.
    EXPECT_TRUE(waitForDropDowns(0, 0, 0));
    EXPECT_TRUE(frame->toastTexts().isEmpty());
    // The failed list was asked for once, at start, and not again on the tap.
    EXPECT_EQ(server.requestCount(c.action), 1);
}

// Each of the three filter lists is refused with a full payload in one case and fails outright in
// another.
INSTANTIATE_TEST_SUITE_P(Lists, AFilterListThatFailsTest,
    ::testing::Values(FilterListCase{ "DatesRefused", QStringLiteral("QueryStarTrailDateList"),
                          AllStarTrailScreen::envelope(fullList("QueryStarTrailDateList"), 2) },
        FilterListCase{ "DatesFailed", QStringLiteral("QueryStarTrailDateList"), broken() },
        FilterListCase{
            "CategoriesRefused", QStringLiteral("QueryStarTrailTypeList"), AllStarTrailScreen::envelope(fullList("QueryStarTrailTypeList"), 2) },
        FilterListCase{ "CategoriesFailed", QStringLiteral("QueryStarTrailTypeList"), broken() },
        FilterListCase{
            "ProvincesRefused", QStringLiteral("QueryProvinceLimitList"), AllStarTrailScreen::envelope(fullList("QueryProvinceLimitList"), 2) },
        FilterListCase{ "ProvincesFailed", QStringLiteral("QueryProvinceLimitList"), broken() }),
    [](const ::testing::TestParamInfo<FilterListCase>& info) { return info.param.name; });

// The hot cities failed at the start: nothing is held for "热门", so tapping it asks again.
TEST_F(TrailFilterPanelTest, TheHotCitiesAreAskedForAgainAfterAFailure)
{
    server.enqueueReply(kList, envelope(trails(QStringLiteral("t"), 10)));
    scriptFilterLists();
    // Only the first hot-city request fails; a later one gets the scripted list.
    server.enqueueReply(QStringLiteral("QueryStarTrailHotCityList"), broken());
    push();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailHotCityList"), 1));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());

    openCityDropDown();
    // "热门" is highlighted even though its city column is empty.
    EXPECT_EQ(highlightedProvinceRow(), 1);
    EXPECT_TRUE(shownEntries(view()->cityTabView()).isEmpty());
    tapRow(view()->provinceTabView(), 1);
    // Tapping "热门" sends a second hot-city request, because nothing was kept after the first
    // failed.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryStarTrailHotCityList"), 2));
    ASSERT_TRUE(waitUntil([this] { return shownEntries(view()->cityTabView()) == QStringList({ "北京市", "上海市" }); }));
    // Once the request succeeds, the hot cities are kept under "HOT_PRO".
    EXPECT_TRUE(panel()->cityDic().contains(QStringLiteral("HOT_PRO")));
}
