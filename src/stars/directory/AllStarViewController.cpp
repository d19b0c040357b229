#include "stars/directory/AllStarViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/cells/StarCell.h"
#include "stars/directory/IndexCell.h"

#include <QLabel>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace {

// The slot of the star list request: only the latest one is answered on screen.
const QString kListRequest = QStringLiteral("list");
constexpr int kAreaCodes[] = { 0, 1, 2, 5, 3, 4 };
// A list of records this long is freed on a pool thread: a directory at the reply's size limit
// holds a hundred thousand records of seven texts each, a frame or more to give back.
constexpr qsizetype kFreedElsewhereRows = 10000;

qsizetype rowsOf(const AllStarViewController::Groups& groups)
{
    qsizetype rows = 0;
    for (const QList<StarModel>& group : groups)
        rows += group.size();
    return rows;
}

// Lets go of the groups, a long list on a pool thread. (Records shared with a region's copy stay
// with it: the pool thread gives back only what nobody else holds.)
void letGoOf(AllStarViewController::Groups groups)
{
    if (rowsOf(groups) < kFreedElsewhereRows)
        return;
    QThreadPool::globalInstance()->start([groups = std::move(groups)]() mutable { groups.clear(); });
}

} // namespace

struct AllStarViewController::HandBack
{
    std::mutex mutex;
    AllStarViewController* screen = nullptr;
};

int AllStarViewController::areaCodeForTab(int tab) { return tab >= 0 && tab < 6 ? kAreaCodes[tab] : 0; }

AllStarViewController::AllStarViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AllStarViewController"));
    // A zero timer fires once the events already waiting, the paint of the first rows among them,
    // have been handled.
    m_readRest.setSingleShot(true);
    m_readRest.setInterval(0);
    connect(&m_readRest, &QTimer::timeout, this, [this] { makeRemainingStarsElsewhere(); });
    m_handBack = std::make_shared<HandBack>();
    m_handBack->screen = this;
}

AllStarViewController::~AllStarViewController()
{
    {
        const std::lock_guard lock(m_handBack->mutex);
        m_handBack->screen = nullptr;
    }
    MyTools::dismissHUDShownFor(this);
    // The tables may outlive the screen by a moment while the view goes: they must not ask it for
    // rows any more.
    if (m_starView) {
        for (TableView* table : { m_starView->starTabView(), m_starView->indexTabView() }) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
        m_starView->setDelegate(nullptr);
        m_starView->searchTF()->setDelegate(nullptr);
    }
}

void AllStarViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("星星")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    m_starView = new AllStarView;
    m_starView->setDelegate(this);
    TableView* stars = m_starView->starTabView();
    stars->setDataSource(this);
    stars->setDelegate(this);
    stars->registerClass<StarCell>(QLatin1String(kStarCellID));
    TableView* letters = m_starView->indexTabView();
    letters->setDataSource(this);
    letters->setDelegate(this);
    letters->registerClass<IndexCell>(QLatin1String(kIndexCellID));
    m_starView->searchTF()->setDelegate(this);
    view()->addSubview(m_starView);

    auto* footer = new RefreshFooter(guardedCallback(this, [this] { loadMoreStars(); }));
    footer->setAutomaticallyHidden(true);
    stars->setRefreshFooter(footer);

    m_pageSize = kPageStep;
    requestData();
}

void AllStarViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QString AllStarViewController::searchText() const { return m_starView ? m_starView->searchTF()->text() : QString(); }

// ---- Requests -----------------------------------------------------------------------------------

void AllStarViewController::requestData() { requestPage(m_pageSize > 0 ? m_pageSize : kPageStep); }

