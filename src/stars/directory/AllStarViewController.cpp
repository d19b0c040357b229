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

#include <algorithm>
#include <array>

namespace {

// The slot of the star list request: only the latest one is answered on screen.
const QString kListRequest = QStringLiteral("list");
constexpr int kAreaCodes[] = { 0, 1, 2, 5, 3, 4 };

} // namespace

int AllStarViewController::areaCodeForTab(int tab) { return tab >= 0 && tab < 6 ? kAreaCodes[tab] : 0; }

AllStarViewController::AllStarViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AllStarViewController"));
    // A zero timer fires once the events already waiting, the paint of the first rows among them,
    // have been handled.
    m_readRest.setSingleShot(true);
    m_readRest.setInterval(0);
    connect(&m_readRest, &QTimer::timeout, this, [this] { readRemainingStars(); });
}

AllStarViewController::~AllStarViewController()
{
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
    // The reader reads the body as it arrives; a body it leaves is decoded by the client, and its
    // list (if any) taken from there.
    auto stars = std::make_shared<StarListReader>();
    list.keep(NetworkManager::getRequestAllStarWithSe(LoginInfo::sharedInstance().session(), QStringLiteral("0"), QString::number(pageSize), keyword,
        area, [stars](const QByteArray& body) { return stars->read(body); },
        list.guard([this, keyword, pageSize, stars](const ApiReply& reply) {
            // Only a list taken makes its size the page size: after a refusal or a failure the
            // next pull-up asks for the same rows again.
            if (reply.list())
                m_pageSize = pageSize;
            starListDidArrive(reply, stars, keyword);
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

void AllStarViewController::starListDidArrive(const ApiReply& reply, std::shared_ptr<const StarListReader> stars, const QString& sentKeyword)
{
    const std::optional<QJsonArray> list = reply.list();
    if (!reply.isSuccess()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        endFooterRefreshing();
    } else if (list) {
        letUnreadStarsGo();
        // The reader leaves an empty list in the envelope it read: a list with elements comes from a
        // body the reader left and the client decoded whole.
        if (!list->isEmpty() || !stars)
            stars = std::make_shared<const StarListReader>(StarListReader::fromElements(*list));
        const qsizetype rows = stars->size();
        makeGroupWithStars(std::move(stars));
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

void AllStarViewController::makeGroupWithStars(std::shared_ptr<const StarListReader> stars)
{
    // The headings are small numbers in the order shown, so filing is counting: one pass counts
    // the stars of each heading, one puts each star in its group, in the server's order.
    std::array<qsizetype, StarListReader::kHeadingCount> counts{};
    for (qsizetype i = 0; i < stars->size(); ++i)
        ++counts[stars->headingAt(i)];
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
    QStringList titles;
    // Every row gets an empty record until it is made.
    m_dataArr.clear();
    m_unread = UnreadStars{ stars, {}, -1 };
    for (const quint8 heading : std::as_const(order)) {
        if (counts[heading] == 0)
            continue;
        sectionOf[heading] = titles.size();
        titles << StarListReader::headingTitle(heading);
        m_dataArr.append(QList<StarModel>(counts[heading]));
        m_unread.elementOfRow.append(QList<qsizetype>());
        m_unread.elementOfRow.last().reserve(counts[heading]);
    }
    for (qsizetype i = 0; i < stars->size(); ++i)
        m_unread.elementOfRow[sectionOf[stars->headingAt(i)]].append(i);
    m_titleArr = titles;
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
