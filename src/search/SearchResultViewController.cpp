/*
 * Shows the search results for one keyword in three lists: news, star trails and activities. Only
 * the current kind, m_currentSearchTypew, feeds the table. Each kind keeps its own rows, its own
 * row offset for the next request, and its own ListPages, whose slot in m_requests names the kind.
 * loadKind sends a request, and kindArrived or kindFailed takes its answer, knowing the kind from
 * the captured value. showRows redraws only the tab on screen, and endLoadData ends the spinner
 * and the pull controls. A new keyword cancels all three slots, empties every list and reloads the
 * current kind from row 0.
 */
#include "search/SearchResultViewController.h"

#include "content/activities/cells/ActivityCell.h"
#include "content/news/cells/NewsCell.h"
#include "content/trails/cells/StarTrailCell.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/style/PaletteSearch.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "search/history/DBManager.h"
#include "search/history/SearchKeyWord.h"
#include "search/results/SearchResultView.h"

#include <QRegion>

namespace {
// Reuse identifiers, one per kind's cell class, registered in viewDidLoad and dequeued in
// cellForRowAtIndexPath.
const QString kNewsCellID = QStringLiteral("NewsCellID");
const QString kStarTrailCellID = QStringLiteral("StarTrailCellID");
const QString kActivityCellID = QStringLiteral("ActivityCellID");
} // namespace

// m_pages is built from m_requests, which the header declares earlier, so m_requests is
// constructed first. Each ListPages gets its kind's slot and keeps one page on the wire. It reads
// the footer through a lambda because the table does not exist until viewDidLoad.
SearchResultViewController::SearchResultViewController(QObject* parent)
    : ViewController(parent)
    , m_pages{ ListPages(m_requests, slot(News), ListPages::Wire::OnePage, [this] { return footer(); }),
        ListPages(m_requests, slot(StarTrails), ListPages::Wire::OnePage, [this] { return footer(); }),
        ListPages(m_requests, slot(Activities), ListPages::Wire::OnePage, [this] { return footer(); }) }
{
    setObjectName(QStringLiteral("SearchResultViewController"));
}

// Detaches the table from this controller, if the result view still exists, so the table has no
// data source or delegate left pointing at a destroyed object.
SearchResultViewController::~SearchResultViewController()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    MyTools::dismissHUDShownFor(this);
    if (m_searchResultView) {
        m_searchResultView->searchResultTabView()->setDataSource(nullptr);
        m_searchResultView->searchResultTabView()->setDelegate(nullptr);
    }
}

// Request slot name per kind, e.g. Activities (2) gives "kind2". Cancelling a slot drops only that
// kind's request.
QString SearchResultViewController::slot(int kind) { return QStringLiteral("kind%1").arg(kind); }

// Null until viewDidLoad has made the result view, and again once that view is gone.
RefreshFooter* SearchResultViewController::footer() const
{
    return m_searchResultView ? m_searchResultView->searchResultTabView()->refreshFooter() : nullptr;
}

// Unknown kinds count as empty, so callers may pass m_currentSearchTypew unchecked.
int SearchResultViewController::rowCount(int kind) const
{
    switch (kind) {
    case News:
        return int(m_newsAry.size());
    case StarTrails:
        return int(m_starTrailAry.size());
    case Activities:
        return int(m_activityAry.size());
    default:
        return 0;
    }
}

// The row offset sent as the next request's startRow. An offset of 0 asks for a first page, and
// kindArrived then replaces the rows instead of appending.
qint64 SearchResultViewController::page(int kind) const
{
    switch (kind) {
    case News:
        return m_newsPage;
    case StarTrails:
        return m_starTrailPage;
    case Activities:
        return m_activityPage;
    default:
        return 0;
    }
}

// Unknown kinds are ignored.
void SearchResultViewController::setPage(int kind, qint64 page)
{
    if (kind == News)
        m_newsPage = page;
    else if (kind == StarTrails)
        m_starTrailPage = page;
    else if (kind == Activities)
        m_activityPage = page;
}

// A keyword counts only if it survives SearchKeyWord::normalized; the raw text is never tested
// directly.
bool SearchResultViewController::hasKeyWord() const { return SearchKeyWord::normalized(m_currentKeyWord).has_value(); }

void SearchResultViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    createCustomNavbar();

    // These observers are removed by removeObserver(this) in the destructor.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& n) { keyboardWillShow(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification& n) { keyboardWillHide(n); });

    // The result view is built for the starting tab, so m_currentSearchTypew has to be set before
    // the view loads, as the screen factory does.
    m_searchResultView = new SearchResultView(m_currentSearchTypew, view());
    m_searchResultView->setDelegate(this);
    TableView* list = m_searchResultView->searchResultTabView();
    list->setDataSource(this);
    list->setDelegate(this);
    list->registerClass<NewsCell>(kNewsCellID);
    list->registerClass<StarTrailCell>(kStarTrailCellID);
    list->registerClass<ActivityCell>(kActivityCellID);
    // Pull-down restarts the current kind at row 0. The footer below asks for the next page and
    // hides itself automatically.
    list->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] { refreshPrepare(); })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] { loadMore(); }));
    footer->setAutomaticallyHidden(true);
    list->setRefreshFooter(footer);

    // A transparent button over everything below the bar. It is shown while the keyboard is up, so
    // a tap anywhere ends editing.
    m_maskBtn = new Button(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), view());
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);
    m_maskBtn->setHidden(true);
    m_maskBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { maskBtnClick(); }));

    // The spinner is shown only when a request will really go out; without a keyword, loadKind
    // just shows the empty list.
    if (m_currentSearchTypew >= News && m_currentSearchTypew <= Activities && hasKeyWord())
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
    loadKind(m_currentSearchTypew);
}

// Draws the bar image with a 28-point row inset 10 from each side. The cancel button sits at the
// row's right end and the field takes the rest. E.g. a 375-wide screen gives a 355 row, a 289-wide
// field and the button at x 309.
void SearchResultViewController::createCustomNavbar()
{
    const double w = Screen::width();
    auto* bar = new ImageView(QRectF(0, 0, w, NavigationController::barHeight), view());
    bar->setObjectName(QStringLiteral("customNavbar"));
    bar->setImage(ImageLibrary::named(QStringLiteral("NavBar_White.png")));
    bar->setUserInteractionEnabled(true);
    auto* container = new View(QRectF(10, 28, w - 20, 28), bar);
    container->setBackgroundColor(Qt::transparent);
    const double width = container->frameWidth();

    m_cancelBtn = new Button(QRectF(width - 46, 0, 36, 28), container);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setBackgroundColor(Qt::transparent);
    m_cancelBtn->setTitle(QStringLiteral("取消"));
    m_cancelBtn->setTitleColor(Palette::kTitleText);
    m_cancelBtn->setTitleFontSize(17);
    m_cancelBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { cancelBtnClick(); }));

    m_searchTF = new TextField(QRectF(0, 0, width - 66, 28), container);
    m_searchTF->setObjectName(QStringLiteral("searchTF"));
    m_searchTF->setBackgroundColor(Palette::kSearchFieldIdle);
    m_searchTF->setCornerRadius(4);
    m_searchTF->setClipsToBounds(true);
    auto* icon = new ImageView(QRectF(0, 0, 28, 16));
    icon->setContentMode(ContentMode::Center);
    icon->setImage(ImageLibrary::named(QStringLiteral("icon_search_search_grey.png")));
    m_searchTF->setLeftView(icon);
    m_searchTF->setLeftViewMode(TextField::ViewMode::Always);
    m_searchTF->setTextColor(Palette::kTitleText);
    m_searchTF->setTextAlignment(Qt::AlignLeft);
    m_searchTF->setFontSize(14);
    m_searchTF->setText(m_currentKeyWord);
    // The return key reads Search, and pressing it reaches textFieldShouldReturn through the
    // delegate set below.
    m_searchTF->setReturnKeyType(TextInput::ReturnKeyType::Search);
    m_searchTF->setDelegate(this);
}

// This screen draws its own bar, so the stack's bar is hidden while it shows.
void SearchResultViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, true);
}

void SearchResultViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The detail screens pushed from here use the stack's own bar.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

