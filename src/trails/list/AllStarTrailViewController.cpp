/*
 * Drives the all-trails screen. It owns the view, acts as data source and delegate of the trail
 * list, and keeps the filter state (type, date, province, city, header text) together with the
 * rows loaded so far. A filter choice from the panel, a pull-down refresh or a load-more footer
 * all end in loadStarTrailListData. Its reply goes to starTrailListDidArrive with the row offset
 * it asked for, which finishes in loadStarTrailListDataEnd to stop the refresh controls, reload
 * the list and remove the HUD. viewDidLoad must build the lists before any filter state is set or
 * data is asked for.
 */
#include "trails/list/AllStarTrailViewController.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/LogText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/filter/AllStarTrailFilterController.h"
#include "trails/list/AllStarTrailHeaderView.h"
#include "trails/list/AllStarTrailView.h"

#include <QDebug>
#include <QLabel>

namespace {
const QString kTitle = QStringLiteral("所有星踪");
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kHeaderViewID = QStringLiteral("AllStarTrailHeaderViewID");
// The slot of the trail list request: a new one replaces the one before.
const QString kListRequest = QStringLiteral("list");
// The opener type id that selects the hot-trails header text; any other non-empty id selects the
// other text.
constexpr int kHotTypeID = 25;
} // namespace

AllStarTrailViewController::AllStarTrailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AllStarTrailViewController"));
}

AllStarTrailViewController::~AllStarTrailViewController()
{
    MyTools::dismissHUDShownFor(this);
    // The list outlives this part of the screen by a moment while the view goes: it must not ask
    // it for anything any more. The panel lets go of its drop-downs itself.
    if (m_allStarTrailView) {
        m_allStarTrailView->starTrailTabView()->setDataSource(nullptr);
        m_allStarTrailView->starTrailTabView()->setDelegate(nullptr);
    }
    // m_filterPanel is a QPointer, so this deletes nothing when the panel is already gone.
    delete m_filterPanel.data();
}

void AllStarTrailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    setUpNavigationBar();
    // The lists come first. The condition set below reloads the trail list, and the panel loads
    // below need m_filterPanel; both are made here.
    setUpLists();

    if (!m_typeID.isEmpty()) {
        // The opener's category is the condition in force from the start, named in the header.
        const QString openerTypeID = m_typeID;
        // clearFilterState inside reelectFilterCondition empties m_typeID, hence the copy and its
        // restore. Example: "25" gives the hot-trails text, while "24" or any other id gives the
        // other one.
        reelectFilterCondition(JsonText::integerFromText(openerTypeID) == kHotTypeID ? QStringLiteral("热门星踪") : QStringLiteral("今日推荐"));
        m_typeID = openerTypeID;
    } else {
        resettingFilterCondition();
    }

    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    loadStarTrailListData();
    m_filterPanel->loadDateData();
    m_filterPanel->loadCategoryData();
    m_filterPanel->loadProvinceData();
}

void AllStarTrailViewController::setUpNavigationBar()
{
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(kTitle));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void AllStarTrailViewController::setUpLists()
{
    m_allStarTrailView = new AllStarTrailView;
    AllStarTrailView* v = m_allStarTrailView.data();
    TableView* trails = v->starTrailTabView();
    trails->setDataSource(this);
    trails->setDelegate(this);
    trails->registerClass<StarTrailCell>(kStarTrailCellID);
    trails->registerClass<AllStarTrailHeaderView>(kHeaderViewID);

    trails->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // A pull-down starts over from row 0, and its reply then replaces the rows held.
        m_page = 0;
        loadStarTrailListData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // m_page is a row offset, not a page number: with 20 rows held, the next request asks from
        // row "20".
        m_page = quint64(m_starTrailAry.size());
        loadStarTrailListData();
    }));
    footer->setAutomaticallyHidden(true);
    trails->setRefreshFooter(footer);

    m_filterPanel = new AllStarTrailFilterController(v, this);
    connect(m_filterPanel, &AllStarTrailFilterController::conditionChosen, this, &AllStarTrailViewController::applyFilterCondition);
    view()->addSubview(v);
}

void AllStarTrailViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Filter state -------------------------------------------------------------------------------

void AllStarTrailViewController::clearFilterState()
{
    m_typeID = QStringLiteral("");
    m_dateID = QStringLiteral("");
    m_selectedProvince.reset();
    m_selectedCity.reset();
    m_condition.reset();
    m_page = 0;
    // Dropping the rows also resets m_page, so the next load starts at row 0 whatever was scrolled
    // in before.
    m_starTrailAry.clear();
}

void AllStarTrailViewController::resettingFilterCondition()
{
    clearFilterState();
    // The trails just dropped must not be asked for again: the list shows its emptiness at once
    // rather than at the reply.
    if (m_allStarTrailView)
        m_allStarTrailView->starTrailTabView()->reloadData();
}

