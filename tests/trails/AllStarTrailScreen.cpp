/*
 * Sets up the all-trails screen for its tests and reads back what the screen shows. SetUp speeds
 * up scroll animations, makes the application frame and logs in, and TearDown undoes this in
 * reverse order. `open` scripts standing replies for the filter lists and a one-shot first page of
 * ten trails, pushes the controller onto the frame's first stack and waits until the page, the
 * filter lists and the hot cities are in. Replies are JSON envelopes of errorcode, message and
 * datastr built by `envelope`. Every read helper reaches the screen through the QPointer `screen`,
 * and list texts come from the visible cells sorted by index path.
 */
#include "AllStarTrailScreen.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/TrailScreens.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/filter/CityPredicateCell.h"
#include "trails/filter/PredicateCell.h"
#include "trails/list/AllStarTrailHeaderView.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/AllStarTrailViewController.h"

#include <QJsonDocument>
#include <QTest>

#include <algorithm>

namespace {

QJsonArray dates()
{
    return { QJsonObject{ { "dateId", "d1" }, { "dateName", "今天" } }, QJsonObject{ { "dateId", "d2" }, { "dateName", "明天" } },
        QJsonObject{ { "dateId", "d3" }, { "dateName", "未来一周" } } };
}

QJsonArray categories()
{
    QJsonArray list;
    const QStringList names = { "商业活动", "影视拍摄", "机场街拍", "演唱会", "综艺录制" };
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{ { "typeId", QStringLiteral("c%1").arg(i + 1) }, { "typeName", names.at(i) } });
    return list;
}

QJsonArray provinces()
{
    return { QJsonObject{ { "areaProvinceId", "19" }, { "provinceCode", "440000" }, { "provinceName", "广东省" } },
        QJsonObject{ { "areaProvinceId", "11" }, { "provinceCode", "330000" }, { "provinceName", "浙江省" } } };
}

QJsonArray hotCities()
{
    return { QJsonObject{ { "areaCityId", "110100" }, { "areaProvinceId", "1" }, { "cityName", "北京市" }, { "remark", "" } },
        QJsonObject{ { "areaCityId", "310100" }, { "areaProvinceId", "3" }, { "cityName", "上海市" }, { "remark", "" } } };
}

// The rows of a list on screen, ordered by their place in the list.
QList<TableViewCell*> rowsInOrder(TableView* table)
{
    // Only cells on screen are included, and visibleCells is not relied on for order. Sorting by
    // index path puts them top to bottom, so rows scrolled out of view are simply missing.
    QList<TableViewCell*> cells = table->visibleCells();
    std::sort(
        cells.begin(), cells.end(), [table](TableViewCell* a, TableViewCell* b) { return table->indexPathForCell(a) < table->indexPathForCell(b); });
    return cells;
}

} // namespace

void AllStarTrailScreen::SetUp()
{
    // The base fixture is set up before the frame is made and torn down only after the frame is
    // destroyed.
    ApiTestFixture::SetUp();
    // Pull-to-refresh motions twenty times faster, so that tests wait milliseconds.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    frame = std::make_unique<AppFrame>();
    registerTrailScreens();
    logIn();
}

void AllStarTrailScreen::TearDown()
{
    // The frame and its screens go first, then the animation scale is restored, then the base
    // fixture is torn down.
    frame.reset();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

void AllStarTrailScreen::scriptFilterLists()
{
    // Standing replies with errorcode 0, so they answer however many times the screen asks.
    server.setEnvelope(QStringLiteral("QueryStarTrailDateList"), 0, dates());
    server.setEnvelope(QStringLiteral("QueryStarTrailTypeList"), 0, categories());
    server.setEnvelope(QStringLiteral("QueryProvinceLimitList"), 0, provinces());
    server.setEnvelope(QStringLiteral("QueryStarTrailHotCityList"), 0, hotCities());
}

void AllStarTrailScreen::push(const QString& typeID)
{
    auto* controller = new AllStarTrailViewController;
    if (!typeID.isEmpty())
        controller->setTypeID(typeID);
    controller->setHidesBottomBarWhenPushed(true);
    // Set before the push, so tests can reach the controller at once; the QPointer becomes null
    // when the controller is deleted.
    screen = controller;
    frame->stack(0)->pushViewController(controller, false);
}

void AllStarTrailScreen::open(const QString& typeID)
{
    // A one-shot reply for the first page only; each test must script every later page itself.
    server.enqueueReply(QStringLiteral("QueryStarTrailList"), envelope(trails(QStringLiteral("t"), 10)));
    scriptFilterLists();
    push(typeID);
    ASSERT_TRUE(waitForFirstPage());
}

bool AllStarTrailScreen::waitForFirstPage()
{
    // The page, the filter lists and the hot cities that follow the provinces.
    return waitUntil([this] { return screen && !screen->starTrailAry().isEmpty(); })
           && server.waitForRequests(QStringLiteral("QueryStarTrailHotCityList"), 1) && waitUntil([this] {
                  // The "HOT_PRO" key in the city map shows the hot-city reply has been taken in.
                  // The date and category arrays show their lists are in.
                  return panel()->cityDic().contains(QStringLiteral("HOT_PRO")) && !panel()->dateAry().isEmpty() && !panel()->categoryAry().isEmpty();
              })
           && waitForHudGone();
}

QJsonArray AllStarTrailScreen::trails(const QString& prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // Traced: `trails("b", 3)` gives b0, b1 and b2, each used as both id and title.
        list.append(QJsonObject{ { "starTrailInfoId", QStringLiteral("%1%2").arg(prefix).arg(i) },
            { "title", QStringLiteral("%1%2").arg(prefix).arg(i) }, { "starIds", "甲,乙" }, { "holdTime", "2026-05-01 19:30:00" },
            { "city", "广州市" }, { "address", "天河路 1 号" }, { "collectCount", 3 }, { "img", "" } });
    }
    return list;
}

