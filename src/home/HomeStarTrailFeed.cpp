// The star-trail feed of the home screen: six requests joined per load, the banner, the card and
// the four sections.
#include "home/HomeViewController.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "home/banner/POILoopScrollView.h"
#include "home/cards/HardStarCell.h"
#include "home/cards/HistoryStarTrailCell.h"
#include "home/cards/RecommendStarTrailCell.h"
#include "home/cards/RecommendStarTrailView.h"
#include "home/feeds/HomeReplies.h"
#include "home/feeds/StarTrailHeaderView.h"
#include "home/feeds/StarTrailView.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// Each identifier is registered with its class in starTrailView and used to dequeue the cells of
// its section.
const QString kRecommendCellID = QStringLiteral("RecommendStarTrailCellID");
const QString kHardStarCellID = QStringLiteral("HardStarCellID");
const QString kHistoryCellID = QStringLiteral("HistoryStarTrailCellID");
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kHeaderID = QStringLiteral("StarTrailHeaderViewID");
// One icon per section, indexed by section number 0 to 3; starTrailHeader checks the range before
// indexing.
const char* const kSectionIcons[]
    = { "Icon_StarTrail_Recommend.png", "Icon_StarTrail_Hard.png", "Icon_StarTrail_History.png", "Icon_StarTrail_Hot.png" };
// Today and hot have one row per trail; hard and history have a single row that holds their whole
// list.
constexpr int kTodaySection = 0;
constexpr int kHardSection = 1;
constexpr int kHistorySection = 2;
constexpr int kHotSection = 3;
// The last hot row is 10 points taller than the others (112 against 102); the hot section has no
// footer gap.
constexpr double kHotRowHeight = 102;
constexpr double kLastHotRowHeight = 112;
constexpr double kSectionGap = 10;

// The records come made with the reply, where it was read.
template<typename Model>
void refill(QList<Model>& list, const ApiReply& reply)
{
    // An unusable reply leaves the list as it was instead of emptying it.
    if (HomeReplies::usableList(reply))
        list = reply.records<Model>();
}

} // namespace

StarTrailView* HomeViewController::starTrailView()
{
    // The page is made once; it stays null while there is no background scroll view, and callers
    // check for that.
    if (m_starTrailView || !m_bgScrollView)
        return m_starTrailView;
    // The star-trail page is the second page of the background scroll view, at x w.
    auto* page = new StarTrailView(QRectF(m_bgScrollView->frameWidth(), 0, 0, 0));
    m_starTrailView = page;
    page->setObjectName(QStringLiteral("starTrailView"));
    // The banner reports taps and page changes to this controller through the two loopScrollView
    // methods below.
    page->headScrollerView()->setLoopScrollViewDelegate(this);
    TableView* table = page->starTrailTabView();
    table->setDataSource(this);
    table->setDelegate(this);
    table->setSectionHeaderHeight(StarTrailHeaderView::kHeight);
    table->registerClass<RecommendStarTrailCell>(kRecommendCellID);
    table->registerClass<HardStarCell>(kHardStarCellID);
    table->registerClass<HistoryStarTrailCell>(kHistoryCellID);
    table->registerClass<StarTrailCell>(kStarTrailCellID);
    table->registerHeaderFooterClass(kHeaderID, [](const QString& id) { return new StarTrailHeaderView(id); });
    // A pull-down reruns the whole six-request load.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] { loadStarTrailData(); })));
    RecommendStarTrailView* card = page->recStarTrailView();
    // The card's buttons get their actions here only, since the page is built once; so, unlike
    // reused cells, they need no removeAllActions.
    card->moreBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreBtnClick(); }));
    card->starBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { starBtnClick(); }));
    card->starTrailBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { starTrailBtnClick(); }));
    m_bgScrollView->addSubview(page);
    page->show();
    return page;
}

void HomeViewController::loadStarTrailData()
{
    // A trip kept from another account is dropped before the load starts, so it isn't shown while
    // the new one is on its way.
    dropLatestTripOfAnotherAccount();
    auto load = std::make_shared<FeedLoad>();
    // Every getter below passes m_starTrailLoad to sendInLoad, so the field must hold the new load
    // before they run.
    m_starTrailLoad = load;
    getRecommendSatrTrailsData();
    hardStarData();
    historyStarTrailData();
    getLatelySatrTrailData();
    getTodaySatrTrailData();
    getHotSatrTrailData();
    // Registered after all six requests have joined; the weak capture gives finishStarTrailLoad
    // null once nothing else keeps the load.
    load->group->notify(this, [this, weak = std::weak_ptr<FeedLoad>(load)] { finishStarTrailLoad(weak.lock()); });
}

