/*
 * Runs a star's page. It loads the star named by concernedStar, builds the detail view on the
 * first good reply, then loads the selected tab's list, serving as that list's data source and
 * delegate. Data flows from getStarDetailData to starDidArrive, and from loadTab to tabDidArrive
 * into m_dataDic, which is indexed by SourceType; endLoadData or endRefreshing then stops the
 * spinner and reloads the list. The tab bar is made when the list first asks for its section
 * header height, and is re-placed on each scroll. All requests belong to m_requests. The two
 * ServerToggle objects send follow toggles, and their turn callbacks flip the local records.
 */
#include "stars/detail/StarDetailViewController.h"

#include "content/news/cells/NewsCell.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/StockRefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/detail/FansCell.h"

#include <QJsonObject>

#include <cmath>

namespace {

// Slot under which the star request is kept in m_requests.
const QString kStarRequest = QStringLiteral("star");
const QString kNewsCellID = QStringLiteral("NewsCellID");
const QString kFansCellID = QStringLiteral("FansCellID");
const QString kUnsteady = QStringLiteral("网络不太稳定哟~");
// Titles in SourceType order; a tab button's tag minus kFirstTabTag indexes them.
const QStringList kTabTitles = { QStringLiteral("资讯"), QStringLiteral("图库"), QStringLiteral("视频"), QStringLiteral("粉丝") };

// Slot of a tab's list requests, e.g. Fans (3) gives "tab3".
QString tabSlot(int sourceType) { return QStringLiteral("tab%1").arg(sourceType); }

} // namespace

QString StarDetailViewController::keyForSourceType(int sourceType)
{
    static const QStringList keys
        = { QStringLiteral("STAR_NEWS_KEY"), QStringLiteral("STAR_IMGS_KEY"), QStringLiteral("STAR_VIDEO_KEY"), QStringLiteral("STAR_FANS_KEY") };
    // Out-of-range types give an empty key, e.g. 3 gives "STAR_FANS_KEY" and 4 gives "".
    return sourceType >= 0 && sourceType < keys.size() ? keys.at(sourceType) : QString();
}

// m_pages is declared after m_requests, so the scope exists before the ListPages given a reference
// to it. The footer is looked up through a lambda because the list does not exist yet.
StarDetailViewController::StarDetailViewController(QObject* parent)
    : ViewController(parent)
    , m_pages{ ListPages(m_requests, tabSlot(News), ListPages::Wire::OnePage, [this] { return footer(); }),
        ListPages(m_requests, tabSlot(Albums), ListPages::Wire::OnePage, [this] { return footer(); }),
        ListPages(m_requests, tabSlot(Videos), ListPages::Wire::OnePage, [this] { return footer(); }),
        ListPages(m_requests, tabSlot(Fans), ListPages::Wire::OnePage, [this] { return footer(); }) }
{
    setObjectName(QStringLiteral("StarDetailViewController"));
}

StarDetailViewController::~StarDetailViewController()
{
    // Clears the list's and the no-network view's links back to this controller before it goes.
    MyTools::dismissHUDShownFor(this);
    if (m_starDetailView) {
        m_starDetailView->starTabView()->setDataSource(nullptr);
        m_starDetailView->starTabView()->setDelegate(nullptr);
    }
    if (m_noNetView)
        m_noNetView->setDelegate(nullptr);
}

QString StarDetailViewController::selectedKey() const { return keyForSourceType(m_sourceType); }

void StarDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // The page opens on the news tab, matching the tab bar's first button.
    m_sourceType = News;

    // makeStarDetailView later inserts the detail view below this button, so the button stays on
    // top.
    m_backButton = new Button(QRectF(10, 32.5, 19, 19), view());
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setImage(ImageLibrary::named(QStringLiteral("navbar_back.png")));
    m_backButton->setBackgroundColor(Qt::transparent);
    m_backButton->onTouchUpInside(guardedCallback(this, [this](Button*) { backButtonClick(); }));

    // Loads the star; the detail view is built only when the star arrives.
    getStarDetailData();
}

void StarDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The navigation bar is hidden while this page shows and given back at viewWillDisappear.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void StarDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void StarDetailViewController::toastUnsteadyNetwork() { MyTools::showTextHUDInView(view(), kUnsteady); }

// ---- The star -----------------------------------------------------------------------------------

void StarDetailViewController::getStarDetailData()
{
    // The spinner is shown for this controller as owner, so each dismissHUDShownFor(this) can end
    // it.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const RequestTicket star = m_requests.renew(kStarRequest);
    // The mark taken before asking returns to m_starFollow with the reply through recordsReplaced.
    const ServerToggle::Mark asked = m_starFollow.markReload();
    // On failure, refreshing ends; on an HTTP error, loadFailed also shows the no-network view if
    // there is no star and posts a notice.
    star.keep(NetworkManager::getRequestForStarDetailWithUserID(LoginInfo::sharedInstance().userID(), JsonText::asSent(m_concernedStar.starInfoID),
        star.guard([this, asked](const ApiReply& reply) { starDidArrive(reply, asked); }),
        star.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { loadFailed(); })));
}

void StarDetailViewController::starDidArrive(const ApiReply& reply, ServerToggle::Mark asked)
{
    // Every tab and follow request names the star: a reply without its id is no star at all.
    const QJsonValue data = reply.data();
    const QJsonValue id = data.toObject().value(QStringLiteral("starInfoId"));
    // A failed reply, a non-object payload, or a missing, null or empty starInfoId counts as no
    // star. endLoadData then shows the no-network view only if no earlier star is held.
    if (!reply.isSuccess() || !data.isObject() || id.isUndefined() || id.isNull() || JsonText::asSent(id).isEmpty()) {
        endLoadData();
        return;
    }
    // Each good reply replaces the model, as after a pull-down refresh of the page.
    m_starDetailModel = StarDetailModel::instanceFromDict(data);
    makeStarDetailView();
    m_starFollow.recordsReplaced(asked);
    // The header shows the star before its tab is asked for.
    m_starDetailView->setValueForStar(*m_starDetailModel);
    // The spinner stays until the selected tab has answered.
    getStarResource();
}

void StarDetailViewController::makeStarDetailView()
{
    // Built once: later star replies only refresh the values.
    if (m_starDetailView)
        return;
    m_starDetailView = new StarDetailView;
    m_starDetailView->concernBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { concernBtnClick(); }));
    m_starDetailView->moreBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreBtnClick(); }));
    TableView* list = m_starDetailView->starTabView();
    list->setDelegate(this);
    list->setDataSource(this);
    list->registerClass<NewsCell>(kNewsCellID);
    list->registerClass<FansCell>(kFansCellID);
    list->setRefreshHeader(new StockRefreshHeader(guardedCallback(this, [this] {
        // A pull-down sets the offset to "0", so loadTab asks for the first page and tabDidArrive
        // clears the old rows.
        m_dataDic[size_t(m_sourceType)].page = QStringLiteral("0");
        loadTab(m_sourceType, false);
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        TabData& tab = m_dataDic[size_t(m_sourceType)];
        // A pull-up asks from the number of rows held, e.g. 20 news gives page "20". The album and
        // video tabs hold none, so they always ask from "0".
        tab.page = QString::number(tab.count());
        loadTab(m_sourceType, true);
    }));
    // setAutomaticallyHidden(true) is set on the footer.
    footer->setAutomaticallyHidden(true);
    list->setRefreshFooter(footer);
    view()->insertSubviewBelow(m_starDetailView, m_backButton);
}

// ---- The tabs' lists ----------------------------------------------------------------------------

void StarDetailViewController::getStarResource() { loadTab(m_sourceType, false); }

