// The city picker against the scripted server and the map service's scripted answers: the
// sections with the hot cities first, the side index, the search, the current position found by
// reverse geocoding (or 北京 when it is not), and the choice handed to the opener.
#include "account/city/CityListCell.h"
#include "account/city/CityListViewController.h"
#include "account/city/CitySections.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/SectionIndexView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/LogCapture.h"
#include "support/LongestBlock.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The operation name the scripted server answers for the city list; the same key scripts the
// reply, reads back the recorded request and counts requests. Inside the timing test a local
// constant of the same name shadows it.
const QString kCities = QStringLiteral("QueryCities");

// Builds one entry of the list in the shape the picker reads from the reply, a city name under the
// key cityName and its section under the key tag.
QJsonObject city(const char* name, const char* tag) { return QJsonObject{ { "cityName", name }, { "tag", tag } }; }

// Six entries in which the hot cities are not first and 北京 appears under both B and 热门城市. Traced
// through the tests below, this gives the sections 热门城市 [上海, 北京], B [北京, 保定], C [成都] and X
// [香港特别行政区]. The hot section is moved to the front even though a B entry comes earlier in the
// reply.
const QJsonArray kReply{ city("北京", "B"), city("上海", "热门城市"), city("保定", "B"), city("北京", "热门城市"), city("成都", "C"),
    city("香港特别行政区", "X") };

// Gives each picker test a fresh frame and clean map answers. The scripted server, logIn and the
// network waits come from ApiTestFixture.
class CityPickerTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        // Cleared before the frame exists, so no geocoding answer scripted by an earlier test can
        // reach a picker built in this one.
        MapFixtures::shared().reset();
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        // The frame, and the picker with it, goes first, so that nothing on screen is still using
        // the map answers or the coordinates that are cleared next.
        frame.reset();
        MapFixtures::shared().reset();
        // The current-position test writes both coordinates to the user defaults. They outlive a
        // test, so without this every later picker would geocode that coordinate.
        UserDefaults::standard().removeObject(QStringLiteral("LATITUDE_KEY"));
        UserDefaults::standard().removeObject(QStringLiteral("LONGITUDE_KEY"));
        ApiTestFixture::TearDown();
    }

    // Pushes a new picker onto the first stack without animation and records every name it hands
    // back, in order, in chosen. It then spins until the picker is visible. EXPECT is used rather
    // than ASSERT because a fatal assertion cannot return from a function that has a return value.
    CityListViewController* open()
    {
        auto* picker = new CityListViewController;
        picker->setReturnCityName([this](const QString& name) { chosen << name; });
        frame->stack(0)->pushViewController(picker, false);
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == picker; }));
        return picker;
    }

    // Reads the label named sectionTitle from each section header. A missing header or label adds
    // an empty string, so the list always has one entry per section and a missing title shows up
    // as a mismatch rather than a shorter list.
    static QStringList sectionTitles(TableView* table)
    {
        QStringList titles;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            auto* header = table->headerViewForSection(section);
            auto* title = header ? header->findChild<Label*>(QStringLiteral("sectionTitle")) : nullptr;
            titles << (title ? title->text() : QString());
        }
        return titles;
    }

    std::unique_ptr<AppFrame> frame;
    QStringList chosen;
};

} // namespace

TEST(CitySectionsTest, HotCitiesLeadAndEachTagKeepsItsCitiesInReplyOrder)
{
    // fromReply groups by tag without touching the UI, so the ordering rules can be checked apart
    // from the table.
    const CitySections sections = CitySections::fromReply(kReply);
    EXPECT_EQ(sections.sectionTitleArr, QStringList({ "热门城市", "B", "C", "X" }));
    EXPECT_EQ(sections.cityArray, QList<QStringList>({ { "上海", "北京" }, { "北京", "保定" }, { "成都" }, { "香港特别行政区" } }));
    // Only the hot section's index entry is cut to its first character; single-letter tags stand
    // as they are.
    EXPECT_EQ(sections.indexTitles(), QStringList({ "热", "B", "C", "X" }));
    // Listed under two tags, found twice.
    EXPECT_EQ(sections.search(QStringLiteral("北京")), QStringList({ "北京", "北京" }));
    // A search matches any part of a name: 京 finds both 北京 entries.
    EXPECT_EQ(sections.search(QStringLiteral("京")), QStringList({ "北京", "北京" }));
    EXPECT_TRUE(sections.search(QStringLiteral("拉萨")).isEmpty());
}