ScriptedReply AllStarTrailScreen::envelope(const QJsonValue& datastr, int errorcode, int delayMs)
{
    // Any non-zero errorcode, including 2, gets the same message. The reply is held back by
    // `delayMs` before it is sent.
    const QJsonObject object{ { "errorcode", errorcode }, { "message", errorcode ? "登录已过期" : "" }, { "datastr", datastr } };
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

QJsonArray AllStarTrailScreen::guangdongCities()
{
    return { QJsonObject{ { "areaCityId", "440100" }, { "areaProvinceId", "19" }, { "cityName", "广州市" }, { "remark", "" } },
        QJsonObject{ { "areaCityId", "440300" }, { "areaProvinceId", "19" }, { "cityName", "深圳市" }, { "remark", "" } } };
}

QJsonArray AllStarTrailScreen::zhejiangCities()
{
    return { QJsonObject{ { "areaCityId", "330100" }, { "areaProvinceId", "11" }, { "cityName", "杭州市" }, { "remark", "" } } };
}

void AllStarTrailScreen::tapView(QWidget* view) { tapThroughWindow(view); }

// Always taps in section 0, the only section these lists use.
void AllStarTrailScreen::tapRow(TableView* table, int row) { tapRowThroughWindow(table, IndexPath(0, row)); }

QStringList AllStarTrailScreen::shownTrailTitles() const
{
    QStringList titles;
    for (TableViewCell* cell : rowsInOrder(trailList()))
        titles << static_cast<StarTrailCell*>(cell)->titleLab()->text();
    return titles;
}

QStringList AllStarTrailScreen::shownEntries(TableView* dropDown) const
{
    QStringList texts;
    for (TableViewCell* cell : rowsInOrder(dropDown)) {
        // Rows of any other cell class add no text.
        if (auto* predicate = qobject_cast<PredicateCell*>(cell))
            texts << predicate->predicateLab()->text();
        else if (auto* area = qobject_cast<CityPredicateCell*>(cell))
            texts << area->cityPreLab()->text();
    }
    return texts;
}

QString AllStarTrailScreen::headerText() const
{
    auto* header = qobject_cast<AllStarTrailHeaderView*>(trailList()->headerViewForSection(0));
    // Gives an empty string when section 0 has no header of this class.
    return header ? header->titleLab()->text() : QString();
}

bool AllStarTrailScreen::waitForDropDowns(double predicateH, double provinceH, double cityH, int timeoutMs) const
{
    return waitUntil(
        [&] {
            const AllStarTrailView* v = view();
            // Exact equality: the wait succeeds only once each drop-down has come to rest at its
            // full height, such as 3 × 45 = 135 for three dates, not while it is still moving.
            return v->predicateTabView()->frameHeight() == predicateH && v->provinceTabView()->frameHeight() == provinceH
                   && v->cityTabView()->frameHeight() == cityH;
        },
        timeoutMs);
}

bool AllStarTrailScreen::hudShowing() const { return spinnerShowing(frame->window()); }

bool AllStarTrailScreen::waitForHudGone(int timeoutMs) const { return waitForSpinnerGone(frame->window(), timeoutMs); }

AllStarTrailView* AllStarTrailScreen::view() const { return screen->allStarTrailView(); }

AllStarTrailFilterController* AllStarTrailScreen::panel() const { return screen->filterPanel(); }

TableView* AllStarTrailScreen::trailList() const { return screen->allStarTrailView()->starTrailTabView(); }