// Leaving drops every kind's pending request and ends any spinner, so no reply lands on a screen
// that is gone. The rows already held are kept.
void SearchResultViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    for (int kind = News; kind <= Activities; ++kind)
        m_requests.cancel(slot(kind));
    endLoadData();
}

// ---- Loading ------------------------------------------------------------------------------------

void SearchResultViewController::loadNewsData() { loadKind(News); }
void SearchResultViewController::loadStarTrailData() { loadKind(StarTrails); }
void SearchResultViewController::loadActivityData() { loadKind(Activities); }

// Requests one page of a kind for the current keyword. The offset from page(kind) becomes
// startRow, and kPageSize becomes the page size. Offset 0 takes the kind's first page from
// ListPages; any other offset takes its next page. E.g. 10 rows held after loadMore ask for rows
// 10 to 19. An expired or cancelled load only ends the spinners, while an HTTP error goes to
// kindFailed.
void SearchResultViewController::loadKind(int kind)
{
    if (kind < News || kind > Activities)
        return;
    // Without a keyword there is nothing to ask for: the list says so.
    if (!hasKeyWord()) {
        // Any request still out for this kind is dropped, so its reply cannot refill the list.
        m_requests.cancel(slot(kind));
        showRows(m_currentSearchTypew);
        endLoadData();
        return;
    }
    const qint64 offset = page(kind);
    const QString startRow = QString::number(offset);
    const QString pageSize = QString::number(kPageSize);
    const PageTicket ticket = offset == 0 ? m_pages[size_t(kind)].firstPage() : m_pages[size_t(kind)].nextPage();
    // kind and offset are captured so the reply knows which list it belongs to and whether it
    // starts that list.
    auto arrived = ticket.guard([this, kind, offset](const ApiReply& reply) { kindArrived(kind, offset, reply); });
    auto failed = ticket.guardFailure([this] { endLoadData(); }, [this, kind, offset](const HttpError&) { kindFailed(kind, offset); });
    switch (kind) {
    case News:
        ticket.keep(NetworkManager::getRequestForNewsListWithKeyWord(
            m_currentKeyWord, startRow, pageSize, arrived, failed, NetworkManager::listOf<NewsModel>()));
        break;
    case StarTrails:
        ticket.keep(NetworkManager::getRequestForSatrTrailListWithKeyWord(
            m_currentKeyWord, startRow, pageSize, arrived, failed, NetworkManager::listOf<StarTrailModel>()));
        break;
    // This case takes Activities; the range check above leaves no other kind.
    default:
        ticket.keep(NetworkManager::getRequestForActivityListWithKeyWord(
            m_currentKeyWord, startRow, pageSize, arrived, failed, NetworkManager::listOf<ActivityModel>()));
        break;
    }
}

// Only a non-empty list changes the rows: at offset 0 it replaces them, later it appends. So an
// empty later page leaves the list as it was, and the spinners end in either case.
void SearchResultViewController::kindArrived(int kind, qint64 offset, const ApiReply& reply)
{
    const std::optional<QJsonArray> rows = reply.nonEmptyList();
    if (rows) {
        switch (kind) {
        case News:
            if (offset == 0)
                m_newsAry.clear();
            m_newsAry.append(reply.records<NewsModel>());
            break;
        case StarTrails:
            if (offset == 0)
                m_starTrailAry.clear();
            m_starTrailAry.append(reply.records<StarTrailModel>());
            break;
        default:
            if (offset == 0)
                m_activityAry.clear();
            m_activityAry.append(reply.records<ActivityModel>());
            break;
        }
    }
    // A tab the user has left keeps its rows for later; the list shows the current tab's.
    if (kind == m_currentSearchTypew)
        showRows(kind);
    endLoadData();
}

// Redraws only the tab on screen. The empty label shows when that kind holds no rows, and the
// touch mask is brought in line with the new count.
void SearchResultViewController::showRows(int kind)
{
    if (!m_searchResultView || kind != m_currentSearchTypew)
        return;
    m_searchResultView->emptyLabel()->setHidden(rowCount(kind) > 0);
    m_searchResultView->searchResultTabView()->reloadData();
    passTouchesThroughAnEmptyList();
}