void AllStarViewController::requestPage(int pageSize)
{
    MyTools::showHUDInView(view(), this);
    const QString area = m_index == 0 ? QString() : QString::number(m_index);
    const QString keyword = m_keyword;
    // The session token is handed over and not sent: the server cannot tell whom it answers.
    const RequestTicket list = m_requests.renew(kListRequest);
    // The reader reads the body where it arrives, off the UI thread; a body it leaves is decoded by
    // the client there, and its list (if any) made into the stars there too. The stars are filed
    // there as well: the UI thread is handed them filed, and an envelope without its list.
    auto stars = std::make_shared<StarListReader>();
    auto filing = std::make_shared<std::optional<Filing>>();
    NetworkManager::EnvelopeReader reader{ [stars, filing](const QByteArray& body) {
                                              std::optional<QJsonObject> envelope = stars->read(body);
                                              if (envelope && ApiReply::fromEnvelope(*envelope).list())
                                                  *filing = fileStars(*stars);
                                              return envelope;
                                          },
        [stars, filing](QJsonObject& envelope) {
            if (const std::optional<QJsonArray> decoded = ApiReply::fromEnvelope(envelope).list()) {
                *stars = StarListReader::fromElements(*decoded);
                *filing = fileStars(*stars);
                envelope.insert(QStringLiteral("datastr"), QJsonArray());
            }
        } };
    list.keep(NetworkManager::getRequestAllStarWithSe(LoginInfo::sharedInstance().session(), QStringLiteral("0"), QString::number(pageSize), keyword,
        area, std::move(reader),
        list.guard([this, keyword, pageSize, stars, filing](const ApiReply& reply) {
            // Only a list taken makes its size the page size: after a refusal or a failure the
            // next pull-up asks for the same rows again.
            if (reply.list())
                m_pageSize = pageSize;
            starListDidArrive(reply, stars, keyword, std::exchange(*filing, std::nullopt));
        }),
        list.guardFailure([this] { starListLoadEnded(); },
            [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), QStringLiteral("加载失败")); })));
}

void AllStarViewController::loadMoreStars()
{
    // The whole region again with a larger page; the rows shown stay until the reply replaces them.
    requestPage(int(heldRows()) + kPageStep);
}

qsizetype AllStarViewController::heldRows() const
{
    qsizetype rows = 0;
    for (const QList<StarModel>& group : m_dataArr)
        rows += group.size();
    return rows;
}

void AllStarViewController::starListDidArrive(
    const ApiReply& reply, std::shared_ptr<const StarListReader> stars, const QString& sentKeyword, std::optional<Filing> filing)
{
    const std::optional<QJsonArray> list = reply.list();
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        endFooterRefreshing();
    } else if (list && stars) {
        letUnreadStarsGo();
        // The list's stars were read where the reply was: the envelope's list stands there empty.
        const qsizetype rows = stars->size();
        makeGroupWithStars(std::move(stars), std::move(filing));
        // Only an unfiltered list is kept, and only the region's first one: later loads leave it.
        // A search result is never kept, even when the field was cleared while it was on its way.
        // The copy is taken once every record is read.
        if (sentKeyword.isEmpty() && searchText().isEmpty() && m_copies.value(m_index).groups.isEmpty())
            m_unread.keptForRegion = m_index;
        m_readRest.start();
        if (m_starView)
            m_starView->starTabView()->reloadData();
        placeFooterForRows(rows);
        changeIndexTableViewFrame();
    } else {
        endFooterRefreshing();
    }
    MyTools::dismissHUDShownFor(this);
}

void AllStarViewController::starListLoadEnded()
{
    MyTools::dismissHUDShownFor(this);
    endFooterRefreshing();
}

void AllStarViewController::endFooterRefreshing()
{
    // The footer stays where it was, ready for another pull-up.
    RefreshFooter* footer = m_starView ? m_starView->starTabView()->refreshFooter() : nullptr;
    if (footer && footer->isRefreshing())
        footer->endRefreshing();
}

void AllStarViewController::placeFooterForRows(qsizetype rows)
{
    RefreshFooter* footer = m_starView ? m_starView->starTabView()->refreshFooter() : nullptr;
    if (!footer)
        return;
    // A page shorter than the first page size ends the paging, whatever the page asked for.
    if (rows < kPageStep)
        footer->endRefreshingWithNoMoreData();
    else
        footer->endRefreshing();
}

// ---- Groups and region copies -------------------------------------------------------------------

AllStarViewController::Filing AllStarViewController::fileStars(const StarListReader& stars)
{
    // The headings are small numbers in the order shown, so filing is counting: one pass counts
    // the stars of each heading, one puts each star in its group, in the server's order.
    std::array<qsizetype, StarListReader::kHeadingCount> counts{};
    for (qsizetype i = 0; i < stars.size(); ++i)
        ++counts[stars.headingAt(i)];
    // Plain text order would put elements without a heading first, then "#", the letters and
    // "已关注": the followed stars go to the front, and "#" to the end unless it is not first.
    QList<quint8> order{ StarListReader::kFollowed };
    if (counts[StarListReader::kNoRecord] > 0)
        order << StarListReader::kNoRecord << StarListReader::kNoLetter;
    for (quint8 letter = StarListReader::kLetterA; letter <= StarListReader::kLetterZ; ++letter)
        order << letter;
    if (counts[StarListReader::kNoRecord] == 0)
        order << StarListReader::kNoLetter;

    std::array<qsizetype, StarListReader::kHeadingCount> sectionOf{};
    Filing filing;
    for (const quint8 heading : std::as_const(order)) {
        if (counts[heading] == 0)
            continue;
        sectionOf[heading] = filing.titles.size();
        filing.titles << StarListReader::headingTitle(heading);
        // Every row gets an empty record until it is made.
        filing.blanks.append(QList<StarModel>(counts[heading]));
        filing.elementOfRow.append(QList<qsizetype>());
        filing.elementOfRow.last().reserve(counts[heading]);
    }
    for (qsizetype i = 0; i < stars.size(); ++i)
        filing.elementOfRow[sectionOf[stars.headingAt(i)]].append(i);
    return filing;
}