// The request joins `load` and leaves exactly that load's group, whatever load the field holds by
// then: on its reply, on a failure, or when its callbacks are let go unrun (cancelled with the
// screen's requests). It is answered once its reply is read or its failure reported to the user.
// The reply and the failure's two parts (see `RequestFailure`) are read only while the screen's
// requests are wanted (and, for a page of a list, while the page belongs to its list); `ended`
// runs, while the screen lives, however the request ends, a cancellation included, so that
// whatever the request started (a footer spinning) ends with it.
void HomeViewController::sendInLoad(const std::shared_ptr<FeedLoad>& load, const RequestBuilder& builder, std::function<void(const ApiReply&)> fill,
    const RequestFailure& failed, std::function<void()> ended, const PageTicket* page)
{
    // Without a load there is no group; join gets null then, and the member check below skips
    // leaving.
    const std::shared_ptr<DispatchGroup::Member> member = DispatchGroup::join(load ? load->group : nullptr);
    // Counts up once per request; answered counts it down on a reply or on the failure part the
    // user is told of.
    if (load)
        ++load->unanswered;
    const auto answered = m_requests.guard([load] {
        if (load)
            --load->unanswered;
    });
    // Only `ended` is wrapped in guardedCallback; leaving the group is not, so the load's group is
    // left however the request ends.
    const auto end = [member, ended = guardedCallback(this, [ended = std::move(ended)] {
        if (ended)
            ended();
    })] {
        ended();
        if (member)
            member->leave();
    };
    // With a page ticket the fill is guarded by that page, so a page that no longer belongs to its
    // list is dropped; otherwise it is guarded by the screen's requests.
    const std::function<void(const ApiReply&)> filled = page ? std::function<void(const ApiReply&)>(page->guard(std::move(fill)))
                                                             : std::function<void(const ApiReply&)>(m_requests.guard(std::move(fill)));
    // The group's completion runs on a later turn of the loop, after both parts of a failure.
    const ReadTask task = builder(
        [end, answered, filled](const ApiReply& reply) {
            // The group is left last, only after the reply has been counted and its rows stored.
            answered();
            filled(reply);
            end();
        },
        (page ? page->guardFailure(failed) : m_requests.guardFailure(failed))
            .then(RequestFailure([end] { end(); }, [answered](const HttpError&) { answered(); })));
    // The task is kept by its page ticket or by the screen's requests, whichever guards it, so
    // cancelling that owner drops it.
    if (page)
        page->keep(task);
    else
        m_requests.keep(task);
}

void HomeViewController::getRecommendSatrTrailsData()
{
    sendInLoad(
        m_starTrailLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForRecommendPositionWithPositionID(
                QStringLiteral("2"), ok, failed, NetworkManager::listOf<RecommendModel>());
        },
        [this](const ApiReply& reply) { refill(m_starTrailFocalAry, reply); });
}

void HomeViewController::hardStarData()
{
    sendInLoad(
        m_starTrailLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForRecommendPositionWithPositionID(QStringLiteral("6"), ok, failed, NetworkManager::listOf<StarModel>());
        },
        [this](const ApiReply& reply) { refill(m_hardStarAry, reply); });
}

void HomeViewController::historyStarTrailData()
{
    sendInLoad(
        m_starTrailLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForRecommendPositionWithPositionID(
                QStringLiteral("3"), ok, failed, NetworkManager::listOf<RecommendModel>());
        },
        [this](const ApiReply& reply) { refill(m_historyStarTrailAry, reply); });
}