void StarDetailViewController::loadTab(int sourceType, bool pullUp)
{
    // Does nothing for an unknown tab or before the star exists, since every request needs the
    // star's id.
    if (sourceType < News || sourceType > Fans || !m_starDetailModel)
        return;
    const QString slot = tabSlot(sourceType);
    // One request per tab: a pull-up waits for the one running, whose end also ends the footer's
    // refreshing; anything else replaces it, so that its reply is never applied.
    if (pullUp && m_requests.isRunning(slot))
        return;
    // The page is an offset of records, not a page number.
    const QString page = m_dataDic[size_t(sourceType)].page;
    const QString size = QString::number(kPageSize);
    const QString starInfoID = JsonText::asSent(m_starDetailModel->starInfoID);
    ListPages& pages = m_pages[size_t(sourceType)];
    // Offset 0 starts the tab's pages again; any other offset continues them.
    const PageTicket ticket = JsonText::integerFromText(page) == 0 ? pages.firstPage() : pages.nextPage();
    // The fans' mark is taken for every tab but is used only for a fans first page.
    const ServerToggle::Mark asked = m_fanFollow.markReload();
    // The offset is captured so the reply knows where it belongs, even if the tab's page changes
    // meanwhile.
    auto succeed = ticket.guard([this, sourceType, page, asked](const ApiReply& reply) { tabDidArrive(reply, sourceType, page, asked); });
    auto failed = ticket.guardFailure([this] { endRefreshing(); }, [this](const HttpError&) { loadFailed(); });
    switch (sourceType) {
    case News:
        ticket.keep(NetworkManager::getRequestForStarNewsWithPage(page, size, starInfoID, succeed, failed, NetworkManager::listOf<NewsModel>()));
        break;
    case Albums:
        ticket.keep(NetworkManager::getRequestForStarAlbumWithPage(page, size, starInfoID, succeed, failed));
        break;
    case Videos:
        ticket.keep(NetworkManager::getRequestForStarVideoWithPage(page, size, starInfoID, succeed, failed));
        break;
    case Fans:
        ticket.keep(NetworkManager::getRequestForStarFansWithPage(
            page, size, LoginInfo::sharedInstance().userID(), starInfoID, succeed, failed, NetworkManager::listOf<StarFansModel>()));
        break;
    }
}

void StarDetailViewController::tabDidArrive(const ApiReply& reply, int sourceType, const QString& page, ServerToggle::Mark asked)
{
    TabData& tab = m_dataDic[size_t(sourceType)];
    // Non-numeric page text is passed to integerFromText like any other.
    const qint64 offset = JsonText::integerFromText(page);
    // With no rows the tab keeps what it had, even after a first-page refresh.
    const std::optional<QJsonArray> rows = reply.nonEmptyList();
    if (rows) {
        // A first page replaces the rows instead of appending to them.
        if (offset == 0) {
            tab.news.clear();
            tab.fans.clear();
        }
        // The album and video tabs have no row of their own: they keep nothing.
        if (sourceType == News)
            tab.news.append(reply.records<NewsModel>());
        else if (sourceType == Fans)
            tab.fans.append(reply.records<StarFansModel>());
        // Only a full first page of fans hands the mark back to m_fanFollow.
        if (sourceType == Fans && offset == 0)
            m_fanFollow.recordsReplaced(asked);
    }
    // Called whether or not rows came, so the spinner and the refresh controls always end.
    endLoadData();
}

void StarDetailViewController::endLoadData()
{
    MyTools::dismissHUDShownFor(this);
    // With no star there is nothing to show but the no-network view.
    if (!m_starDetailModel) {
        showNoNetView(true);
        return;
    }
    showNoNetView(false);
    endRefreshing();
}

void StarDetailViewController::endRefreshing()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_starDetailView)
        return;
    // A tab chosen while its first page was on its way shows its own rows, none as it may be.
    TableView* list = m_starDetailView->starTabView();
    // Reloading here also shows the rows of a tab chosen while a load was running.
    list->reloadData();
    if (RefreshHeader* header = list->refreshHeader())
        header->endRefreshing();
    if (RefreshFooter* footer = list->refreshFooter())
        footer->endRefreshing();
}