void AllStarViewController::makeGroupWithStars(std::shared_ptr<const StarListReader> stars, std::optional<Filing> filing)
{
    if (!filing)
        filing = fileStars(*stars);
    letGoOf(std::exchange(m_dataArr, std::move(filing->blanks)));
    m_unread = UnreadStars{ std::move(stars), std::move(filing->elementOfRow), {}, -1 };
    m_unread.filed = m_unread.elementOfRow;
    m_titleArr = std::move(filing->titles);
}

const StarModel& AllStarViewController::starAt(int section, int row)
{
    // Groups taken back from a region's copy share its records: only an unread row is written to,
    // and those belong to a list not yet copied.
    if (section < m_unread.elementOfRow.size() && row < m_unread.elementOfRow.at(section).size()) {
        qsizetype& element = m_unread.elementOfRow[section][row];
        if (element >= 0) {
            m_dataArr[section][row] = m_unread.stars->recordAt(element);
            element = -1;
        }
    }
    return m_dataArr.at(section).at(row);
}

void AllStarViewController::readRemainingStars()
{
    m_readRest.stop();
    for (int section = 0; section < m_unread.elementOfRow.size(); ++section)
        for (int row = 0; row < m_unread.elementOfRow.at(section).size(); ++row)
            starAt(section, row);
    if (m_unread.keptForRegion >= 0)
        m_copies.insert(m_unread.keptForRegion, RegionCopy{ m_dataArr, m_titleArr });
    m_unread = UnreadStars();
}

void AllStarViewController::makeRemainingStarsElsewhere()
{
    if (!m_unread.stars)
        return;
    // The list's stars are only read from here on, and the rows as filed never change: the pool
    // thread shares both with the UI thread, which goes on making the rows it is asked for.
    QThreadPool::globalInstance()->start([handBack = m_handBack, stars = m_unread.stars, filed = m_unread.filed]() mutable {
        Groups groups;
        groups.reserve(filed.size());
        for (const QList<qsizetype>& rows : std::as_const(filed)) {
            QList<StarModel> group;
            group.reserve(rows.size());
            for (const qsizetype element : rows)
                group.append(stars->recordAt(element));
            groups.append(std::move(group));
        }
        const std::lock_guard lock(handBack->mutex);
        if (AllStarViewController* screen = handBack->screen)
            QMetaObject::invokeMethod(
                screen, [screen, token = stars.get(), groups = std::move(groups)]() mutable { screen->remainingStarsMade(token, std::move(groups)); },
                Qt::QueuedConnection);
    });
}

void AllStarViewController::remainingStarsMade(const StarListReader* stars, Groups groups)
{
    // A list replaced, or read whole on the UI thread meanwhile, takes nothing.
    if (!m_unread.stars || m_unread.stars.get() != stars)
        return letGoOf(std::move(groups));
    // The rows already made are the same records.
    letGoOf(std::exchange(m_dataArr, std::move(groups)));
    if (m_unread.keptForRegion >= 0)
        m_copies.insert(m_unread.keptForRegion, RegionCopy{ m_dataArr, m_titleArr });
    m_readRest.stop();
    // The list read (its body, its fields, its rows as filed) goes with it, off the UI thread too.
    QThreadPool::globalInstance()->start([unread = std::exchange(m_unread, UnreadStars())]() mutable { unread = UnreadStars(); });
}

void AllStarViewController::letUnreadStarsGo()
{
    // A list still to become its region's copy is read whole first; any other is dropped unread.
    if (m_unread.keptForRegion >= 0)
        readRemainingStars();
    m_readRest.stop();
    m_unread = UnreadStars();
}

const AllStarViewController::Groups& AllStarViewController::dataArr()
{
    readRemainingStars();
    return m_dataArr;
}

AllStarViewController::Groups AllStarViewController::regionGroups(int areaCode)
{
    readRemainingStars();
    return m_copies.value(areaCode).groups;
}

QStringList AllStarViewController::regionTitles(int areaCode)
{
    readRemainingStars();
    return m_copies.value(areaCode).titles;
}

