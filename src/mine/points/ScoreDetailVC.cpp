/*
 * Shows the points log. viewDidLoad builds the navigation bar, a head with the total and today's
 * points, and a day-sectioned table, then asks for the first page. pullUp advances m_startRow by
 * kPageSize before each request. A failed or unsuccessful reply steps it back through
 * giveBackPage. Each arriving page is appended to m_entries, and every entry loaded so far is
 * regrouped into fresh sections.
 */
#include "mine/points/ScoreDetailVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/style/PaletteMine.h"
#include "core/tools/MyTools.h"
#include "mine/points/ScoreDetailCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"

#include <QJsonArray>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCellIdentifier = u"cell"_s;
const QString kPageSlot = u"page"_s;
constexpr double kHeadHeight = 60;

} // namespace

ScoreDetailVC::ScoreDetailVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"ScoreDetailVC"_s);
}

// Unhooking the table stops it from calling back into this object as a data source or delegate
// while the object is destroyed.
ScoreDetailVC::~ScoreDetailVC()
{
    MyTools::dismissHUDShownFor(this);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void ScoreDetailVC::viewDidLoad()
{
    loadNavigationBar();
    buildHeadView();
    buildTable();
    requestData();
}

void ScoreDetailVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(u"积分明细"_s));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

Label* ScoreDetailVC::createHeadTitleLab(const QRectF& frame, const QString& title, int typeNum, QWidget* parent)
{
    auto* label = new Label(frame, parent);
    label->setText(title);
    label->setTextAlignment(Qt::AlignCenter);
    label->setBackgroundColor(Qt::transparent);
    // 1 styles a caption and 2 a number; any other value keeps the label's default colour and font
    // size.
    if (typeNum == 1) {
        label->setTextColor(Palette::kRowTitleText);
        label->setFontSize(14);
    } else if (typeNum == 2) {
        label->setTextColor(Palette::kPointsLogNumber);
        label->setFontSize(17);
    }
    return label;
}

void ScoreDetailVC::buildHeadView()
{
    const double w = Screen::width();
    m_headView = new View(QRectF(0, 0, w, kHeadHeight), view());
    m_headView->setObjectName(u"headView"_s);
    m_headView->setBackgroundColor(Palette::kPanelBackground);
    createHeadTitleLab(QRectF(0, 15, w / 2, 14), u"当前积分"_s, 1, m_headView);
    createHeadTitleLab(QRectF(w / 2, 15, w / 2, 14), u"今日积分"_s, 1, m_headView);
    m_allRecordLab = createHeadTitleLab(QRectF(0, 36, w / 2, 17), u"0"_s, 2, m_headView);
    m_allRecordLab->setObjectName(u"allRecordLab"_s);
    m_todayRecordLab = createHeadTitleLab(QRectF(w / 2, 36, w / 2, 17), u"0"_s, 2, m_headView);
    m_todayRecordLab->setObjectName(u"todayRecordLab"_s);
    auto* divider = new View(QRectF(w / 2, 10, 0.5, 40), m_headView);
    divider->setBackgroundColor(Palette::kSeparator);
    auto* bottomLine = new View(QRectF(0, 59.5, w, 0.5), m_headView);
    bottomLine->setBackgroundColor(Palette::kSeparator);
}

void ScoreDetailVC::buildTable()
{
    const double w = Screen::width();
    // The table sits under the 60-point head. On a 667-point-high screen its height is 667 − 64 −
    // 60 = 543 points.
    auto* table = new TableView(QRectF(0, kHeadHeight, w, Screen::height() - 64 - kHeadHeight), TableView::Style::Plain, view());
    m_tableView = table;
    table->setObjectName(u"tableView"_s);
    table->setBackgroundColor(Palette::kGreyPageBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setAllowsSelection(false);
    table->registerClass<ScoreDetailCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { pullUp(); }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
}

void ScoreDetailVC::pullUp()
{
    // The step comes before the request: from 0, the first pull-up asks for rows starting at 40.
    // giveBackPage undoes the step if the page doesn't arrive.
    m_startRow += kPageSize;
    requestData();
}

void ScoreDetailVC::requestData()
{
    MyTools::showHUDInView(view(), this);
    // Captured by value, so the handlers give back the page that was actually asked for, even if
    // m_startRow has moved since.
    const int startRow = m_startRow;
    const RequestTicket page = m_requests.renew(kPageSlot);
    page.keep(NetworkManager::getRequestQueryUserPointLogListWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow),
        QString::number(kPageSize), page.guard([this, startRow](const ApiReply& reply) { pageArrived(reply, startRow); }),
        page.guardFailure(
            [this, startRow] { pageEnded(startRow); }, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"加载失败"_s); }),
        NetworkManager::listOf<ScoreDetailModel>()));
}