void AllStarTrailViewController::reelectFilterCondition(const QString& condition)
{
    clearFilterState();
    m_condition = condition;
    if (m_allStarTrailView)
        m_allStarTrailView->starTrailTabView()->reloadData();
}

void AllStarTrailViewController::applyFilterCondition(const TrailFilterCondition& condition)
{
    if (condition.name)
        reelectFilterCondition(*condition.name);
    else
        resettingFilterCondition();
    // These assignments come after the clearing call, which would otherwise wipe them. Each of the
    // four is overwritten, so a field the condition leaves empty stays empty.
    m_typeID = condition.typeID;
    m_dateID = condition.dateID;
    m_selectedProvince = condition.province;
    m_selectedCity = condition.city;
    if (condition.withHud)
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
    loadStarTrailListData();
}

// ---- The trail list -----------------------------------------------------------------------------

void AllStarTrailViewController::loadStarTrailListData()
{
    const QString cityCode = m_selectedCity ? m_selectedCity->areaCityID : QString();
    QString provinceCode = m_selectedProvince ? m_selectedProvince->provinceCode : QString();
    // The screen's own province entries stand for no province at all.
    if (provinceCode == QLatin1String(AllStarTrailFilterController::kAllProvinceCode)
        || provinceCode == QLatin1String(AllStarTrailFilterController::kHotProvinceCode))
        provinceCode.clear();
    // The start row is the offset in m_page, sent as text together with the page size of 10.
    const QString startRow = QString::number(m_page);
    // The ids and codes are the server's.
    qDebug().noquote() << LogText::escaped(QStringLiteral("self.typeID__%1 self.dateID__%2 cityCode__%3 provinceCode__%4 page__%5")
                                               .arg(m_typeID, m_dateID, cityCode, provinceCode, startRow));

    // Only the latest request is answered on screen: the one before it asked for another filter
    // or another page.
    const quint64 page = m_page;
    const RequestTicket list = m_requests.renew(kListRequest);
    list.keep(NetworkManager::getRequestForSatrTrailListWithTypeID(m_typeID, m_dateID, cityCode, provinceCode, startRow, QString::number(kPageSize),
        list.guard([this, page](const ApiReply& reply) { starTrailListDidArrive(reply, page); }),
        list.guardFailure([this] { loadStarTrailListDataEnd(); }, [this](const HttpError&) { starTrailListDidFail(); }),
        NetworkManager::listOf<StarTrailModel>()));
}

void AllStarTrailViewController::starTrailListDidArrive(const ApiReply& reply, quint64 page)
{
    // A refused reply, an empty page and an ended session change no rows and say nothing.
    if (const std::optional<QJsonArray> trails = reply.nonEmptyList()) {
        // Row 0 replaces what is held; any later offset appends the new records below the existing
        // ones.
        if (page == 0)
            m_starTrailAry.clear();
        m_starTrailAry.append(reply.records<StarTrailModel>());
    }
    // Called in every case, so the refresh controls stop and the HUD goes even when no rows
    // change.
    loadStarTrailListDataEnd();
}

// Only a notice; the list and its refresh controls are left as they are.
void AllStarTrailViewController::starTrailListDidFail() { MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("网络不太稳定哟~")); }

void AllStarTrailViewController::loadStarTrailListDataEnd()
{
    // Without the view, only the HUD is removed.
    if (m_allStarTrailView) {
        TableView* table = m_allStarTrailView->starTrailTabView();
        if (RefreshHeader* header = table->refreshHeader())
            header->endRefreshing();
        if (RefreshFooter* footer = table->refreshFooter())
            footer->endRefreshing();
        table->reloadData();
    }
    MyTools::dismissHUDShownFor(this);
}

void AllStarTrailViewController::openTrail(int row)
{
    // A row outside the held trails opens nothing.
    if (row < 0 || row >= m_starTrailAry.size())
        return;
    Router::open(Route::trailDetail(m_starTrailAry.at(row).starTrailInfoID), navigationController());
}

// ---- Data source and delegate of the trail list -------------------------------------------------

int AllStarTrailViewController::numberOfRowsInSection(TableView* tableView, int section) { return int(m_starTrailAry.size()); }

TableViewCell* AllStarTrailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
    // A row beyond the held trails is filled with an empty model rather than read out of range.
    if (cell)
        cell->setValueForCell(indexPath.row < m_starTrailAry.size() ? m_starTrailAry.at(indexPath.row) : StarTrailModel());
    return cell;
}

QWidget* AllStarTrailViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    auto* header = static_cast<AllStarTrailHeaderView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderViewID));
    if (header)
        header->titleLab()->setText(m_condition.value_or(kTitle));
    return header;
}

void AllStarTrailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselects with animation before pushing the detail screen, so the row is not left
    // highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
    openTrail(indexPath.row);
}
