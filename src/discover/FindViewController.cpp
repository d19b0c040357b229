/*
 * Builds the discover hub as a table. viewDidLoad creates the table, then a header of four
 * tappable tiles and a footer card, and only then sets itself as data source and delegate. The
 * rows come from two parallel lists of icons and titles filled by createData. Each appearance logs
 * the page view and asks for the recommended trail. The reply fills the card's labels and the task
 * count shown in the rows, then reloads the table. Taps on tiles, rows and the two halves of the
 * card open screens through Router or the navigation controller.
 */
#include "discover/FindViewController.h"

#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "discover/around/AroundVC.h"
#include "discover/hub/FindCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

namespace {
// Page background, hairline, main text and secondary text colours shared by the head, the foot and
// the card.
const QColor kPage(243, 243, 243);
const QColor kLine(221, 221, 221);
const QColor kText(20, 20, 20);
const QColor kGrey(123, 123, 123);
const QString kCellID = QStringLiteral("cell");

// Makes a hairline in the line colour; callers give it 0.5 points in one dimension.
View* line(const QRectF& frame, QWidget* parent)
{
    auto* view = new View(frame, parent);
    view->setBackgroundColor(kLine);
    return view;
}
} // namespace

FindViewController::FindViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("FindViewController"));
}

FindViewController::~FindViewController()
{
    // Clears the table's pointers back to this controller before it goes; the QPointer test skips
    // this if the table is already destroyed.
    if (m_findTableView) {
        m_findTableView->setDataSource(nullptr);
        m_findTableView->setDelegate(nullptr);
    }
}

void FindViewController::viewDidLoad()
{
    loadNavigationBar();
    // The row lists are filled before the table exists, so they are ready by the time the data
    // source is set.
    createData();
    const double w = Screen::width();
    // The height subtracts both the navigation bar and the tab bar, because this screen is a tab
    // root.
    m_findTableView = new TableView(
        QRectF(0, 0, w, Screen::height() - NavigationController::barHeight - TabBarController::tabBarHeight), TableView::Style::Plain, view());
    m_findTableView->setObjectName(QStringLiteral("findTableView"));
    m_findTableView->setBackgroundColor(kPage);
    m_findTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_findTableView->registerClass<FindCell>(kCellID);
    // buildHead and buildFoot install their views on m_findTableView, so they must run after it is
    // created, and data source and delegate come last.
    buildHead();
    buildFoot();
    m_findTableView->setDataSource(this);
    m_findTableView->setDelegate(this);
}

void FindViewController::loadNavigationBar()
{
    view()->setBackgroundColor(kPage);
    // The title is the Chinese word for "Discover".
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("发现")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void FindViewController::createData()
{
    // m_iconArr and m_titleArr are parallel: index i of each describes row i, and the row count is
    // taken from m_iconArr.
    m_iconArr
        = { QStringLiteral("icon_myTask"), QStringLiteral("icon_allStar"), QStringLiteral("icon_directSeeding"), QStringLiteral("icon_brokeNews") };
    m_titleArr = { QStringLiteral("我的任务"), QStringLiteral("所有星星"), QStringLiteral("明星活动"), QStringLiteral("爆料星踪") };
}

void FindViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Page-view logging is paired: it begins here and ends in viewWillDisappear, both under
    // pageName().
    UsageAnalytics::shared()->beginLogPageView(pageName());
    requestData();
}

void FindViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
}

// ---- The grid and the card ------------------------------------------------------------------------