void SearchResultViewController::passTouchesThroughAnEmptyList()
{
    // The no-network view lies beneath the body's clear list, which would take the touches meant
    // for its reload button: while the view shows through a list without rows, the body keeps
    // only its tab strip, so a touch below the strip reaches the view.
    if (!m_searchResultView)
        return;
    // E.g. with the no-network view shown and the news tab at 0 rows, the mask keeps the strip
    // from 0 to kListTop, and touches below it pass through the body.
    const bool through = m_noNetView && !m_noNetView->isHidden() && rowCount(m_currentSearchTypew) == 0;
    if (through)
        m_searchResultView->setMask(QRegion(0, 0, m_searchResultView->width(), int(SearchResultView::kListTop)));
    else
        m_searchResultView->clearMask();
}

// A failed later page stays silent, and the rows already shown remain.
void SearchResultViewController::kindFailed(int kind, qint64 offset)
{
    // Only the tab on screen speaks of its failure.
    if (offset == 0 && kind == m_currentSearchTypew)
        showNoNetView(true);
}

// Ends this controller's HUD and both pull controls. It is called after every answer and on
// cancels, leaving, and the no-keyword case.
void SearchResultViewController::endLoadData()
{
    MyTools::dismissHUDShownFor(this);
    if (!m_searchResultView)
        return;
    TableView* list = m_searchResultView->searchResultTabView();
    if (RefreshHeader* header = list->refreshHeader())
        header->endRefreshing();
    if (RefreshFooter* footer = list->refreshFooter())
        footer->endRefreshing();
}

// Restarting at offset 0 makes kindArrived replace the rows rather than append to them.
void SearchResultViewController::refreshPrepare()
{
    setPage(m_currentSearchTypew, 0);
    loadKind(m_currentSearchTypew);
}

// The next offset is the count of rows held, e.g. 20 rows held ask for rows from 20 on.
void SearchResultViewController::loadMore()
{
    setPage(m_currentSearchTypew, rowCount(m_currentSearchTypew));
    loadKind(m_currentSearchTypew);
}

// ---- Tabs, keyword, bar ----------------------------------------------------------------------------

void SearchResultViewController::searchTypeChanged(SearchResultView*, int type)
{
    // Switching tabs hides any no-network message, which belonged to the tab being left.
    showNoNetView(false);
    m_currentSearchTypew = type;
    if (m_searchResultView) {
        m_searchResultView->searchResultTabView()->reloadData();
        // A tab that holds rows says nothing of an empty answer another tab had; an empty one
        // says so once its own answer is in.
        m_searchResultView->emptyLabel()->setHidden(rowCount(type) > 0 || hasKeyWord());
    }
    // A tab is loaded only while it holds nothing; a tab with rows keeps them without asking
    // again.
    if (rowCount(type) == 0) {
        if (hasKeyWord())
            MyTools::showHUDInView(MyTools::getMainWindow(), this);
        loadKind(type);
    }
}

// Returns false and changes nothing when the text normalizes to nothing or to the keyword already
// shown. E.g. pressing Search again on the same word sends no request.
bool SearchResultViewController::textFieldShouldReturn(TextField* textField)
{
    const std::optional<QString> keyWord = SearchKeyWord::normalized(textField->text());
    if (!keyWord || *keyWord == m_currentKeyWord)
        return false;
    m_currentKeyWord = *keyWord;
    // The normalized keyword, not the raw text, is stored in the history.
    DBManager::insertKeyWordToSearchHistoryTable(*keyWord);
    showNoNetView(false);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // Replies asked for the old keyword count no more, on any tab.
    for (int kind = News; kind <= Activities; ++kind) {
        m_requests.cancel(slot(kind));
        setPage(kind, 0);
    }
    m_newsAry.clear();
    m_starTrailAry.clear();
    m_activityAry.clear();
    // Emptied lists are shown at once, so that no row they no longer hold is asked for.
    if (m_searchResultView)
        m_searchResultView->searchResultTabView()->reloadData();
    // Only the tab on screen reloads now. The other tabs are empty, so searchTypeChanged loads
    // each one when it is shown.
    refreshPrepare();
    return true;
}