void HomeViewController::getLatelySatrTrailData()
{
    // The session is read when the request is sent and captured, so the reply can be checked
    // against the session current when it comes.
    const QString session = LoginInfo::sharedInstance().session();
    sendInLoad(
        m_starTrailLoad, [session](auto ok, auto failed) { return NetworkManager::getRequestForLatelySatrTrailWithSession(session, ok, failed); },
        [this, session](const ApiReply& reply) {
            // A trip asked for another account than the one logged in now is nobody's.
            if (session != LoginInfo::sharedInstance().session())
                return;
            // Only a usable trip replaces the one held; its session is stored with it so
            // dropLatestTripOfAnotherAccount can compare later.
            if (std::optional<StarTrailModel> trip = HomeReplies::latestTrip(reply)) {
                m_latelySatrTrailModel = std::move(trip);
                m_latelySatrTrailSession = session;
                // The card shows the trip as soon as it comes, when the page is there.
                if (m_starTrailView)
                    m_starTrailView->recStarTrailView()->setValueForRecommendStarTrailView(m_latelySatrTrailModel);
            }
        });
}

void HomeViewController::dropLatestTripOfAnotherAccount()
{
    // Nothing is dropped when no trip is held or it belongs to the account logged in now.
    if (!m_latelySatrTrailModel || m_latelySatrTrailSession == LoginInfo::sharedInstance().session())
        return;
    m_latelySatrTrailModel.reset();
    m_latelySatrTrailSession.clear();
    if (m_starTrailView)
        m_starTrailView->recStarTrailView()->clearTrip();
}

void HomeViewController::getTodaySatrTrailData()
{
    sendInLoad(
        m_starTrailLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForTodaySatrTrailWithPage(
                QStringLiteral("0"), QStringLiteral("3"), ok, failed, NetworkManager::listOf<StarTrailModel>());
        },
        [this](const ApiReply& reply) {
            // Only a reply that brings the rows brings their count; no count shows no number.
            if (const std::optional<QString> count = HomeReplies::todayCount(reply)) {
                // Rows and count are set together, so the header's number always matches the rows
                // shown.
                m_todaySatrTrailAry = reply.records<StarTrailModel>();
                m_todaySatrTrailCount = *count;
            }
        });
}

void HomeViewController::getHotSatrTrailData()
{
    sendInLoad(
        m_starTrailLoad,
        [](auto ok, auto failed) {
            return NetworkManager::getRequestForHotSatrTrailWithPage(
                QStringLiteral("0"), QStringLiteral("3"), ok, failed, NetworkManager::listOf<StarTrailModel>());
        },
        [this](const ApiReply& reply) { refill(m_hotStarTrailAry, reply); });
}

void HomeViewController::finishStarTrailLoad(const std::shared_ptr<FeedLoad>& load)
{
    MyTools::dismissHUDShownFor(this);
    // The load counts as empty only when all six sources are; a held trip alone is enough to show
    // the page.
    const bool empty = !m_latelySatrTrailModel && m_starTrailFocalAry.isEmpty() && m_todaySatrTrailAry.isEmpty() && m_hotStarTrailAry.isEmpty()
                       && m_hardStarAry.isEmpty() && m_historyStarTrailAry.isEmpty();
    if (empty) {
        m_starTrailLoad.reset();
        // As for news, the no-network page shows only when every request of the load was answered.
        showNoNetView(load && load->unanswered == 0);
        // A pull-down that brought nothing still comes to rest.
        if (TableView* table = starTrailTable(); table && table->refreshHeader())
            table->refreshHeader()->endRefreshing();
        return;
    }
    showNoNetView(false);
    // The banner is rebuilt from the focal list on each load that brought anything.
    advPhotosScrllow(m_starTrailFocalAry);
    StarTrailView* page = starTrailView();
    if (!page)
        return;
    // The card is filled again here because the page may have been made only now, after the trip
    // arrived.
    page->recStarTrailView()->setValueForRecommendStarTrailView(m_latelySatrTrailModel);
    TableView* table = page->starTrailTabView();
    table->reloadData();
    if (table->refreshHeader())
        table->refreshHeader()->endRefreshing();
}

void HomeViewController::advPhotosScrllow(const QList<RecommendModel>& records)
{
    StarTrailView* page = starTrailView();
    if (!page)
        return;
    POILoopScrollView* banner = page->headScrollerView();
    // Each banner picture fills the whole banner.
    const QRectF bounds(0, 0, banner->frameWidth(), banner->frameHeight());
    // One picture per record, made only for the pages in view: a banner reply may list thousands.
    banner->setLoopPages(
        int(records.size()),
        [bounds] {
            auto* image = new ImageView(bounds);
            image->setBackgroundColor(Qt::transparent);
            return image;
        },
        [records](QWidget* page, int index) {
            static_cast<ImageView*>(page)->setImageWithURL(
                records.at(index).imgURL, ImageLibrary::imageNamed(QStringLiteral("startrail_focus_default.png")));
        });
    // An empty list leaves the title label as it was.
    if (!records.isEmpty())
        banner->currentTitleLab()->setText(records.first().title);
    banner->reloadData();
}