View* FindViewController::headViewIcon(const QString& icon, const QString& title, const QString& content, int index)
{
    const double w = Screen::width();
    // Tiles fill a 2×2 grid of 80-point rows. Index 3 gives column 3 % 2 = 1 at x w/2 and row 3 /
    // 2 = 1 at y 80.
    auto* tile = new View(QRectF((index % 2) * w / 2, (index / 2) * 80, w / 2, 80), m_tableHeadView);
    tile->setObjectName(QStringLiteral("tile%1").arg(kTileTagBase + index));
    tile->setBackgroundColor(Qt::white);
    // The tag, 3030 + index, is the value headViewClick switches on.
    tile->setTag(kTileTagBase + index);
    auto* image = new ImageView(QRectF(21, 18, 44, 44), tile);
    image->setImage(ImageLibrary::named(icon));
    // The title sits 9 points right of the 44-point icon, at x 21 + 44 + 9 = 74, and the content
    // label lines up under it, 8 points below.
    auto* titleLab = new Label(QRectF(image->right() + 9, 18, 75, 18), tile);
    titleLab->setFontSize(18);
    titleLab->setTextColor(kText);
    titleLab->setText(title);
    auto* contentLab = new Label(QRectF(titleLab->left(), titleLab->bottom() + 8, 85, 12), tile);
    contentLab->setFontSize(12);
    contentLab->setTextColor(kGrey);
    contentLab->setText(content);
    const int tag = kTileTagBase + index;
    // The tag is captured by value, so each tile reports its own entry.
    tile->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this, tag](TapGestureRecognizer*) { headViewClick(tag); })));
    return tile;
}

void FindViewController::buildHead()
{
    const double w = Screen::width();
    // The 170 points hold the two 80-point tile rows and a 10-point grey band at y 160. The view
    // is created without a parent and reaches the table only through setTableHeaderView at the
    // end.
    m_tableHeadView = new View(QRectF(0, 0, w, 170));
    m_tableHeadView->setObjectName(QStringLiteral("tableHeadView"));
    m_tableHeadView->setBackgroundColor(Qt::white);
    m_tableHeadView->setBorderWidth(0.5);
    m_tableHeadView->setBorderColor(kLine);
    headViewIcon(QStringLiteral("icon_mireloCartoon"), QStringLiteral("澜叶漫画"), QStringLiteral("追星族的心声"), 0);
    headViewIcon(QStringLiteral("icon_starGroup"), QStringLiteral("星影团"), QStringLiteral("粉丝电影专场"), 1);
    headViewIcon(QStringLiteral("icon_find_live"), QStringLiteral("星踪直播"), QStringLiteral("实时明星现场"), 2);
    headViewIcon(QStringLiteral("icon_find_around"), QStringLiteral("偶像周边"), QStringLiteral("明星周边商城"), 3);
    // A vertical divider between the two columns and a horizontal one between the two rows of
    // tiles.
    line(QRectF(w / 2, 5, 0.5, 150), m_tableHeadView);
    line(QRectF(10, 80, w - 20, 0.5), m_tableHeadView);
    auto* band = new View(QRectF(0, 160, w, 10), m_tableHeadView);
    band->setBackgroundColor(kPage);
    band->setBorderWidth(0.5);
    band->setBorderColor(kLine);
    m_findTableView->setTableHeaderView(m_tableHeadView);
}