TEST(CitySectionsTest, WithoutHotCitiesEveryTagStaysItsOwnSectionAndBrokenEntriesAreLeftOut)
{
    // Only well-formed entries count: the entry without a tag and the bare number 7 are dropped,
    // and only 成都 and 北京 remain.
    const CitySections sections
        = CitySections::fromReply(QJsonArray{ city("成都", "C"), QJsonObject{ { "cityName", "无标签" } }, QJsonValue(7), city("北京", "B") });
    // With no hot section, the sections keep the order in which their tags first appear in the
    // reply, C before B, and are not sorted.
    EXPECT_EQ(sections.sectionTitleArr, QStringList({ "C", "B" }));
    EXPECT_EQ(sections.indexTitles(), QStringList({ "C", "B" }));
    EXPECT_EQ(sections.allCityArray, QStringList({ "成都", "北京" }));
    // An empty reply gives no sections and therefore no index entries.
    EXPECT_TRUE(CitySections::fromReply(QJsonArray()).indexTitles().isEmpty());
}

// A hostile list whose every city has a tag of its own: each city's section is found by its tag,
// not by a walk of the sections so far. The walk took 40,000 such cities ten seconds of the UI
// thread; found by tag, 0.3 s, both in the sanitized build.
TEST(CitySectionsTest, AListOfAsManyTagsAsCitiesIsCutInTimeLinearInItsLength)
{
    constexpr int kCities = 40000;
    QList<CityModel> cities;
    cities.reserve(kCities);
    for (int i = 0; i < kCities; ++i) {
        CityModel city;
        city.cityName = QStringLiteral("城%1").arg(i);
        city.cityTag = QStringLiteral("T%1").arg(i);
        cities << city;
    }
    // Measures CPU time of the test's own thread, not wall time, so a loaded machine running other
    // work does not fail the bound.
    const qint64 before = LongestBlock::threadCpuMs();
    const CitySections sections = CitySections::fromRecords(cities);
    const qint64 spent = LongestBlock::threadCpuMs() - before;
    // A fatal check, so that last() below never runs on a list of the wrong size.
    ASSERT_EQ(sections.sectionTitleArr.size(), kCities);
    EXPECT_EQ(sections.cityArray.last(), QStringList({ QStringLiteral("城%1").arg(kCities - 1) }));
    // The 3000 ms bound lies between the two timings noted above the test: far above the linear
    // cut and far below the walk.
    EXPECT_LT(spent, 3000) << spent << " ms of the thread's own time";
}

// One case for judgeAreaWithName: the row's display name, the map service's city name in UTF-8,
// and the expected short form.
struct AreaRow
{
    const char* name;
    const char* city;
    const char* shortened;
};

class JudgeAreaTest : public testing::TestWithParam<AreaRow>
{
};

// A trailing character is cut from plain names. A special-region name keeps only the two
// characters before 特别行政区, even with text after it. A name of one character, or none, becomes
// empty. The final row's last character occupies two UTF-16 units in a QString, and the expected 城
// shows that both units are removed, not just one.
const AreaRow kAreaRows[] = {
    { "city loses its last character", "成都市", "成都" },
    { "special region keeps two", "香港特别行政区", "香港" },
    { "special region with more after it", "澳门特别行政区政府", "澳门" },
    { "one character", "市", "" },
    { "empty", "", "" },
    { "a last character outside the basic plane", "城\xF0\xA0\x80\x80", "城" },
};

TEST_P(JudgeAreaTest, ShortensTheMapServicesCityName)
{
    // Both sides go through fromUtf8 because the rows hold UTF-8 byte literals.
    EXPECT_EQ(judgeAreaWithName(QString::fromUtf8(GetParam().city)), QString::fromUtf8(GetParam().shortened));
}

INSTANTIATE_TEST_SUITE_P(Rows, JudgeAreaTest, testing::ValuesIn(kAreaRows), RowNamed());

