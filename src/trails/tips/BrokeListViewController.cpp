/*
 * Lists the tips the user has sent, ten per request, in BrokeCell rows, with an invitation banner
 * above until the user closes it once. viewDidLoad builds the banner (when not yet dismissed)
 * before the table, because the table's top depends on it, then starts the first request. Each
 * reply goes through brokeDataArrived to endLoadDataWithNoMore, which reloads the table and
 * settles the refresh header and footer. A failure goes to endRefreshing and may show the
 * no-network view. m_page holds the value sent with the next request: 0 from pull-to-refresh, the
 * number of tips already held from the footer.
 */
#include "trails/tips/BrokeListViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/tips/BrokeCell.h"

#include <QLabel>

namespace {
} // namespace

BrokeListViewController::BrokeListViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("BrokeListViewController"));
}

// Clears the table's data source and delegate so the table keeps no pointer to this controller
// after it is gone.
BrokeListViewController::~BrokeListViewController()
{
    MyTools::dismissHUDShownFor(this);
    if (m_brokeTabView) {
        m_brokeTabView->setDataSource(nullptr);
        m_brokeTabView->setDelegate(nullptr);
    }
}

void BrokeListViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    auto* add = new Button(QRectF(0, 0, 44, 44));
    add->setObjectName(QStringLiteral("addTipButton"));
    add->setImage(ImageLibrary::named(QStringLiteral("broke_add.png")));
    add->onTouchUpInside(guardedCallback(this, [this](Button*) { rightBarButtonItemClick(); }));
    navigationItem()->setRightBarButtonItem(add);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星踪爆料")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // Tested with contains, so the banner stays away once closeBtnClick has stored the key,
    // whatever value was stored.
    if (!UserDefaults::standard().contains(promptKey()))
        buildBanner();
    // Must follow buildBanner: buildTable reads m_promptImgView to place the table.
    buildTable();
    // This spinner is dismissed by endLoadDataWithNoMore, endRefreshing or the destructor,
    // whichever comes first.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getBrokeData();
}

void BrokeListViewController::buildBanner()
{
    const double w = Screen::width();
    auto* banner = new ImageView(QRectF(10, 10, w - 20, 100), view());
    m_promptImgView = banner;
    banner->setObjectName(QStringLiteral("promptImgView"));
    banner->setBackgroundColor(Qt::transparent);
    banner->setUserInteractionEnabled(true);
    banner->setImage(ImageLibrary::named(QStringLiteral("broke_point_bg.png")));
    auto* text = new Label(banner->bounds(), banner);
    text->setTextAlignment(Qt::AlignCenter);
    text->setNumberOfLines(0);
    text->setTextColor(Palette::kSecondaryText);
    text->setFontSize(12);
    text->setText(QStringLiteral("快分享你知道的星踪给叶叶！\n\n审核完成后，叶叶会奖励你积分小红包哦！"));
    // Puts the 15-point close button 6 points in from the banner's top and right edges.
    auto* close = new Button(QRectF(banner->frameWidth() - 21, 6, 15, 15), banner);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setImage(ImageLibrary::named(QStringLiteral("broke_point_close.png")));
    close->onTouchUpInside(guardedCallback(this, [this](Button*) { closeBtnClick(); }));
}

void BrokeListViewController::buildTable()
{
    // With the banner (10 to 110) the table starts at 120; without it, at 0.
    const double top = m_promptImgView ? m_promptImgView->bottom() + 10 : 0;
    // Fills the rest of the screen below the navigation bar.
    auto* table
        = new TableView(QRectF(0, top, Screen::width(), Screen::height() - NavigationController::barHeight - top), TableView::Style::Plain, view());
    m_brokeTabView = table;
    table->setObjectName(QStringLiteral("brokeTabView"));
    table->setBackgroundColor(Qt::transparent);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setTableFooterView(new View);
    // Both identifiers map to BrokeCell; its constructor picks the layout from the identifier it
    // is given.
    table->registerClass<BrokeCell>(BrokeCell::withImageIdentifier());
    table->registerClass<BrokeCell>(BrokeCell::noImageIdentifier());
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // Page 0 is what makes brokeDataArrived drop the old tips before adding the new ones.
        m_page = 0;
        getBrokeData();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // The footer asks with the count already held: after two full replies it sends 20.
        m_page = m_brokeAry.size();
        getBrokeData();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
}

