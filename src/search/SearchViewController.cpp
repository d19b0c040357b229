/*
 * Runs the search page: a cloud of hot keywords, a short list of hot star trails and the search
 * history kept by DBManager, with this controller as data source and delegate of all three views.
 * Each hot list has its own request slot in m_requests and an answered flag. A reply or an HTTP
 * error sets the flag, but a cancel does not, which lets viewWillAppear ask again for a list whose
 * request was dropped on leaving. A chip, a history row and the bar's return key all search
 * through searchDataByKeyWord, which stores the normalized keyword and opens the results.
 */
#include "search/SearchViewController.h"

#include "content/trails/cells/StarTrailCell.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "search/bar/CustomSearchBar.h"
#include "search/history/DBManager.h"
#include "search/history/SearchKeyWord.h"
#include "search/page/HotKeyWordCollectionViewCell.h"
#include "search/page/SearchRecordCell.h"
#include "search/page/SearchRecordView.h"

namespace {
const QColor kPageBackground(243, 243, 243);
// Every chip has this height; only its width follows the text.
constexpr double kChipHeight = 34;
} // namespace

SearchViewController::SearchViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("SearchViewController"));
}

// Removes the keyboard observers added in viewDidLoad, and any spinner left behind.
SearchViewController::~SearchViewController()
{
    NotificationCenter::defaultCenter()->removeObserver(this);
    MyTools::dismissHUDShownFor(this);
}

// Builds the bar, the three lists and the keyboard mask, then asks for both hot lists.
// updateEmptyTexts runs first so neither empty text shows before its answer.
void SearchViewController::viewDidLoad()
{
    view()->setBackgroundColor(kPageBackground);

    m_searchBar = new CustomSearchBar;
    m_searchBar->setDelegate(this);
    navigationItem()->setTitleView(m_searchBar);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& n) { keyboardWillShow(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification& n) { keyboardWillHide(n); });

    const double w = Screen::width();
    // The record view fills the height left by the top bar and the tab bar.
    const double barsHeight = NavigationController::barHeight + TabBarController::tabBarHeight;
    m_searchRecordView = new SearchRecordView(QRectF(0, 0, w, Screen::height() - barsHeight), view());
    CollectionView* cloud = m_searchRecordView->hotKeyWordCollectionView();
    cloud->setDataSource(this);
    cloud->setDelegate(this);
    cloud->registerClass<HotKeyWordCollectionViewCell>(QString::fromLatin1(HotKeyWordCollectionViewCell::kReuseIdentifier));
    TableView* hotTrails = m_searchRecordView->hotStarTrailTabView();
    hotTrails->setDataSource(this);
    hotTrails->setDelegate(this);
    hotTrails->registerClass<StarTrailCell>(QStringLiteral("StarTrailCellID"));
    TableView* history = m_searchRecordView->searchRecordTabView();
    history->setDataSource(this);
    history->setDelegate(this);
    history->registerClass<SearchRecordCell>(QString::fromLatin1(SearchRecordCell::kReuseIdentifier));

    m_maskBtn = new Button(QRectF(0, 0, w, Screen::height() - NavigationController::barHeight), view());
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);
    m_maskBtn->setHidden(true);
    m_maskBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { maskBtnClick(); }));

    updateEmptyTexts();
    getHotKeyWordData();
    getHotSearchStarTrailData();
}

void SearchViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Lists whose requests went with an earlier departure are asked for again.
    if (!m_hotKeyWordsAnswered && !m_requests.isRunning(hotKeyWordsSlot()))
        getHotKeyWordData();
    if (!m_hotStarTrailsAnswered && !m_requests.isRunning(hotStarTrailsSlot()))
        getHotSearchStarTrailData();
    // History is read again on each appearance, so keywords stored by a search made from here show
    // on return.
    reloadHistory();
}

void SearchViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Page-view timing starts here and ends in viewDidDisappear under the same pageName().
    UsageAnalytics::shared()->beginLogPageView(pageName());
}

void SearchViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    UsageAnalytics::shared()->endLogPageView(pageName());
    // Both hot-list requests are cancelled; their flags stay unset, so viewWillAppear asks again.
    m_requests.cancel(hotKeyWordsSlot());
    m_requests.cancel(hotStarTrailsSlot());
    MyTools::dismissHUDShownFor(this);
}

// Asks for the first 20 hot keywords, with a spinner on this view. An HTTP error marks the list
// answered, so its empty text can show, and reports the failure.
void SearchViewController::getHotKeyWordData()
{
    MyTools::showHUDInView(view(), this);
    const RequestTicket ticket = m_requests.renew(hotKeyWordsSlot());
    ticket.keep(NetworkManager::getRequestForHotKeywordListWithPage(QStringLiteral("0"), QStringLiteral("20"),
        ticket.guard([this](const ApiReply& reply) { hotKeyWordsArrived(reply); }),
        // An expired or cancelled load ends its spinner only: the list is asked again at the next
        // appearance, and its empty text stays as it was.
        ticket.guardFailure([this] { MyTools::dismissHUDShownFor(this); },
            [this](const HttpError&) {
                m_hotKeyWordsAnswered = true;
                hotListFailed();
            }),
        NetworkManager::listOf<HotKeyWordModel>()));
}