TEST_F(CityPickerTest, ShowsTheSectionsAndTheIndexThenFiltersByTheTypedText)
{
    server.setEnvelope(kCities, 0, kReply);
    CityListViewController* picker = open();
    // The table exists only once the list has arrived and been cut into sections, so every check
    // of it waits for this first.
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() != nullptr; }));
    // The list is asked for without any parameters.
    EXPECT_TRUE(server.lastRequest(kCities).params.isEmpty());
    TableView* table = picker->cityTableView();
    EXPECT_EQ(sectionTitles(table), QStringList({ "热门城市", "B", "C", "X" }));
    EXPECT_EQ(table->sectionIndexView()->titles(), QStringList({ "热", "B", "C", "X" }));
    // The hot section has two rows, so row 1 is its last. The separator line shows under the first
    // row and is hidden under the last.
    auto* last = static_cast<CityListCell*>(table->cellForRowAtIndexPath(IndexPath(0, 1)));
    auto* first = static_cast<CityListCell*>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->cityLabel()->text(), QStringLiteral("上海"));
    EXPECT_FALSE(first->separateLine()->isHidden());
    EXPECT_TRUE(last->separateLine()->isHidden());

    picker->searchField()->setText(QStringLiteral("北"));
    // The handler is called directly after setText, so the filtering is tested without depending
    // on typing events.
    picker->citySearchTextChanged();
    // While searching, the matches become one section titled 搜索结果: 北 matches both 北京 entries. The
    // side index is emptied.
    EXPECT_EQ(sectionTitles(table), QStringList({ "搜索结果" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(table->sectionIndexView()->titles().isEmpty());

    picker->searchField()->setText(QStringLiteral("拉萨"));
    picker->citySearchTextChanged();
    // With no match there is still one section, titled 没有找到相关城市, and it has no rows.
    EXPECT_EQ(sectionTitles(table), QStringList({ "没有找到相关城市" }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);

    picker->searchField()->setText(QString());
    picker->citySearchTextChanged();
    // Clearing the text brings back all four sections and their four index entries.
    EXPECT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(table->sectionIndexView()->titles().size(), 4);
}

TEST_F(CityPickerTest, AChosenRowGoesToTheOpenerAndThePickerPops)
{
    server.setEnvelope(kCities, 0, kReply);
    CityListViewController* picker = open();
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() != nullptr; }));
    // This time the text is typed through the line edit. 成 leaves 成都 as the only row of the result
    // section.
    typeInto(picker->searchField()->lineEdit(), QStringLiteral("成"));
    tapRowThroughWindow(picker->cityTableView(), IndexPath(0, 0));
    EXPECT_EQ(chosen, QStringList({ "成都" }));
    // After handing over the name, the picker leaves the stack.
    EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() != picker; }));
}

TEST_F(CityPickerTest, TheCurrentPositionIsTheCityAtTheStoredCoordinate)
{
    // The picker reads the position from these two keys as text, and TearDown removes them again.
    UserDefaults::standard().setString(QStringLiteral("31.230400"), QStringLiteral("LATITUDE_KEY"));
    UserDefaults::standard().setString(QStringLiteral("121.473700"), QStringLiteral("LONGITUDE_KEY"));
    // The reverse geocoding is scripted for exactly the stored coordinate. It returns 上海市 with one
    // place, which is cut to 上海 as in the 成都市 row of the area cases.
    MapFixtures::shared().setReverseGeoCode(LocationCoordinate{ 31.2304, 121.4737 },
        ReverseGeoCodeResult{ QStringLiteral("上海市黄浦区"), QStringLiteral("上海市"), {}, { PoiInfo{ QStringLiteral("外滩"), {}, {}, {} } } });
    server.setEnvelope(kCities, 0, kReply);
    CityListViewController* picker = open();
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() && picker->localCityName() == QStringLiteral("上海"); }));
    // The label puts two spaces between 中国 and the city.
    EXPECT_EQ(picker->localAddressLabel()->text(), QStringLiteral("中国  上海"));
    // A tap on the current-position row hands that city to the opener, just as a table row does.
    tapThroughWindow(picker->view()->findChild<QWidget*>(QStringLiteral("localCityRow")));
    EXPECT_EQ(chosen, QStringList({ "上海" }));
}

// One way the reverse geocoding can fail to give a position. error is the error to script;
// noPlaces instead scripts an answer without error whose place list is empty.
struct GeocodingFailureRow
{
    const char* name;
    MapSearchError error;
    bool noPlaces;
};

class GeocodingFailureTest : public CityPickerTest, public testing::WithParamInterface<GeocodingFailureRow>
{
};

// Three errors, plus a successful answer with no places. The test expects all four to end the same
// way: 北京 and a toast.
const GeocodingFailureRow kGeocodingFailures[] = {
    { "not found", MapSearchError::ResultNotFound, false },
    { "network", MapSearchError::NetworkError, false },
    { "permission", MapSearchError::PermissionUnfinished, false },
    { "found without places", MapSearchError::NoError, true },
};

