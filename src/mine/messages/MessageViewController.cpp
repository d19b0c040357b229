/*
 * Runs the message centre as three tables side by side in a horizontally paged scroll view:
 * notices, conversations and comments. Each is indexed by the Page enum and by the parallel
 * kIdentifiers, kNotices and kSlots arrays. viewDidLoad builds the title buttons and the tables,
 * then sends all three requests. Each list has its own request slot in m_requests and its own data
 * list. Notices and comments also keep a start row; a pull-up advances it by kPageSize, and a
 * failed or empty reply rolls it back. Every arrival ends in endRefreshing, and the data source
 * methods tell the tables apart with pageOf.
 */
#include "mine/messages/MessageViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/chrome/MRRefreshHeader.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "mine/messages/MyCommentCell.h"
#include "mine/messages/MyMessageCell.h"
#include "mine/messages/NotificationCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each array is indexed by Page: the cell identifier, the empty-list text, and the request slot
// name, which also prefixes the table's object name.
const QString kIdentifiers[3] = { u"notificationTableViewCell"_s, u"messageTableViewCell"_s, u"commonTableViewCell"_s };
const QString kNotices[3] = { u"暂无通知"_s, u"暂无私信"_s, u"暂无评论"_s };
const QString kSlots[3] = { u"notifications"_s, u"conversations"_s, u"comments"_s };
const QString kFailure = u"获取数据失败"_s;
constexpr QColor kPageBackground{ 245, 245, 245 };
// Title buttons are kTitleWidth wide with kTitleGap between them. kMarkerStep is their pitch, 34 +
// 35 = 69, and kMarkerStart is the first button's left edge, 77 - 34 - 35 = 8. So page p puts the
// underline at 8 + 69p: 8, 77 or 146.
constexpr double kTitleWidth = 34;
constexpr double kTitleGap = 35;
constexpr double kMarkerStep = 69;
constexpr double kMarkerStart = 8;

// A union field that was missing ("(null)"), JSON null ("<null>") or empty names nothing to open.
bool names(const QString& field) { return !field.isEmpty() && field != "(null)"_L1 && field != "<null>"_L1; }

} // namespace

MessageViewController::MessageViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"MessageViewController"_s);
}

// The tables and the container drop this object as data source and delegate, so none calls back
// into it once it is gone. QPointer skips views already destroyed.
MessageViewController::~MessageViewController()
{
    MyTools::dismissHUDShownFor(this);
    for (const QPointer<TableView>& table : m_tables) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    if (m_bgScrolView)
        m_bgScrolView->setDelegate(nullptr);
}

void MessageViewController::viewDidLoad()
{
    view()->setBackgroundColor(kPageBackground);
    loadNavigationBar();
    buildLists();
    // All three lists load at once, each in its own request slot, so one list's reply never
    // supersedes another's.
    notification_requestData();
    message_requestData();
    comment_requestData();
}

void MessageViewController::viewWillDisappear(bool)
{
    // The navigation bar is left shown, without animation, for whichever screen comes next.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void MessageViewController::loadNavigationBar()
{
    auto* titleView = new View(QRectF(0, 0, 188, 44));
    titleView->setObjectName(u"messageTitleView"_s);
    titleView->setBackgroundColor(Qt::transparent);
    // In the 188-wide title view, middle is 77, the centre button's left edge. top is 13.5, which
    // centres the 17-high buttons in the 44-high view.
    const double middle = (188 - kTitleWidth) / 2;
    const double top = (44 - 17) / 2.0;
    // Tags run up from kFirstTitleTag by page, and headBtnClick turns them back into a page index.
    m_titleButtons = {
        createHeaderBtn(QRectF(middle - kTitleWidth - kTitleGap, top, kTitleWidth, 17), u"通知"_s, kFirstTitleTag, titleView),
        createHeaderBtn(QRectF(middle, top, kTitleWidth, 17), u"私信"_s, kFirstTitleTag + 1, titleView),
        createHeaderBtn(QRectF(middle + kTitleWidth + kTitleGap, top, kTitleWidth, 17), u"评论"_s, kFirstTitleTag + 2, titleView),
    };
    // The underline starts under the first button, 2 high at y 42, along the bottom of the title
    // view.
    m_underLine = new Label(QRectF(m_titleButtons.first()->left(), 42, kTitleWidth, 2), titleView);
    m_underLine->setObjectName(u"underLine"_s);
    m_underLine->setBackgroundColor(Palette::kMessageMarker);
    navigationItem()->setTitleView(titleView);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    })));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