// Any reply counts as an answer. Only a non-empty list replaces the keywords, so an empty reply
// keeps what was shown, and updateEmptyTexts then decides from the count.
void SearchViewController::hotKeyWordsArrived(const ApiReply& reply)
{
    m_hotKeyWordsAnswered = true;
    if (const std::optional<QJsonArray> keyWords = reply.nonEmptyList()) {
        m_hotKeyWordAry = reply.records<HotKeyWordModel>();
        if (m_searchRecordView)
            m_searchRecordView->hotKeyWordCollectionView()->reloadData();
    }
    updateEmptyTexts();
    MyTools::dismissHUDShownFor(this);
}

// Asks for two hot star trails, page 0, without a spinner.
void SearchViewController::getHotSearchStarTrailData()
{
    const RequestTicket ticket = m_requests.renew(hotStarTrailsSlot());
    ticket.keep(NetworkManager::getRequestForHotSearchSatrTrailWithPage(QStringLiteral("0"), QStringLiteral("2"),
        ticket.guard([this](const ApiReply& reply) { hotStarTrailsArrived(reply); }),
        // No spinner of its own: an expired or cancelled load has nothing to end.
        ticket.guardFailure({},
            [this](const HttpError&) {
                m_hotStarTrailsAnswered = true;
                hotListFailed();
            }),
        NetworkManager::listOf<StarTrailModel>()));
}

// As with the keywords: any reply marks the list answered, but only a non-empty list replaces the
// rows.
void SearchViewController::hotStarTrailsArrived(const ApiReply& reply)
{
    m_hotStarTrailsAnswered = true;
    if (const std::optional<QJsonArray> trails = reply.nonEmptyList()) {
        m_hotStarTrailAry = reply.records<StarTrailModel>();
        if (m_searchRecordView)
            m_searchRecordView->hotStarTrailTabView()->reloadData();
    }
    updateEmptyTexts();
}

// Shared by both hot lists' HTTP errors; each caller has already set its own flag.
void SearchViewController::hotListFailed()
{
    updateEmptyTexts();
    MyTools::showTextHUDInView(view(), failureText());
}

// E.g. keywords answered with 0 rows leave hidden false, so the empty view shows. Keywords not yet
// answered stay hidden whatever their count.
void SearchViewController::updateEmptyTexts()
{
    if (!m_searchRecordView)
        return;
    // A list says it is empty only once it has had its answer: before that it is still loading.
    m_searchRecordView->hotKeyWordEmptyView()->setHidden(!m_hotKeyWordsAnswered || !m_hotKeyWordAry.isEmpty());
    m_searchRecordView->hotStarTrailEmptyView()->setHidden(!m_hotStarTrailsAnswered || !m_hotStarTrailAry.isEmpty());
}

// An empty or failed query gives no rows and no clear row. Otherwise clearRowText() is appended as
// the last row, e.g. 3 stored keywords give 4 rows. cellForRowAtIndexPath marks that row, and
// didSelectRowAtIndexPath clears the history through it.
void SearchViewController::reloadHistory()
{
    m_searchRecordAry = DBManager::querySearchHistoryTableByDesc().value_or(QStringList());
    if (!m_searchRecordAry.isEmpty())
        m_searchRecordAry.append(clearRowText());
    if (m_searchRecordView)
        m_searchRecordView->searchRecordTabView()->reloadData();
}

// Returns false, storing and opening nothing, when the keyword normalizes to nothing. Otherwise it
// stores the normalized keyword and opens its results on this stack.
bool SearchViewController::searchDataByKeyWord(const QString& keyWord)
{
    const std::optional<QString> normalized = SearchKeyWord::normalized(keyWord);
    if (!normalized)
        return false;
    DBManager::insertKeyWordToSearchHistoryTable(*normalized);
    Router::open(Route::searchResults(*normalized, 1), navigationController());
    return true;
}

// Editing may always begin.
std::optional<bool> SearchViewController::customSearchBarShouldBeginEditing(CustomSearchBar*) { return true; }

// The return key's answer is whether a search was started.
std::optional<bool> SearchViewController::customSearchBarShouldReturn(CustomSearchBar* searchBar)
{
    return searchDataByKeyWord(searchBar->searchTF()->text());
}