// Hiding only hides the view, which is made once and kept. Showing creates it on first use, then
// places it just below the tab strip, under the bar.
void SearchResultViewController::showNoNetView(bool show)
{
    if (!show) {
        if (m_noNetView)
            m_noNetView->setHidden(true);
        passTouchesThroughAnEmptyList();
        return;
    }
    if (!m_noNetView) {
        m_noNetView = NoNetworkView::noNetwork();
        m_noNetView->setObjectName(QStringLiteral("noNetView"));
        m_noNetView->setDelegate(this);
        view()->addSubview(m_noNetView);
    }
    m_noNetView->setOrigin(QPointF(0, NavigationController::barHeight + SearchResultView::kListTop));
    // Beneath the body: the tabs stay usable and the view shows through the clear list. The body's
    // empty text, left from an earlier answer, would lie over the view's message and its button;
    // the next answer shows it again if the list is still empty.
    if (m_searchResultView) {
        view()->insertSubviewBelow(m_noNetView, m_searchResultView);
        m_searchResultView->emptyLabel()->setHidden(true);
    }
    m_noNetView->setHidden(false);
    passTouchesThroughAnEmptyList();
}

// Retry from the no-network view: restarts the current tab at row 0, with a spinner.
void SearchResultViewController::reloadNetworkBtnClick()
{
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    refreshPrepare();
}

// Dismisses the stack this screen is presented as the root of.
void SearchResultViewController::cancelBtnClick() { dismissViewController(true); }

void SearchResultViewController::maskBtnClick()
{
    if (m_searchTF)
        m_searchTF->resignFirstResponder();
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

void SearchResultViewController::keyboardWillShow(const Notification&)
{
    // Raising it puts the mask above the result and no-network views while the keyboard is up.
    if (m_maskBtn) {
        m_maskBtn->setHidden(false);
        m_maskBtn->raise();
    }
}

void SearchResultViewController::keyboardWillHide(const Notification&)
{
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

// ---- The list ----------------------------------------------------------------------------------------

int SearchResultViewController::numberOfRowsInSection(TableView*, int) { return rowCount(m_currentSearchTypew); }

// Rows out of range for the current kind get no cell. The cell class follows the current kind and
// matches the identifiers registered in viewDidLoad.
TableViewCell* SearchResultViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= rowCount(m_currentSearchTypew))
        return nullptr;
    switch (m_currentSearchTypew) {
    case News: {
        auto* cell = static_cast<NewsCell*>(tableView->dequeueReusableCellWithIdentifier(kNewsCellID, indexPath));
        if (cell)
            cell->setValueForCellByNews(m_newsAry.at(row));
        return cell;
    }
    case StarTrails: {
        auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(kStarTrailCellID, indexPath));
        if (cell)
            cell->setValueForCell(m_starTrailAry.at(row));
        return cell;
    }
    default: {
        auto* cell = static_cast<ActivityCell*>(tableView->dequeueReusableCellWithIdentifier(kActivityCellID, indexPath));
        if (cell)
            cell->setValueForCell(m_activityAry.at(row));
        return cell;
    }
    }
}

// News rows size to their content, falling back to NewsCell::kRowHeight for a row not held.
// Activity rows scale with the screen: a 375 width gives 375 * 238 / 375 + 8 = 246, and 414 gives
// about 270.8.
double SearchResultViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    switch (m_currentSearchTypew) {
    case News:
        return indexPath.row < m_newsAry.size() ? NewsCell::getNewsCellHeight(m_newsAry.at(indexPath.row)) : NewsCell::kRowHeight;
    case StarTrails:
        return StarTrailCell::kRowHeight;
    default:
        return Screen::width() * 238 / 375 + 8;
    }
}

// Opens the tapped row's detail through the Router on this screen's stack; rows out of range do
// nothing. The selection is cleared first so the row is not left highlighted on return.
void SearchResultViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row >= rowCount(m_currentSearchTypew))
        return;
    NavigationController* navigation = navigationController();
    switch (m_currentSearchTypew) {
    case News:
        Router::open(Route::newsDetail(m_newsAry.at(row).newsInfoID), navigation);
        break;
    case StarTrails:
        Router::open(Route::trailDetail(m_starTrailAry.at(row).starTrailInfoID, true), navigation);
        break;
    default:
        Router::open(Route::activityDetail(m_activityAry.at(row).actInfoID), navigation);
        break;
    }
}