bool AllStarViewController::getOldArrayWithArray(Groups* groups, QStringList* titles) const
{
    const RegionCopy copy = m_copies.value(m_index);
    if (copy.groups.isEmpty() || !searchText().isEmpty())
        return false;
    *groups = copy.groups;
    *titles = copy.titles;
    return true;
}

// ---- Tabs and search ----------------------------------------------------------------------------

void AllStarViewController::itemBtnClick(int index)
{
    // The reply on its way belongs to the region left: it is dropped, and the spinner it would have
    // hidden goes with it.
    if (m_requests.isRunning(kListRequest))
        MyTools::dismissHUDShownFor(this);
    m_requests.cancel(kListRequest);
    letUnreadStarsGo();
    m_keyword = searchText();
    m_index = areaCodeForTab(index);
    m_dataArr.clear();
    m_titleArr.clear();
    if (getOldArrayWithArray(&m_dataArr, &m_titleArr)) {
        reloadBothTables();
        placeFooterForRows(heldRows());
        changeIndexTableViewFrame();
        return;
    }
    // Nothing of the region left is shown while the new one loads.
    reloadBothTables();
    requestData();
}

bool AllStarViewController::textFieldShouldReturn(TextField* textField)
{
    m_keyword = textField->text();
    requestData();
    textField->resignFirstResponder();
    return true;
}

void AllStarViewController::textFieldDidEndEditing(TextField* textField)
{
    if (!textField->text().isEmpty())
        return;
    m_keyword = QString();
    requestData();
}

// ---- Tables -------------------------------------------------------------------------------------

void AllStarViewController::reloadBothTables()
{
    if (!m_starView)
        return;
    m_starView->starTabView()->reloadData();
    m_starView->indexTabView()->reloadData();
}

void AllStarViewController::changeIndexTableViewFrame()
{
    if (!m_starView)
        return;
    TableView* stars = m_starView->starTabView();
    stars->setContentOffset(stars->minimumContentOffset());
    TableView* letters = m_starView->indexTabView();
    letters->setHeight(IndexCell::kSide * m_titleArr.size());
    letters->setCenter(QPointF(Screen::width() - 17.5, Screen::height() / 2));
    letters->reloadData();
}

void AllStarViewController::scrollToSection(int section)
{
    if (!m_starView || section < 0 || section >= m_dataArr.size())
        return;
    TableView* stars = m_starView->starTabView();
    // The header's top goes to the top even past the end of the list.
    stars->setContentOffset(QPointF(0, stars->rectForHeaderInSection(section).top()), true);
}

void AllStarViewController::openStar(const IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dataArr.size())
        return;
    if (indexPath.row < 0 || indexPath.row >= m_dataArr.at(indexPath.section).size())
        return;
    const StarModel& star = starAt(indexPath.section, indexPath.row);
    Router::open(Route::starItinerary(star.starInfoID, star.starName, star.headImgURL), navigationController());
}

int AllStarViewController::numberOfSectionsInTableView(TableView* tableView)
{
    if (m_starView && tableView == m_starView->indexTabView())
        return 1;
    return int(m_dataArr.size());
}

int AllStarViewController::numberOfRowsInSection(TableView* tableView, int section)
{
    if (m_starView && tableView == m_starView->indexTabView())
        return int(m_titleArr.size());
    return section >= 0 && section < m_dataArr.size() ? int(m_dataArr.at(section).size()) : 0;
}

TableViewCell* AllStarViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_starView && tableView == m_starView->indexTabView()) {
        auto* cell = static_cast<IndexCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(kIndexCellID), indexPath));
        if (cell && indexPath.row >= 0 && indexPath.row < m_titleArr.size())
            cell->indexLab()->setText(m_titleArr.at(indexPath.row).left(1));
        return cell;
    }
    auto* cell = static_cast<StarCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(kStarCellID), indexPath));
    if (cell && indexPath.section >= 0 && indexPath.section < m_dataArr.size() && indexPath.row >= 0
        && indexPath.row < m_dataArr.at(indexPath.section).size())
        cell->setCellValueFromModel(starAt(indexPath.section, indexPath.row));
    return cell;
}

QString AllStarViewController::titleForHeaderInSection(TableView* tableView, int section)
{
    if (m_starView && tableView == m_starView->indexTabView())
        return QString();
    return section >= 0 && section < m_titleArr.size() ? m_titleArr.at(section) : QString();
}

void AllStarViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_starView && tableView == m_starView->indexTabView()) {
        tableView->deselectRowAtIndexPath(indexPath, false);
        scrollToSection(indexPath.row);
        return;
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    openStar(indexPath);
}