void SearchViewController::maskBtnClick()
{
    if (m_searchBar)
        m_searchBar->searchTF()->resignFirstResponder();
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

void SearchViewController::keyboardWillShow(const Notification&)
{
    // Raising the mask puts it over the lists while the keyboard is up; a tap on it calls
    // maskBtnClick.
    if (m_maskBtn) {
        m_maskBtn->setHidden(false);
        m_maskBtn->raise();
    }
}

void SearchViewController::keyboardWillHide(const Notification&)
{
    if (m_maskBtn)
        m_maskBtn->setHidden(true);
}

// ---- The chip cloud ----------------------------------------------------------------------------

QSizeF SearchViewController::chipSize(const QString& keyName)
{
    // The text is measured in a box one chip high and nearly a screen wide, and 5 points are added
    // to the width. E.g. a keyword measuring 60 wide gives a 65 by 34 chip.
    const QSizeF measured = TextMetrics::sizeInBox(keyName, HotKeyWordCollectionViewCell::kFontSize, QSizeF(Screen::width() - 25, kChipHeight));
    return QSizeF(measured.width() + 5, kChipHeight);
}

int SearchViewController::numberOfItemsInSection(CollectionView*, int) { return int(m_hotKeyWordAry.size()); }

CollectionViewCell* SearchViewController::cellForItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<HotKeyWordCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QString::fromLatin1(HotKeyWordCollectionViewCell::kReuseIdentifier), indexPath));
    // A cell past the held keywords is returned unfilled.
    if (cell && indexPath.item() < m_hotKeyWordAry.size())
        cell->setValueForCell(m_hotKeyWordAry.at(indexPath.item()));
    return cell;
}

QSizeF SearchViewController::sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout*, const IndexPath& indexPath)
{
    // An index past the keywords is sized as an empty string.
    return chipSize(indexPath.item() < m_hotKeyWordAry.size() ? m_hotKeyWordAry.at(indexPath.item()).keyName : QString());
}

void SearchViewController::didSelectItemAtIndexPath(CollectionView* collectionView, const IndexPath& indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    // A chip searches for its keyword as if it had been typed.
    if (indexPath.item() < m_hotKeyWordAry.size())
        searchDataByKeyWord(m_hotKeyWordAry.at(indexPath.item()).keyName);
}

// ---- The hot-trail and history lists -------------------------------------------------------------

int SearchViewController::numberOfRowsInSection(TableView* tableView, int)
{
    // Two tables share these methods. The hot-trail table is recognised by identity, and any other
    // table is treated as the history.
    if (m_searchRecordView && tableView == m_searchRecordView->hotStarTrailTabView())
        return int(m_hotStarTrailAry.size());
    return int(m_searchRecordAry.size());
}

TableViewCell* SearchViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_searchRecordView && tableView == m_searchRecordView->hotStarTrailTabView()) {
        auto* cell = static_cast<StarTrailCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("StarTrailCellID"), indexPath));
        if (cell && indexPath.row < m_hotStarTrailAry.size())
            cell->setValueForCell(m_hotStarTrailAry.at(indexPath.row));
        return cell;
    }
    auto* cell = static_cast<SearchRecordCell*>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(SearchRecordCell::kReuseIdentifier), indexPath));
    if (cell && indexPath.row < m_searchRecordAry.size()) {
        cell->setValueForCell(m_searchRecordAry.at(indexPath.row));
        // The last row is the clear row appended by reloadHistory.
        cell->setClearRow(indexPath.row == m_searchRecordAry.size() - 1);
    }
    return cell;
}

double SearchViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    return m_searchRecordView && tableView == m_searchRecordView->hotStarTrailTabView() ? StarTrailCell::kRowHeight : SearchRecordCell::kRowHeight;
}

double SearchViewController::heightForHeaderInSection(TableView*, int) { return SearchRecordView::kHeaderHeight; }

QWidget* SearchViewController::viewForHeaderInSection(TableView* tableView, int)
{
    const bool hotTrails = m_searchRecordView && tableView == m_searchRecordView->hotStarTrailTabView();
    // The header title follows the table: one for hot trails, the other for history.
    return SearchRecordView::sectionHeader(tableView->frameWidth(), hotTrails ? QStringLiteral("热搜星踪") : QStringLiteral("历史搜索"));
}

// A hot trail opens its detail. The history's last row deletes all stored history and empties the
// table at once, and any other history row searches its keyword.
void SearchViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_searchRecordView && tableView == m_searchRecordView->hotStarTrailTabView()) {
        if (indexPath.row < m_hotStarTrailAry.size())
            Router::open(Route::trailDetail(m_hotStarTrailAry.at(indexPath.row).starTrailInfoID), navigationController());
        return;
    }
    if (indexPath.row >= m_searchRecordAry.size())
        return;
    if (indexPath.row == m_searchRecordAry.size() - 1) {
        DBManager::deleteAllSearchHistory();
        m_searchRecordAry.clear();
        tableView->reloadData();
        return;
    }
    searchDataByKeyWord(m_searchRecordAry.at(indexPath.row));
}