void FindViewController::buildFoot()
{
    const double w = Screen::width();
    // The 150 points hold a 15-point heading at y 10 and the 105-point card at y 35, leaving 10
    // points below the card.
    m_tableFootView = new View(QRectF(0, 0, w, 150));
    m_tableFootView->setObjectName(QStringLiteral("tableFootView"));
    m_tableFootView->setBackgroundColor(Qt::transparent);
    auto* heading = new Label(QRectF((w - 60) / 2, 10, 60, 15), m_tableFootView);
    heading->setFontSize(15);
    heading->setTextColor(kText);
    heading->setTextAlignment(Qt::AlignCenter);
    heading->setText(QStringLiteral("安利明星"));

    auto* card = new ImageView(QRectF(10, 35, w - 20, 105), m_tableFootView);
    card->setObjectName(QStringLiteral("anliCard"));
    card->setTag(411);
    card->setImage(ImageLibrary::named(QStringLiteral("findBg")));
    // Interaction is switched on for the card, which holds the two transparent buttons that split
    // it.
    card->setUserInteractionEnabled(true);

    m_anliHeadImg = new ImageView(QRectF(10, 10, 60, 60), card);
    m_anliHeadImg->setObjectName(QStringLiteral("anli_headImg"));
    // A corner radius of half the 60-point side, with clipping, makes the avatar round.
    m_anliHeadImg->setCornerRadius(30);
    m_anliHeadImg->setClipsToBounds(true);
    m_anliHeadImg->setImage(ImageLibrary::named(QStringLiteral("User_Head_Default")));
    m_anliStarNameLab = new Label(QRectF(10, 80, 60, 14), card);
    m_anliStarNameLab->setObjectName(QStringLiteral("anli_starNameLab"));
    m_anliStarNameLab->setTextAlignment(Qt::AlignCenter);
    m_anliStarNameLab->setFontSize(14);
    m_anliStarNameLab->setTextColor(kText);
    const View* divider = line(QRectF(80, 10, 0.5, 85), card);

    // The text column starts 10 points right of the divider, at 80.5 + 10 = 90.5, and ends 10
    // points before the card's edge. On a 375-point screen the card is 355 wide and the column
    // 254.5 wide.
    const double titleLeft = divider->right() + 10;
    const double titleWidth = card->frameWidth() - titleLeft - 10;
    // Starts one 20-point line high; refreshViewWithDic resizes it to the measured height of the
    // title.
    m_anliTitleLab = new Label(QRectF(titleLeft, 10, titleWidth, 20), card);
    m_anliTitleLab->setObjectName(QStringLiteral("anli_titleLab"));
    m_anliTitleLab->setNumberOfLines(2);
    m_anliTitleLab->setFontSize(16);
    auto* dateIcon = new ImageView(QRectF(titleLeft, 65, 12, 12), card);
    dateIcon->setImage(ImageLibrary::named(QStringLiteral("trail_icon_date")));
    // The 12-point icon plus the 7-point gap make 19 points, hence the width titleWidth - 19.
    m_anliHoldTimeLab = new Label(QRectF(dateIcon->right() + 7, 65, titleWidth - 19, 12), card);
    m_anliHoldTimeLab->setObjectName(QStringLiteral("anli_holdTimeLab"));
    m_anliHoldTimeLab->setFontSize(12);
    m_anliHoldTimeLab->setTextColor(kGrey);
    // The place row's bottom lines up with the divider's bottom: y 95 - 12 = 83.
    auto* placeIcon = new ImageView(QRectF(titleLeft, divider->bottom() - 12, 12, 12), card);
    placeIcon->setImage(ImageLibrary::named(QStringLiteral("trail_icon_locatio")));
    m_anliHoldAddressLab = new Label(QRectF(placeIcon->right() + 7, placeIcon->top(), titleWidth - 19, 12), card);
    m_anliHoldAddressLab->setObjectName(QStringLiteral("anli_holdAddressLab"));
    m_anliHoldAddressLab->setFontSize(12);
    m_anliHoldAddressLab->setTextColor(kGrey);

    // The card is split at the divider. The left part, with avatar and name, opens the star's
    // itinerary; the right part, with title, time and place, opens the trail detail.
    m_travelButton = new Button(QRectF(0, 0, divider->left(), card->frameHeight()), card);
    m_travelButton->setObjectName(QStringLiteral("travelButton"));
    m_travelButton->setBackgroundColor(Qt::transparent);
    m_travelButton->onTouchUpInside(guardedCallback(this, [this](Button*) { gotoTravelList(); }));
    m_traceButton = new Button(QRectF(divider->left(), 0, card->frameWidth() - divider->left(), card->frameHeight()), card);
    m_traceButton->setObjectName(QStringLiteral("traceButton"));
    m_traceButton->setBackgroundColor(Qt::transparent);
    m_traceButton->onTouchUpInside(guardedCallback(this, [this](Button*) { gotoTraceDetail(); }));
    m_findTableView->setTableFooterView(m_tableFootView);
}

// ---- The request ----------------------------------------------------------------------------------

void FindViewController::requestData()
{
    // Every appearance asks again; an earlier request still running is let finish and fills the page.
    m_requests.keep(NetworkManager::getRequestQueryAnLiStarTrailWithSe(LoginInfo::sharedInstance().session(),
        m_requests.guard([this](const ApiReply& reply) { refreshViewWithDic(reply); }),
        m_requests.guardFailure({}, [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), failureText()); })));
}