Button* MessageViewController::createHeaderBtn(const QRectF& frame, const QString& title, int tag, View* parent)
{
    auto* button = new Button(frame, parent);
    button->setObjectName(u"titleButton%1"_s.arg(tag));
    button->setTitle(title);
    button->setTitleFontSize(17);
    button->setTitleColor(Qt::black);
    button->setTag(tag);
    button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { headBtnClick(tapped); }));
    return button;
}

void MessageViewController::buildLists()
{
    const double w = Screen::width();
    const double h = Screen::height() - NavigationController::barHeight;
    auto* container = new ScrollView(QRectF(0, 0, w, h), view());
    // m_bgScrolView must be set before makeTable runs, because every table is placed in its
    // content view.
    m_bgScrolView = container;
    container->setObjectName(u"bgScrolView"_s);
    // The content is three screen widths wide with paging on, so each page shows exactly one
    // table.
    container->setContentSize(QSizeF(3 * w, h));
    container->setPagingEnabled(true);
    container->setBounces(false);
    container->setShowsHorizontalScrollIndicator(false);
    container->setShowsVerticalScrollIndicator(false);
    container->setDirectionalLockEnabled(true);
    container->setDelegate(this);
    for (int page = 0; page < 3; ++page)
        m_tables[page] = makeTable(page);
}

TableView* MessageViewController::makeTable(int page)
{
    const double w = Screen::width();
    // The application frame is the screen below the status bar.
    const double height = Screen::height() - NavigationController::statusBarHeight - 44;
    // Table p sits p screen widths across, matching the container's paging.
    auto* table = new TableView(QRectF(page * w, 0, w, height), TableView::Style::Plain, m_bgScrolView->contentView());
    table->setObjectName(QString(kSlots[page]) + u"TabView"_s);
    table->setBackgroundColor(Palette::kMessageListBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // cellForRowAtIndexPath casts the dequeued cell to the class registered here, so the two must
    // stay in step.
    if (page == Notifications)
        table->registerClass<NotificationCell>(kIdentifiers[page]);
    else if (page == Conversations)
        table->registerClass<MyMessageCell>(kIdentifiers[page]);
    else
        table->registerClass<MyCommentCell>(kIdentifiers[page]);
    table->setDataSource(this);
    table->setDelegate(this);
    const std::function<void()> pullDown[3] = { [this] { notificationPullDown(); }, [this] { messagePullDown(); }, [this] { commentPullDown(); } };
    // Conversations have no start row. Their pull-up fetches the whole list again, as a pull-down
    // does, but without clearing it first.
    const std::function<void()> pullUp[3] = { [this] { notificationPullUp(); }, [this] { message_requestData(); }, [this] { commentPullUp(); } };
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, pullDown[page])));
    auto* footer = new RefreshFooter(guardedCallback(this, pullUp[page]));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);
    return table;
}

// ---- Switching pages -----------------------------------------------------------------------

void MessageViewController::headBtnClick(Button* button)
{
    // The tag minus kFirstTitleTag gives the page: tag 2227 scrolls one screen width, to the
    // conversations. The underline goes straight to the tapped button's left edge.
    moveUnderLineTo(button->left());
    if (m_bgScrolView)
        m_bgScrolView->setContentOffset(QPointF((button->tag() - kFirstTitleTag) * Screen::width(), 0), true);
}

void MessageViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // Only the container moves the underline; any other scroll view reporting here is ignored.
    if (scrollView != m_bgScrolView)
        return;
    // The offset is rounded to the nearest page. An offset of 2 widths gives 2 × 69 + 8 = 146, the
    // third button's left edge.
    moveUnderLineTo(std::round(scrollView->contentOffset().x() / Screen::width()) * kMarkerStep + kMarkerStart);
}

void MessageViewController::moveUnderLineTo(double x)
{
    Label* marker = m_underLine;
    Animation::animate(0.25, [marker, x] { marker->setLeft(x); });
}

// ---- Notices ---------------------------------------------------------------------------------

void MessageViewController::notificationPullDown()
{
    m_notiData.clear();
    m_tables[Notifications]->reloadData();
    m_notiStartRow = 0;
    notification_requestData();
}

void MessageViewController::notificationPullUp()
{
    // The row moves forward before the request; a failure or an empty reply moves it back.
    m_notiStartRow += kPageSize;
    notification_requestData();
}

void MessageViewController::notification_requestData()
{
    MyTools::showHUDInView(view(), this);
    // startRow is captured so that a reply or a failure rolls back from the page it asked for,
    // even if m_notiStartRow has changed since.
    const int startRow = m_notiStartRow;
    // One page at a time: a pull-down supersedes the page in flight, whose late reply is dropped.
    const RequestTicket ticket = m_requests.renew(kSlots[Notifications]);
    ticket.keep(NetworkManager::getRequestQueryUserNotificationWithSe(LoginInfo::sharedInstance().session(), QString::number(startRow),
        QString::number(kPageSize), ticket.guard([this, startRow](const ApiReply& reply) { notificationsArrived(reply, startRow); }),
        ticket.guardFailure(
            [this, startRow] {
                // A failed request undoes its pull-up: 60 goes back to 30, while 0 stays 0.
                m_notiStartRow = startRow == 0 ? 0 : startRow - kPageSize;
                endRefreshing(Notifications);
            },
            [](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), kFailure); }),
        NetworkManager::listOf<NotificationModel>()));
}

void MessageViewController::notificationsArrived(const ApiReply& reply, int startRow)
{
    // Only a successful reply with a non-empty list counts as a page; a refusal and an empty
    // success both take the branch below.
    const std::optional<QJsonArray> page = reply.isSuccess() ? reply.nonEmptyList() : std::nullopt;
    if (!page) {
        // A refusal shows the server's message. An empty success shows the no-data notice only
        // when nothing is held, so an empty later page leaves the held rows as they are.
        if (!reply.isSuccess())
            MyTools::showTextHUDInView(view(), reply.message());
        else if (m_notiData.isEmpty())
            noDataNoticeWithType(Notifications);
        // The page brought nothing: the next pull-up asks for the same rows again.
        m_notiStartRow = qMax(0, startRow - (startRow == 0 ? 0 : kPageSize));
        endRefreshing(Notifications);
        return;
    }
    m_notiData.append(reply.records<NotificationModel>());
    // Rows have arrived, so any no-data notice goes.
    removeNotice(Notifications);
    m_tables[Notifications]->reloadData();
    // Fewer than kPageSize rows marks the last page. 12 rows stop the footer with no more data; 30
    // leave it ready.
    endRefreshing(Notifications, page->size() < kPageSize);
}

// ---- Conversations ---------------------------------------------------------------------------

void MessageViewController::messagePullDown()
{
    // Clearing and reloading first empties the table at once, before the new list arrives.
    m_messageData.clear();
    m_tables[Conversations]->reloadData();
    message_requestData();
}

void MessageViewController::message_requestData()
{
    MyTools::showHUDInView(view(), this);
    const RequestTicket ticket = m_requests.renew(kSlots[Conversations]);
    ticket.keep(NetworkManager::getRequestQueryMyPrivateMessageWithSe(LoginInfo::sharedInstance().session(),
        ticket.guard([this](const ApiReply& reply) { conversationsArrived(reply); }),
        ticket.guardFailure([this] { endRefreshing(Conversations); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), kFailure); }),
        NetworkManager::listOf<MyMessageModel>()));
}