void ScoreDetailVC::giveBackPage(int startRow)
{
    // The page was not had: the next pull-up asks for it again rather than skipping it.
    m_startRow = startRow == 0 ? 0 : startRow - kPageSize;
    m_tableView->refreshFooter()->endRefreshing();
}

void ScoreDetailVC::pageEnded(int startRow)
{
    MyTools::dismissHUDShownFor(this);
    giveBackPage(startRow);
}

void ScoreDetailVC::pageArrived(const ApiReply& reply, int startRow)
{
    MyTools::dismissHUDShownFor(this);
    // An unsuccessful reply shows the server's message and gives the page back, as a transport
    // failure does.
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        giveBackPage(startRow);
        return;
    }
    // A missing total leaves the number shown rather than a placeholder word.
    const QString all = JsonText::asSent(reply.envelope(), "userAllPoint"_L1);
    const QString today = JsonText::asSent(reply.envelope(), "userTodayPoint"_L1);
    if (!all.isNull())
        m_allRecordLab->setText(all);
    if (!today.isNull())
        m_todayRecordLab->setText(today);
    // Non-array data stops further paging but keeps the entries already shown; the totals above
    // have still been updated.
    if (!reply.data().isArray()) {
        m_tableView->refreshFooter()->endRefreshingWithNoMoreData();
        return;
    }
    const QJsonArray page = reply.data().toArray();
    // All entries are regrouped rather than just this page, because one day can straddle two pages
    // and must stay a single section.
    m_entries.append(reply.records<ScoreDetailModel>());
    m_groups = ScoreDetailGroups::makeGroupWithArray(m_entries);
    m_tableView->reloadData();
    // Fewer than 40 rows means there are no more. A full page leaves the footer armed, so a log of
    // exactly 80 entries costs one extra request, which comes back empty and then ends paging.
    if (page.size() < kPageSize)
        m_tableView->refreshFooter()->endRefreshingWithNoMoreData();
    else
        m_tableView->refreshFooter()->endRefreshing();
}

void ScoreDetailVC::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int ScoreDetailVC::numberOfSectionsInTableView(TableView*) { return int(m_groups.sections.size()); }

// value gives an empty list for a section out of range, so such a section has 0 rows.
int ScoreDetailVC::numberOfRowsInSection(TableView*, int section) { return int(m_groups.sections.value(section).size()); }

TableViewCell* ScoreDetailVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ScoreDetailCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (cell)
        cell->loadDataWithModel(m_groups.sections.value(indexPath.section).value(indexPath.row), indexPath.row);
    return cell;
}

double ScoreDetailVC::heightForRowAtIndexPath(TableView*, const IndexPath&) { return ScoreDetailCell::kRowHeight; }

double ScoreDetailVC::heightForHeaderInSection(TableView*, int) { return 35; }

double ScoreDetailVC::heightForFooterInSection(TableView*, int) { return 0; }

// A new header view is built on every call, titled with the section's date text or with the
// undated title for the last section.
QWidget* ScoreDetailVC::viewForHeaderInSection(TableView*, int section)
{
    const double w = Screen::width();
    auto* header = new View(QRectF(0, 0, w, 35));
    header->setBackgroundColor(Palette::kGreyPageBackground);
    auto* title = new Label(QRectF(10, 15, w - 20, 14), header);
    title->setObjectName(u"sectionTitle"_s);
    title->setTextColor(Palette::kTaskQuietText);
    title->setFontSize(14);
    title->setBackgroundColor(Qt::transparent);
    title->setText(m_groups.titles.value(section));
    return header;
}