void HomeViewController::loopScrollViewDidSelectWithIndex(POILoopScrollView*, qint64 index)
{
    // The index is checked against the current focal list, which may differ from the copy the
    // banner was built from.
    if (index >= 0 && index < m_starTrailFocalAry.size())
        transitionsToDetail(m_starTrailFocalAry.at(index));
}

void HomeViewController::loopScrollViewDidCurrentPageChangedWithPage(POILoopScrollView* view, qint64 page)
{
    if (page >= 0 && page < m_starTrailFocalAry.size())
        view->currentTitleLab()->setText(m_starTrailFocalAry.at(page).title);
}

QString HomeViewController::todaySectionTitle() const
{
    const QString title = m_starTrailTitleAry.value(kTodaySection);
    // With a count, the title gets it in brackets: title "T" and count "12" give "T(12)".
    return m_todaySatrTrailCount.isEmpty() ? title : QStringLiteral("%1(%2)").arg(title, m_todaySatrTrailCount);
}

int HomeViewController::starTrailRows(int section) const
{
    switch (section) {
    case kTodaySection:
        return int(m_todaySatrTrailAry.size());
    case kHotSection:
        return int(m_hotStarTrailAry.size());
    default:
        // Hard and history show all their items in one row each, which collapses to height 0 when
        // the list is empty.
        return 1;
    }
}

double HomeViewController::starTrailRowHeight(const IndexPath& indexPath) const
{
    switch (indexPath.section) {
    case kTodaySection:
        return RecommendStarTrailCell::kRowHeight;
    case kHardSection:
        return m_hardStarAry.isEmpty() ? 0 : HardStarCell::rowHeight();
    case kHistorySection:
        return m_historyStarTrailAry.isEmpty() ? 0 : HistoryStarTrailCell::rowHeight();
    default:
        // For hot rows, the last row, row == size - 1, is the taller one.
        return indexPath.row == m_hotStarTrailAry.size() - 1 ? kLastHotRowHeight : kHotRowHeight;
    }
}

double HomeViewController::starTrailHeaderHeight(int section) const
{
    switch (section) {
    case kTodaySection:
        // Empty today, hard and history sections collapse their headers and gaps to 0; the hot
        // header always shows.
        return m_todaySatrTrailAry.isEmpty() ? 0 : StarTrailHeaderView::kHeight;
    case kHardSection:
        return m_hardStarAry.isEmpty() ? 0 : StarTrailHeaderView::kHeight;
    case kHistorySection:
        return m_historyStarTrailAry.isEmpty() ? 0 : StarTrailHeaderView::kHeight;
    default:
        return StarTrailHeaderView::kHeight;
    }
}

double HomeViewController::starTrailFooterHeight(int section) const
{
    switch (section) {
    case kTodaySection:
        return m_todaySatrTrailAry.isEmpty() ? 0 : kSectionGap;
    case kHardSection:
        return m_hardStarAry.isEmpty() ? 0 : kSectionGap;
    case kHistorySection:
        return m_historyStarTrailAry.isEmpty() ? 0 : kSectionGap;
    default:
        return 0;
    }
}

QWidget* HomeViewController::starTrailHeader(TableView* tableView, int section)
{
    auto* header = static_cast<StarTrailHeaderView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderID));
    // A missing header, or a section outside 0 to 3, comes back unfilled, so kSectionIcons is
    // never read out of range.
    if (!header || section < 0 || section > kHotSection)
        return header;
    header->iconImgView()->setImage(ImageLibrary::named(QLatin1String(kSectionIcons[section])));
    header->titleLab()->setText(section == kTodaySection ? todaySectionTitle() : m_starTrailTitleAry.value(section));
    // Tags are 100 plus the section; sectionBgBtnClick acts only on today's and hot's.
    header->sectionBgBtn()->setTag(100 + section);
    header->sectionBgBtn()->removeAllActions();
    header->sectionBgBtn()->onTouchUpInside(guardedCallback(this, [this](Button* button) { sectionBgBtnClick(button); }));
    // The arrow shows only on sections whose header tap opens a list.
    header->arrowImgView()->setHidden(section == kHardSection || section == kHistorySection);
    return header;
}

