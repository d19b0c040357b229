// The list side of the all-trails screen: its start, the filter state, the trail list request
// and its paging, the section header and the row tap. The filter panel is in
// AllStarTrailViewControllerFilter.cpp.
#include "trails/list/AllStarTrailViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/cells/StarTrailCell.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/filter/CityPredicateCell.h"
#include "trails/filter/PredicateCell.h"
#include "trails/list/AllStarTrailHeaderView.h"
#include "trails/list/AllStarTrailView.h"
#include "trails/list/ReplyList.h"

#include <QDebug>
#include <QLabel>

namespace {
const QString kTitle = QStringLiteral("所有星踪");
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kHeaderViewID = QStringLiteral("AllStarTrailHeaderViewID");
constexpr int kHotTypeID = 25;
} // namespace

AllStarTrailViewController::AllStarTrailViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AllStarTrailViewController"));
}

AllStarTrailViewController::~AllStarTrailViewController()
{
    MyTools::dismissHUD();
    // Cancelled tasks end through their failure callbacks, which ignore a cancellation.
    for (DataTask* task : { &m_dateDataTask, &m_categoryDataTask, &m_provinceDataTask, &m_cityDataTask, &m_starTrailDataTask,
                            &m_hotCityDataTask })
        task->cancel();
    // The lists outlive this part of the screen by a moment while the view goes: they must not
    // ask it for anything any more.
    if (m_allStarTrailView) {
        for (TableView* table : { m_allStarTrailView->starTrailTabView(), m_allStarTrailView->predicateTabView(),
                                  m_allStarTrailView->provinceTabView(), m_allStarTrailView->cityTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

void AllStarTrailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    setUpNavigationBar();
    setUpLists();

    if (!m_typeID.isEmpty()) {
        // The opener's category is the condition in force from the start, named in the header.
        const QString openerTypeID = m_typeID;
        reelectFilterCondition(JsonText::integerFromText(openerTypeID) == kHotTypeID ? QStringLiteral("热门星踪")
                                                                                      : QStringLiteral("今日推荐"));
        m_typeID = openerTypeID;
    } else {
        resettingFilterCondition();
    }

    MyTools::showHUDInView(MyTools::getMainWindow());
    loadStarTrailListData();
    loadDateData();
    loadCategoryData();
    loadProvinceData();
}

void AllStarTrailViewController::setUpNavigationBar()
{
    QPointer<AllStarTrailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new BackBarButton([self] {
        if (self)
            self->leftBarButtonItemClick();
    }));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(kTitle));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void AllStarTrailViewController::setUpLists()
{
    m_allStarTrailView = new AllStarTrailView;
    AllStarTrailView* v = m_allStarTrailView.data();
    for (TableView* table : { v->starTrailTabView(), v->predicateTabView(), v->provinceTabView(), v->cityTabView() }) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    v->predicateTabView()->registerClass<PredicateCell>(QStringLiteral("PredicateCellID"));
    v->provinceTabView()->registerClass<CityPredicateCell>(QStringLiteral("ProvincePredicateCellID"));
    v->cityTabView()->registerClass<CityPredicateCell>(QStringLiteral("CityPredicateCellID"));
    v->starTrailTabView()->registerClass<StarTrailCell>(kStarTrailCellID);
    v->starTrailTabView()->registerClass<AllStarTrailHeaderView>(kHeaderViewID);

    QPointer<AllStarTrailViewController> self(this);
    v->starTrailTabView()->setRefreshHeader(new MRRefreshHeader([self] {
        if (!self)
            return;
        self->m_page = 0;
        self->loadStarTrailListData();
    }));
    auto* footer = new RefreshFooter([self] {
        if (!self)
            return;
        self->m_page = quint64(self->m_starTrailAry.size());
        self->loadStarTrailListData();
    });
    footer->setAutomaticallyHidden(true);
    v->starTrailTabView()->setRefreshFooter(footer);

    for (Button* button : { v->categoryBtn(), v->cityBtn(), v->dateBtn() }) {
        button->onTouchUpInside([self](Button* tapped) {
            if (self)
                self->predicateBtnClick(tapped);
        });
    }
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
    m_provinceIndex = 1;
    m_typeID = QStringLiteral("");
    m_dateID = QStringLiteral("");
    m_selectedProvince.reset();
    m_selectedCity.reset();
    m_condition.reset();
    m_page = 0;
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

// ---- The trail list -----------------------------------------------------------------------------

void AllStarTrailViewController::loadStarTrailListData()
{
    const QString cityCode = m_selectedCity ? m_selectedCity->areaCityID : QString();
    QString provinceCode = m_selectedProvince ? m_selectedProvince->provinceCode : QString();
    // The screen's own province entries stand for no province at all.
    if (provinceCode == QLatin1String(kAllProvinceCode) || provinceCode == QLatin1String(kHotProvinceCode))
        provinceCode.clear();
    const QString startRow = QString::number(m_page);
    qInfo().noquote() << QStringLiteral("self.typeID__%1 self.dateID__%2 cityCode__%3 provinceCode__%4 page__%5")
                             .arg(m_typeID, m_dateID, cityCode, provinceCode, startRow);

    // Only the latest request is answered on screen: the one before it asked for another filter
    // or another page, so it is cancelled, and its reply is recognised should it come all the same.
    m_starTrailDataTask.cancel();
    const quint64 serial = ++m_listRequestSerial;
    const quint64 page = m_page;
    QPointer<AllStarTrailViewController> self(this);
    m_starTrailDataTask = NetworkManager::getRequestForSatrTrailListWithTypeID(m_typeID, m_dateID, cityCode, provinceCode, startRow,
        QString::number(kPageSize),
        [self, serial, page](const std::optional<QJsonObject>& reply) {
            if (self && serial == self->m_listRequestSerial)
                self->starTrailListDidArrive(reply, page);
        },
        [self, serial](const HttpError& error) {
            if (error.isCancelled() || !self || serial != self->m_listRequestSerial)
                return;
            self->loadStarTrailListDataEnd();
            MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("网络不太稳定哟~"));
        });
}

void AllStarTrailViewController::starTrailListDidArrive(const std::optional<QJsonObject>& reply, quint64 page)
{
    // A refused reply, an empty page and an ended session change no rows and say nothing.
    if (const std::optional<QJsonArray> trails = ReplyList::nonEmptyPayloadList(reply)) {
        if (page == 0)
            m_starTrailAry.clear();
        m_starTrailAry.append(ReplyList::records<StarTrailModel>(*trails));
    }
    loadStarTrailListDataEnd();
}

void AllStarTrailViewController::loadStarTrailListDataEnd()
{
    if (m_allStarTrailView) {
        TableView* table = m_allStarTrailView->starTrailTabView();
        if (RefreshHeader* header = table->refreshHeader())
            header->endRefreshing();
        if (RefreshFooter* footer = table->refreshFooter())
            footer->endRefreshing();
        table->reloadData();
    }
    MyTools::dismissHUD();
}

void AllStarTrailViewController::openTrail(int row)
{
    NavigationController* navigation = navigationController();
    if (!navigation || row < 0 || row >= m_starTrailAry.size())
        return;
    auto* detail = new TraceDetailViewController;
    detail->setStarTrailID(m_starTrailAry.at(row).starTrailInfoID);
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}

// ---- Data source and delegate of the four lists -------------------------------------------------

int AllStarTrailViewController::numberOfRowsInSection(TableView* tableView, int section)
{
    if (!m_allStarTrailView)
        return 0;
    const AllStarTrailView* v = m_allStarTrailView.data();
    if (tableView == v->starTrailTabView())
        return int(m_starTrailAry.size());
    if (tableView == v->predicateTabView())
        return int(m_predicateList == PredicateList::Dates ? m_dateAry.size() : m_predicateList == PredicateList::Categories ? m_categoryAry.size() : 0);
    if (tableView == v->provinceTabView())
        return int(m_provinceAry.size());
    if (tableView == v->cityTabView())
        return int(m_cityAry.size());
    return 0;
}

TableViewCell* AllStarTrailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const AllStarTrailView* v = m_allStarTrailView.data();
    if (!v)
        return nullptr;
    if (tableView == v->predicateTabView())
        return predicateCell(tableView, indexPath);
    if (tableView == v->provinceTabView())
        return provinceCell(tableView, indexPath);
    if (tableView == v->cityTabView())
        return cityCell(tableView, indexPath);

    auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
    if (cell)
        cell->setValueForCell(indexPath.row < m_starTrailAry.size() ? m_starTrailAry.at(indexPath.row) : StarTrailModel());
    return cell;
}

QWidget* AllStarTrailViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    if (!m_allStarTrailView || tableView != m_allStarTrailView->starTrailTabView())
        return nullptr;
    auto* header = static_cast<AllStarTrailHeaderView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderViewID));
    if (header)
        header->titleLab()->setText(m_condition.value_or(kTitle));
    return header;
}

void AllStarTrailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AllStarTrailView* v = m_allStarTrailView.data();
    if (!v)
        return;
    if (tableView == v->starTrailTabView())
        openTrail(indexPath.row);
    else if (tableView == v->predicateTabView())
        didSelectPredicate(indexPath.row);
    else if (tableView == v->provinceTabView())
        didSelectProvince(indexPath.row);
    else if (tableView == v->cityTabView())
        didSelectCity(indexPath.row);
}