void MessageViewController::conversationsArrived(const ApiReply& reply)
{
    // A refusal keeps the current conversations and only stops the refresh controls.
    if (!reply.isSuccess()) {
        endRefreshing(Conversations);
        return;
    }
    // Every reply brings the whole list: it replaces what was shown.
    m_messageData.clear();
    const std::optional<QJsonArray> partners = reply.nonEmptyList();
    if (partners) {
        m_messageData = reply.records<MyMessageModel>();
        removeNotice(Conversations);
    } else {
        noDataNoticeWithType(Conversations);
    }
    m_tables[Conversations]->reloadData();
    // Only a non-empty short list marks the end; an empty one leaves the footer as a normal
    // refresh.
    endRefreshing(Conversations, partners && partners->size() < kPageSize);
}

// ---- Comments --------------------------------------------------------------------------------

void MessageViewController::commentPullDown()
{
    m_commentData.clear();
    m_tables[Comments]->reloadData();
    m_commentStartRow = 0;
    comment_requestData();
}

void MessageViewController::commentPullUp()
{
    // As with notices, the offset moves first, and a failure or empty reply moves it back by
    // kPageSize.
    m_commentStartRow += kPageSize;
    comment_requestData();
}

void MessageViewController::comment_requestData()
{
    MyTools::showHUDInView(view(), this);
    const int startRow = m_commentStartRow;
    const RequestTicket ticket = m_requests.renew(kSlots[Comments]);
    ticket.keep(NetworkManager::getRequestQueryUserCommentListWithSe(LoginInfo::sharedInstance().session(), QString::number(kPageSize),
        QString::number(startRow), ticket.guard([this, startRow](const ApiReply& reply) { commentsArrived(reply, startRow); }),
        ticket.guardFailure(
            [this, startRow] {
                m_commentStartRow = startRow == 0 ? 0 : startRow - kPageSize;
                endRefreshing(Comments);
            },
            [this](const HttpError&) { MyTools::showTextHUDInView(view(), kFailure); }),
        NetworkManager::listOf<MyCommentModel>()));
}

void MessageViewController::commentsArrived(const ApiReply& reply, int startRow)
{
    const std::optional<QJsonArray> page = reply.isSuccess() ? reply.nonEmptyList() : std::nullopt;
    if (!page) {
        // Unlike notices, a refusal puts up no message here. Only an empty success with nothing
        // held shows the notice.
        if (reply.isSuccess() && m_commentData.isEmpty())
            noDataNoticeWithType(Comments);
        m_commentStartRow = startRow == 0 ? 0 : startRow - kPageSize;
        endRefreshing(Comments);
        return;
    }
    m_commentData.append(reply.records<MyCommentModel>());
    removeNotice(Comments);
    m_tables[Comments]->reloadData();
    endRefreshing(Comments, page->size() < kPageSize);
}

// ---- Shared ----------------------------------------------------------------------------------

void MessageViewController::endRefreshing(int page, bool noMoreData)
{
    // One spinner for the three first requests: the first reply takes it away.
    MyTools::dismissHUDShownFor(this);
    // The QPointer is null once the table is gone, so a reply arriving after that changes nothing.
    TableView* table = m_tables[page];
    if (!table)
        return;
    table->refreshHeader()->endRefreshing();
    if (noMoreData)
        table->refreshFooter()->endRefreshingWithNoMoreData();
    else
        table->refreshFooter()->endRefreshing();
}

void MessageViewController::noDataNoticeWithType(int type)
{
    TableView* table = m_tables[type];
    // There is at most one notice per page, so a second empty reply keeps the one already shown.
    if (!table || m_notices[type])
        return;
    // The notice is a child of the table, 10 down from its top and as wide as the table.
    auto* notice = new Label(QRectF(0, 10, table->frameWidth(), 19), table);
    notice->setObjectName(u"noDataNotice"_s);
    notice->setFontSize(15);
    notice->setTextColor(Qt::gray);
    notice->setTextAlignment(Qt::AlignCenter);
    notice->setBackgroundColor(Qt::transparent);
    notice->setText(kNotices[type]);
    notice->show();
    m_notices[type] = notice;
}