TableViewCell* HomeViewController::starTrailCell(TableView* tableView, const IndexPath& indexPath)
{
    switch (indexPath.section) {
    case kTodaySection: {
        auto* cell = static_cast<RecommendStarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kRecommendCellID, indexPath));
        if (indexPath.row >= 0 && indexPath.row < m_todaySatrTrailAry.size())
            cell->setValueForCell(m_todaySatrTrailAry.at(indexPath.row));
        // The last separator spans the whole width; a reused row gets its inset line back.
        const bool last = indexPath.row == m_todaySatrTrailAry.size() - 1;
        View* line = cell->bottomLine();
        line->setFrame(last ? QRectF(0, line->top(), tableView->frameWidth(), line->frameHeight())
                            : QRectF(10, line->top(), Screen::width() - 20, line->frameHeight()));
        return cell;
    }
    case kHardSection: {
        auto* cell = static_cast<HardStarCell*>(tableView->dequeueReusableCellWithIdentifier(kHardStarCellID, indexPath));
        cell->setValueForHardStarCellWithAry(m_hardStarAry);
        // Each tap handler reads the item's index from the button's tag minus 100.
        for (Button* button : { cell->leftBtn(), cell->centerBtn(), cell->rightBtn() }) {
            button->removeAllActions();
            button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { hardStarBtnClick(tapped); }));
        }
        return cell;
    }
    case kHistorySection: {
        auto* cell = static_cast<HistoryStarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kHistoryCellID, indexPath));
        cell->setValueForHistoryStarTrailCellWithAry(m_historyStarTrailAry);
        for (Button* button : { cell->leftBtn(), cell->rightBtn() }) {
            button->removeAllActions();
            button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { historyStarTrailBtnClick(tapped); }));
        }
        return cell;
    }
    default: {
        auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
        if (indexPath.row >= 0 && indexPath.row < m_hotStarTrailAry.size())
            cell->setValueForCell(m_hotStarTrailAry.at(indexPath.row));
        return cell;
    }
    }
}

void HomeViewController::selectStarTrailRow(const IndexPath& indexPath)
{
    // Only today and hot rows open a trail detail; the other sections act through their buttons.
    const QList<StarTrailModel>* rows = indexPath.section == kTodaySection ? &m_todaySatrTrailAry
                                        : indexPath.section == kHotSection ? &m_hotStarTrailAry
                                                                           : nullptr;
    if (rows && indexPath.row >= 0 && indexPath.row < rows->size())
        goToStarTrailDetail(rows->at(indexPath.row).starTrailInfoID);
}

void HomeViewController::sectionBgBtnClick(Button* button)
{
    if (button->tag() == 100 + kTodaySection)
        openRoute(Route::allStarTrails(QStringLiteral("24")));
    else if (button->tag() == 100 + kHotSection)
        openRoute(Route::allStarTrails(QStringLiteral("25")));
}

void HomeViewController::hardStarBtnClick(Button* button)
{
    // A tag of 102 picks the third star; an index outside the list does nothing.
    const int index = button->tag() - 100;
    if (index < 0 || index >= m_hardStarAry.size())
        return;
    const StarModel& star = m_hardStarAry.at(index);
    gotoTravelVCByID(star.starInfoID, star.starName, star.headImgURL);
}

void HomeViewController::historyStarTrailBtnClick(Button* button)
{
    const int index = button->tag() - 100;
    if (index >= 0 && index < m_historyStarTrailAry.size())
        transitionsToDetail(m_historyStarTrailAry.at(index));
}

// An empty category opens the full trail list.
void HomeViewController::moreBtnClick() { openRoute(Route::allStarTrails(QString())); }

void HomeViewController::starBtnClick()
{
    // Both card buttons do nothing while no trip is held.
    if (m_latelySatrTrailModel)
        gotoTravelVCByID(m_latelySatrTrailModel->starID, m_latelySatrTrailModel->starIDs, m_latelySatrTrailModel->headImg);
}

void HomeViewController::starTrailBtnClick()
{
    if (m_latelySatrTrailModel)
        goToStarTrailDetail(m_latelySatrTrailModel->starTrailInfoID);
}