void FindViewController::refreshViewWithDic(const ApiReply& reply)
{
    // An unsuccessful reply leaves the card and the task count as they were.
    if (!reply.isSuccess())
        return;
    // A `datastr` that is missing or no object empties the card.
    m_dataDic = AnLiStarTrailModel::instanceFromDict(reply.data());
    // The task count comes from the reply's envelope under the key "pointTaks", not from the data
    // object, and every row shows it.
    m_gotTaskCount = AnLiStarTrailModel::taskCountText(reply.envelope().value(QStringLiteral("pointTaks")));
    m_anliHeadImg->setImageWithURL(m_dataDic.headImg, ImageLibrary::imageNamed(QStringLiteral("User_Head_Default")));
    m_anliStarNameLab->setText(m_dataDic.starIds);
    m_anliHoldTimeLab->setText(m_dataDic.holdTime);
    m_anliHoldAddressLab->setText(m_dataDic.city);
    // The title is measured at the label's width in 16-point type. Anything taller than 40 points
    // is capped at kTitleTwoLines, in line with the label's two-line limit.
    double height = MyTools::heightForTextWithTextWidth(m_anliTitleLab->frameWidth(), m_dataDic.title, 16);
    if (height > 40)
        height = kTitleTwoLines;
    m_anliTitleLab->setText(m_dataDic.title);
    m_anliTitleLab->setHeight(height);
    // The reload lets the rows pick up the new task count.
    if (m_findTableView)
        m_findTableView->reloadData();
}

// ---- Opening ---------------------------------------------------------------------------------------

void FindViewController::open(ViewController* screen)
{
    // Pushed screens hide the tab bar. Without a navigation controller the new screen is deleted,
    // because nothing else holds it.
    screen->setHidesBottomBarWhenPushed(true);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void FindViewController::headViewClick(int tag)
{
    switch (tag) {
    // Tags 3030 to 3033 map, in tile order, to comics, the star movie group with argument "2", the
    // live list and the merchandise page.
    case kTileTagBase:
        Router::open(Route::to(Destination::Comics), navigationController());
        break;
    case kTileTagBase + 1:
        Router::open(Route::to(Destination::StarMovieGroup, QStringLiteral("2")), navigationController());
        break;
    case kTileTagBase + 2:
        Router::open(Route::to(Destination::LiveList), navigationController());
        break;
    case kTileTagBase + 3:
        // Merchandise is pushed directly instead of through Router.
        open(new AroundVC);
        break;
    default:
        break;
    }
}

void FindViewController::gotoTravelList()
{
    // Nothing to open before a trail came (or after a reply that brought none).
    if (m_dataDic.starId.isEmpty())
        return;
    Router::open(Route::starItinerary(m_dataDic.starId, m_dataDic.starIds, m_dataDic.headImg), navigationController());
}

void FindViewController::gotoTraceDetail()
{
    // Same rule as gotoTravelList, keyed on the trail's id.
    if (m_dataDic.starTrailInfoId.isEmpty())
        return;
    Router::open(Route::trailDetail(m_dataDic.starTrailInfoId), navigationController());
}

// ---- The rows ---------------------------------------------------------------------------------------

int FindViewController::numberOfRowsInSection(TableView*, int) { return int(m_iconArr.size()); }

TableViewCell* FindViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<FindCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    // A row beyond the lists leaves the cell unfilled. Each cell gets its row index and the total
    // row count, along with the shared task count.
    if (cell && indexPath.row < m_iconArr.size())
        cell->loadDataWithImgStr(m_iconArr.at(indexPath.row), m_titleArr.at(indexPath.row), m_gotTaskCount, indexPath.row, int(m_iconArr.size()));
    return cell;
}

double FindViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return FindCell::kRowHeight; }

void FindViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected with animation before navigating, so it does not stay highlighted.
    tableView->deselectRowAtIndexPath(indexPath, true);
    NavigationController* navigation = navigationController();
    // The row order matches createData: tasks, all stars, activities (star movie group with
    // argument "3"), and tips.
    switch (indexPath.row) {
    case 0:
        Router::open(Route::to(Destination::TaskList), navigation);
        break;
    case 1:
        Router::open(Route::to(Destination::StarDirectory), navigation);
        break;
    case 2:
        Router::open(Route::to(Destination::StarMovieGroup, QStringLiteral("3")), navigation);
        break;
    case 3:
        Router::open(Route::to(Destination::TipsList), navigation);
        break;
    default:
        break;
    }
}