void BrokeListViewController::getBrokeData()
{
    // The page is captured by value, so the reply is handled against the page this request asked
    // for even if m_page changes before it arrives.
    const qint64 page = m_page;
    const RequestTicket ticket = m_requests.renew(QStringLiteral("tips"));
    ticket.keep(NetworkManager::getRequestForUserAddStarTrailListWithWithPage(QString::number(page), QString::number(kPageSize),
        ticket.guard([this, page](const ApiReply& reply) { brokeDataArrived(reply, page); }),
        ticket.guardFailure([this] { endRefreshing(); },
            [this](const HttpError&) {
                // The no-network view appears only when there is nothing to show; tips already on
                // screen stay, with only a text message.
                showNoNetView(m_brokeAry.isEmpty());
                MyTools::showTextHUDInView(view(), failureText());
            }),
        NetworkManager::listOf<BrokeModel>()));
}

void BrokeListViewController::brokeDataArrived(const ApiReply& reply, qint64 page)
{
    // A failed reply is treated like an empty list.
    const std::optional<QJsonArray> tips = reply.isSuccess() ? reply.list() : std::nullopt;
    if (tips && !tips->isEmpty()) {
        // An empty page-0 reply leaves the old list in place, because this branch is skipped.
        if (page == 0)
            m_brokeAry.clear();
        m_brokeAry.append(reply.records<BrokeModel>());
    }
    // A missing, refused or foreign payload counts as none: the last page.
    endLoadDataWithNoMore(!tips || tips->size() < kPageSize);
}

void BrokeListViewController::endLoadDataWithNoMore(bool noMore)
{
    MyTools::dismissHUDShownFor(this);
    // The table is held by QPointer and may already be gone when a reply arrives.
    if (!m_brokeTabView)
        return;
    RefreshHeader* header = m_brokeTabView->refreshHeader();
    RefreshFooter* footer = m_brokeTabView->refreshFooter();
    // With no tips the table is not reloaded; the no-network view covers the page instead.
    if (m_brokeAry.isEmpty()) {
        showNoNetView(true);
        header->endRefreshing();
        footer->endRefreshing();
        return;
    }
    showNoNetView(false);
    m_brokeTabView->reloadData();
    header->endRefreshing();
    footer->endRefreshing();
    // Set after endRefreshing, which would otherwise leave the footer ready to load again. A reply
    // of 7 tips ends the list here; 10 does not.
    if (noMore)
        footer->endRefreshingWithNoMoreData();
}

void BrokeListViewController::endRefreshing()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_brokeTabView)
        return;
    m_brokeTabView->refreshHeader()->endRefreshing();
    m_brokeTabView->refreshFooter()->endRefreshing();
}

void BrokeListViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

// m_page is left as it was, so this asks again for the same page that failed.
void BrokeListViewController::reloadNetworkBtnClick()
{
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getBrokeData();
}

void BrokeListViewController::closeBtnClick()
{
    // Stored before the animation so the banner does not return on the next visit even if the
    // animation cannot run.
    UserDefaults::standard().setBool(true, promptKey());
    QPointer<ImageView> banner = m_promptImgView;
    if (!banner || !m_brokeTabView)
        return;
    TableView* table = m_brokeTabView;
    Animation::animate(
        0.2,
        [banner, table] {
            // Moves the banner up by its own bottom so it ends just above the page while the table
            // slides to the top.
            banner->setFrame(banner->frame().translated(0, -banner->bottom()));
            table->setTop(0);
        },
        guardedCallback(this, [this](bool) {
            // The animation moved the table's top but not its height, so the banner is removed
            // here and the table is stretched to fill the screen below the bar.
            if (m_promptImgView)
                m_promptImgView->removeFromSuperview();
            m_promptImgView = nullptr;
            if (m_brokeTabView)
                m_brokeTabView->setHeight(Screen::height() - NavigationController::barHeight);
        }));
}

void BrokeListViewController::rightBarButtonItemClick() { Router::open(Route::to(Destination::TipForm), navigationController()); }

int BrokeListViewController::numberOfRowsInSection(TableView* tableView, int section) { return int(m_brokeAry.size()); }

TableViewCell* BrokeListViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row >= m_brokeAry.size())
        return nullptr;
    const BrokeModel& tip = m_brokeAry.at(indexPath.row);
    // The identifier comes from the row's data, so the cast to BrokeCell holds: both identifiers
    // were registered with that class.
    auto* cell = static_cast<BrokeCell*>(tableView->dequeueReusableCellWithIdentifier(BrokeCell::identifierForData(tip), indexPath));
    if (cell)
        cell->setData(tip);
    return cell;
}

double BrokeListViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // A row past the end of the list gets zero height instead of reading out of range.
    return indexPath.row < m_brokeAry.size() ? BrokeCell::heightForRow(m_brokeAry.at(indexPath.row)) : 0;
}

void BrokeListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
}