void StarDetailViewController::loadFailed()
{
    // The no-network view covers the page only while no star has loaded; otherwise the old content
    // stays and only the notice shows.
    showNoNetView(!m_starDetailModel);
    toastUnsteadyNetwork();
}

// Null until the detail view exists.
RefreshFooter* StarDetailViewController::footer() const { return m_starDetailView ? m_starDetailView->starTabView()->refreshFooter() : nullptr; }

void StarDetailViewController::showNoNetView(bool show) { NoNetworkView::setShown(m_noNetView, show, view(), this); }

void StarDetailViewController::reloadNetworkBtnClick()
{
    // Retries the whole page from the star request.
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getStarDetailData();
}

// ---- The tab bar --------------------------------------------------------------------------------

void StarDetailViewController::makeSectionView()
{
    // Made once, and only when the list exists to sit under.
    if (m_sectionView || !m_starDetailView)
        return;
    const double w = Screen::width();
    // Right under the list's header view.
    m_sectionView = new View(QRectF(0, StarDetailView::kHeaderHeight, w, kTabBarHeight), view());
    m_sectionView->setObjectName(QStringLiteral("sectionView"));
    m_sectionView->setBackgroundColor(Palette::kStripBackground);
    // Four equal tabs, e.g. 93.75 wide on a 375 screen.
    const double tabWidth = m_sectionView->frameWidth() / 4;
    for (int i = 0; i < kTabTitles.size(); ++i) {
        auto* tab = new Button(QRectF(tabWidth * i, 0, tabWidth, kTabBarHeight), m_sectionView);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        // btnClick subtracts kFirstTabTag to get the SourceType back.
        tab->setTag(kFirstTabTag + i);
        tab->setBackgroundColor(Qt::transparent);
        tab->setTitle(kTabTitles.at(i));
        tab->setTitleFontSize(15);
        tab->setTitleColor(Palette::kRowTitleText, Button::Normal);
        tab->setTitleColor(Palette::kStarTabSelected, Button::Selected);
        tab->onTouchUpInside(guardedCallback(this, [this](Button* button) { btnClick(button); }));
        // The first tab starts selected, matching m_sourceType = News.
        if (i == 0) {
            tab->setSelected(true);
            m_tagBtn = tab;
        }
    }
    // Three thin separators, one at each inner tab border.
    for (int i = 1; i < 4; ++i) {
        auto* separator = new View(QRectF(tabWidth * i, (kTabBarHeight - 20) * 0.5, 0.5, 20), m_sectionView);
        separator->setBackgroundColor(Palette::kLightLine);
    }
    auto* bottomLine = new View(QRectF(0, kTabBarHeight - 0.5, m_sectionView->frameWidth(), 0.5), m_sectionView);
    bottomLine->setBackgroundColor(Palette::kLightLine);
    // The cursor underlines a tab with an inset of 10 on each side.
    m_cursorView = new View(QRectF(10, kTabBarHeight - 1, tabWidth - 20, 1), m_sectionView);
    m_cursorView->setObjectName(QStringLiteral("cursorView"));
    m_cursorView->setBackgroundColor(Palette::kStarTabCursor);
    m_sectionView->show();
    placeSectionView();
}