TEST_P(GeocodingFailureTest, FallsBackToBeijingAndSaysSo)
{
    const GeocodingFailureRow& row = GetParam();
    if (row.noPlaces)
        MapFixtures::shared().setReverseGeoCode(
            LocationCoordinate{ 0, 0 }, ReverseGeoCodeResult{ QStringLiteral("海上"), QStringLiteral("海上市"), {}, {} });
    else
        MapFixtures::shared().setError(MapFixtures::Search::ReverseGeoCode, row.error);
    server.setEnvelope(kCities, 0, kReply);
    CityListViewController* picker = open();
    // The fallback to 北京 is awaited before the table, because it does not depend on the list's
    // reply.
    ASSERT_TRUE(waitUntil([&] { return picker->localCityName() == QStringLiteral("北京"); }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("没有找到当前位置")));
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() != nullptr; }));
    EXPECT_EQ(picker->localAddressLabel()->text(), QStringLiteral("中国  北京"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GeocodingFailureTest, testing::ValuesIn(kGeocodingFailures), RowNamed());

TEST_F(CityPickerTest, BeforeTheMapServiceAnswersTheCurrentPositionRowDoesNothing)
{
    // An empty list, so the table appears but has nothing in it.
    server.setEnvelope(kCities, 0, QJsonArray{});
    // open() is not used here: its wait spins the event loop, which would let the geocoding answer
    // before the tap.
    auto* picker = new CityListViewController;
    picker->setReturnCityName([this](const QString& name) { chosen << name; });
    frame->stack(0)->pushViewController(picker, false);
    // The geocoding answers on a later turn of the run loop: a tap right away finds no city.
    picker->localCityClick();
    EXPECT_TRUE(chosen.isEmpty());
    // An empty list shows the table with no sections and no index.
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() != nullptr; }));
    EXPECT_EQ(picker->cityTableView()->numberOfSections(), 0);
    EXPECT_TRUE(picker->cityTableView()->sectionIndexView()->titles().isEmpty());
}

// One way the city list request can fail. errorcode and datastr make the scripted envelope, and
// toast is the text the screen must show, or null when no toast is checked.
struct CityFailureRow
{
    const char* name;
    int errorcode; // -1: the connection is refused
    QJsonValue datastr;
    const char* toast;
};

class CityListFailureTest : public CityPickerTest, public testing::WithParamInterface<CityFailureRow>
{
};

// A refusal shows the server's own message. A success whose data is a string instead of a list
// yields no table. A refused connection shows 获取城市信息失败.
const CityFailureRow kCityFailures[] = {
    { "refused", 3, QJsonValue(), "城市服务维护中" },
    { "not a list", 0, QJsonValue(QStringLiteral("cities")), nullptr },
    { "transport failure", -1, QJsonValue(), "获取城市信息失败" },
};

TEST_P(CityListFailureTest, LeavesTheScreenWithoutItsListAndSaysWhy)
{
    const CityFailureRow& row = GetParam();
    if (row.errorcode < 0)
        server.setReply(kCities, ScriptedReply{ .body = {}, .drop = ScriptedReply::Drop::BeforeReply });
    else
        server.setEnvelope(kCities, row.errorcode, row.datastr, QStringLiteral("城市服务维护中"));
    CityListViewController* picker = open();
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    // Waiting for the network to go idle ensures the reply has been handled before the table's
    // absence is checked; otherwise the check could pass just because the reply is still pending.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(picker->cityTableView(), nullptr);
    if (row.toast) {
        EXPECT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QString::fromUtf8(row.toast)); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CityListFailureTest, testing::ValuesIn(kCityFailures), RowNamed());

// A refused reply's content type is the server's to choose, and the picker's warning, which shows
// without debug logging, repeats it: its control characters reach the log escaped, so that it can
// neither drive the terminal the log is read in nor hide or forge a line.
TEST_F(CityPickerTest, ARefusedContentTypeReachesTheWarningEscaped)
{
    ScriptedReply reply;
    // The body is a valid, successful envelope with an empty list, so the content type alone is
    // what fails the reply, and 获取城市信息失败 is shown.
    reply.body = R"({"errorcode":0,"datastr":[]})";
    reply.contentType = "text/x\x1b[2J\rforged\b\b";
    server.setReply(kCities, reply);
    // The capture starts before the picker is opened, so the warning logged for its request is
    // caught.
    const LogCapture log;
    open();
    ASSERT_TRUE(server.waitForRequests(kCities, 1));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("获取城市信息失败")); }));
    QStringList warnings;
    for (const LogCapture::Line& line : log.entries()) {
        if (line.type == QtWarningMsg && line.message.contains(QStringLiteral("the city list failed:")))
            warnings << line.message;
    }
    // Exactly one such warning is expected. On failure the whole captured log is printed, to show
    // what was logged instead.
    ASSERT_EQ(warnings.size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    // The expected suffix is in lower case. Each control character appears as a printable escape:
    // \x1b, \r, and \x08 for each backspace.
    EXPECT_TRUE(warnings.first().endsWith(QStringLiteral("text/x\\x1b[2j\\rforged\\x08\\x08"))) << warnings.first().toStdString();
    // The class covers the C0 controls, DEL and the C1 controls; none of them may remain in the
    // warning.
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"));
    EXPECT_FALSE(warnings.first().contains(control)) << warnings.first().toStdString();
}