void MessageViewController::removeNotice(int page)
{
    if (m_notices[page])
        m_notices[page]->deleteLater();
    // Clearing the slot lets a later empty reply put up a new notice.
    m_notices[page] = nullptr;
}

// Maps a table to its Page by identity. Any other table gives -1, and the data source methods then
// return zero rows, zero height or no cell.
int MessageViewController::pageOf(TableView* tableView) const
{
    for (int page = 0; page < 3; ++page) {
        if (m_tables[page] == tableView)
            return page;
    }
    return -1;
}

int MessageViewController::numberOfRowsInSection(TableView* tableView, int)
{
    switch (pageOf(tableView)) {
    case Notifications:
        return int(m_notiData.size());
    case Conversations:
        return int(m_messageData.size());
    case Comments:
        return int(m_commentData.size());
    }
    return 0;
}

TableViewCell* MessageViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const int page = pageOf(tableView);
    if (page < 0)
        return nullptr;
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kIdentifiers[page], indexPath);
    const int row = indexPath.row;
    // Each row is checked against its own list; a row past the end gets the dequeued cell back
    // unfilled.
    if (page == Notifications && row < m_notiData.size()) {
        static_cast<NotificationCell*>(cell)->refreshDataWithModel(m_notiData.at(row));
    } else if (page == Conversations && row < m_messageData.size()) {
        auto* conversation = static_cast<MyMessageCell*>(cell);
        conversation->refreshDataWithModel(m_messageData.at(row));
        // Cells are reused, so the separator is set either way on every call. With five
        // conversations, only row 4 hides it.
        conversation->separateLine()->setHidden(row == m_messageData.size() - 1);
    } else if (page == Comments && row < m_commentData.size()) {
        static_cast<MyCommentCell*>(cell)->reloadDataWithModel(m_commentData.at(row));
    }
    return cell;
}

double MessageViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    switch (pageOf(tableView)) {
    case Notifications:
        return NotificationCell::kRowHeight;
    case Conversations:
        return MyMessageCell::kRowHeight;
    case Comments:
        // Comment rows take their height from their content; a row outside the list gets zero
        // height.
        return indexPath.row < m_commentData.size() ? MyCommentCell::heightForRow(m_commentData.at(indexPath.row)) : 0;
    }
    return 0;
}

void MessageViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Unlike the star trail list, the row is deselected at once.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    switch (pageOf(tableView)) {
    case Notifications:
        if (row < m_notiData.size())
            openUnion(m_notiData.at(row).unionType, m_notiData.at(row).unionId);
        break;
    case Conversations:
        if (row < m_messageData.size()) {
            const MyMessageModel& partner = m_messageData.at(row);
            // A conversation opens the feedback route with the partner's sender id and nickname.
            Router::open(Route::feedback(0, partner.sender, partner.nickName), navigationController());
        }
        break;
    case Comments:
        if (row < m_commentData.size())
            openUnion(m_commentData.at(row).unionType, m_commentData.at(row).unionId);
        break;
    }
}

void MessageViewController::openUnion(const QString& unionType, const QString& unionId)
{
    // Both fields must name something, or the tap does nothing.
    if (!names(unionType) || !names(unionId))
        return;
    // The type text is read as an integer: 0 opens an activity, 1 a trail and 2 a news item. Any
    // other value is ignored.
    switch (JsonText::integerFromText(unionType)) {
    case 0:
        Router::open(Route::activityDetail(unionId), navigationController());
        break;
    case 1:
        Router::open(Route::trailDetail(unionId), navigationController());
        break;
    case 2:
        Router::open(Route::newsDetail(unionId), navigationController());
        break;
    default:
        break;
    }
}