void StarDetailViewController::btnClick(Button* button)
{
    // A tap on the tab already selected is ignored.
    if (!button || button == m_tagBtn || !m_starDetailView)
        return;
    const int type = button->tag() - kFirstTabTag;
    if (type < News || type > Fans)
        return;
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;
    m_sourceType = type;

    // The new tab's rows start right under the pinned tab bar.
    TableView* list = m_starDetailView->starTabView();
    // If the list is scrolled past the point where the bar pins, it is pulled back to that point,
    // so the new tab's rows start right under the bar; a list scrolled less is left alone.
    const double pinned = StarDetailView::kHeaderHeight - NavigationController::barHeight;
    if (list->contentOffset().y() >= pinned)
        list->setContentOffset(QPointF(list->contentOffset().x(), pinned));
    // A QPointer is captured, so the animation does nothing if the cursor is gone by then.
    QPointer<View> cursor = m_cursorView;
    // The cursor's left is the tab's left plus 10, e.g. type 2 on a 375-wide list gives 197.5.
    const double left = type * (list->frameWidth() * 0.25) + 10;
    Animation::animate(0.1, [cursor, left] {
        if (cursor)
            cursor->setLeft(left);
    });

    // A tab already holding rows is only redisplayed. The album and video tabs hold none, so each
    // visit to them reloads.
    if (m_dataDic[size_t(type)].count() > 0) {
        list->reloadData();
        return;
    }
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    getStarResource();
}

void StarDetailViewController::placeSectionView()
{
    if (!m_sectionView || !m_starDetailView)
        return;
    const double y = m_starDetailView->starTabView()->contentOffset().y();
    const double headerHeight = StarDetailView::kHeaderHeight;
    const double barHeight = m_starDetailView->replaceNavImgView()->frameHeight();
    // Past the pin point the bar stays just under the replacement bar. Before it, the bar follows
    // the header's bottom, e.g. at y = 100 it sits at 393 - 100 = 293.
    m_sectionView->setOrigin(QPointF(0, y >= headerHeight - NavigationController::barHeight ? barHeight : headerHeight - y));
}

void StarDetailViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    if (!m_starDetailView || scrollView != m_starDetailView->starTabView())
        return;
    const double y = scrollView->contentOffset().y();
    const double nameTop = m_starDetailView->nameLab()->top();
    // The replacement bar's alpha grows with the scroll and reaches 1 when the offset reaches the
    // name label's top, e.g. halfway there gives 0.5. A pull-down below 0 keeps it at 0.
    m_starDetailView->replaceNavImgView()->setAlpha(y < 0 ? 0 : std::min(y / nameTop, 1.0));
    placeSectionView();
}

// ---- Following ----------------------------------------------------------------------------------

void StarDetailViewController::concernBtnClick() { attentionStar(); }

void StarDetailViewController::attentionStar()
{
    // Only one star toggle at a time, under the empty key; nothing happens before the star exists.
    if (!m_starDetailModel || m_starFollow.isRunning(QString()))
        return;
    // Replaces any spinner this page already shows before showing a new one.
    MyTools::dismissHUDShownFor(this);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const QString userID = LoginInfo::sharedInstance().userID();
    const QString session = LoginInfo::sharedInstance().session();
    const QString starID = JsonText::asSent(m_starDetailModel->starInfoID);
    // The turn callback flips the local record; both the answer and a failure end the spinner.
    m_starFollow.toggle(QString(), NetworkManager::getRequestPayOrCancelAttentionStarWithUserId(userID, session, starID),
        { .turn = [this](const QString&) { turnStarFollow(); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed = { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { toastUnsteadyNetwork(); } } });
}

void StarDetailViewController::turnStarFollow()
{
    if (!m_starDetailModel)
        return;
    // The request names no direction: the page turns its own copy the other way.
    StarDetailModel& star = *m_starDetailModel;
    const bool wasFollowed = JsonText::flag(star.isAttention);
    star.isAttention = wasFollowed ? QStringLiteral("0") : QStringLiteral("1");
    // Flipping also moves the follower count by one, e.g. followed with "12" becomes "0" with
    // "11".
    star.attentionedCount = QString::number(JsonText::integer(star.attentionedCount) + (wasFollowed ? -1 : 1));
    if (m_starDetailView)
        m_starDetailView->setValueForStar(star);
}

void StarDetailViewController::attentionUserBtnClick(Button* button)
{
    if (!button)
        return;
    const TabData& tab = m_dataDic[size_t(m_sourceType)];
    const qsizetype index = button->tag() - kFirstFanTag;
    // Acts only on the fans tab and for a row index in range; the index is the button's tag minus
    // kFirstFanTag.
    if (m_sourceType != Fans || index < 0 || index >= tab.fans.size())
        return;
    attentionUser(tab.fans.at(index));
}

void StarDetailViewController::attentionUser(const StarFansModel& fan)
{
    const QString userID = JsonText::asSent(fan.userID);
    // One toggle per fan at a time, keyed by the fan's user id.
    if (m_fanFollow.isRunning(userID))
        return;
    MyTools::dismissHUDShownFor(this);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const QString session = LoginInfo::sharedInstance().session();
    m_fanFollow.toggle(userID, NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(userID, session, true),
        { .turn = [this](const QString& id) { turnFanFollow(id); },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(this); },
            .failed = { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { toastUnsteadyNetwork(); } } });
}

void StarDetailViewController::turnFanFollow(const QString& userID)
{
    // Flips every fans row with that id, then redraws the list.
    for (StarFansModel& fan : m_dataDic[size_t(Fans)].fans) {
        if (JsonText::asSent(fan.userID) == userID)
            fan.focusStatus = JsonText::flag(fan.focusStatus) ? QStringLiteral("0") : QStringLiteral("1");
    }
    if (m_starDetailView)
        m_starDetailView->starTabView()->reloadData();
}

void StarDetailViewController::moreBtnClick()
{
    if (!m_starDetailModel)
        return;
    const StarDetailModel& star = *m_starDetailModel;
    // Opens the itinerary with the star's id, name and head picture address.
    Router::open(Route::starItinerary(JsonText::asSent(star.starInfoID), JsonText::asSent(star.starName), JsonText::asSent(star.headImgURL)),
        navigationController());
}

void StarDetailViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- The list -----------------------------------------------------------------------------------

int StarDetailViewController::numberOfRowsInSection(TableView*, int)
{
    const TabData& tab = m_dataDic[size_t(m_sourceType)];
    if (m_sourceType == Albums || m_sourceType == Videos)
        return int((tab.count() + 1) / 2);
    return int(tab.count());
}

double StarDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    switch (m_sourceType) {
    case News:
        return kNewsRowHeight;
    case Fans:
        return FansCell::kRowHeight;
    default:
        // Two-column cards: half the width less 28, at a 73:52 ratio, plus 66. E.g. a 375 screen
        // gives about 189.6.
        return (Screen::width() - 28) * 0.5 * 52 / 73 + 66;
    }
}

TableViewCell* StarDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const TabData& tab = m_dataDic[size_t(m_sourceType)];
    if (m_sourceType == Fans) {
        auto* cell = static_cast<FansCell*>(tableView->dequeueReusableCellWithIdentifier(kFansCellID, indexPath));
        // A row out of range gets the dequeued cell unfilled.
        if (!cell || indexPath.row < 0 || indexPath.row >= tab.fans.size())
            return cell;
        // Reused cells keep their actions, so the old one is removed first; otherwise one tap
        // would run several actions.
        cell->concernBtn()->removeAllActions();
        cell->concernBtn()->onTouchUpInside(guardedCallback(this, [this](Button* button) { attentionUserBtnClick(button); }));
        // The tag carries the row, which attentionUserBtnClick turns back into an index.
        cell->concernBtn()->setTag(indexPath.row + kFirstFanTag);
        cell->setValueForCell(tab.fans.at(indexPath.row));
        return cell;
    }
    // Every tab other than fans dequeues NewsCell.
    auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < tab.news.size())
        cell->setValueForCellByNews(tab.news.at(indexPath.row));
    return cell;
}

double StarDetailViewController::heightForHeaderInSection(TableView*, int)
{
    // The tab bar floats over this gap; the first question for it is when the bar is made.
    makeSectionView();
    return kTabBarHeight;
}

void StarDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Rows only flash when tapped; nothing opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
