/*
 * Drives the chat screen. viewDidLoad builds a ChatView, makes this controller the table's data
 * source and delegate and the toolbar's delegate, then loads the feedback or the private history
 * according to m_msgType. Both loads end in loadArrived, which puts the history in front of
 * m_chatArr. A successful send appends a local copy through addNewMsg. When the keyboard rises,
 * the toolbar calls changeViewFrameWithOrigin; when it hides, the notification observer calls
 * keyboardWillHide. Both move the chat view and the bar. Each message is one table section holding
 * one row, under a header that shows its date.
 */
#include "mine/chat/FeedbackViewController.h"

#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "mine/chat/ChatCell.h"
#include "mine/chat/ChatDateView.h"
#include "mine/chat/ChatToolbar.h"
#include "mine/chat/ChatView.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/WallClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

// These identifiers must match the registerClass calls in viewDidLoad for dequeueing to return the
// right classes.
const QString kCellIdentifier = u"ChatCellID"_s;
const QString kDateIdentifier = u"ChatDateViewID"_s;
constexpr QColor kPageBackground{ 245, 245, 245 };

} // namespace

FeedbackViewController::FeedbackViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"FeedbackViewController"_s);
}

// The table and the toolbar outlive nothing here, but they are detached first so they cannot call
// back into a controller being destroyed. m_chatView is a QPointer, so it is null if the view is
// already gone.
FeedbackViewController::~FeedbackViewController()
{
    MyTools::dismissHUDShownFor(this);
    if (m_chatView) {
        m_chatView->chatTabView()->setDataSource(nullptr);
        m_chatView->chatTabView()->setDelegate(nullptr);
        m_chatView->chatToolbar()->setDelegate(nullptr);
    }
}

void FeedbackViewController::viewDidLoad()
{
    view()->setBackgroundColor(kPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    // The feedback chat with the operators, or a private chat titled with the other side's name.
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(m_msgType != 0 ? u"吐槽"_s : m_nickName));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    // m_chatView keeps the view only weakly; every later handler checks it before use.
    auto* chat = new ChatView(view());
    m_chatView = chat;
    chat->chatToolbar()->setDelegate(this);
    TableView* table = chat->chatTabView();
    table->setDataSource(this);
    table->setDelegate(this);
    auto* footer = new View(QRectF(0, 0, Screen::width(), 10));
    footer->setBackgroundColor(kPageBackground);
    table->setTableFooterView(footer);
    table->registerClass<ChatCell>(kCellIdentifier);
    table->registerClass<ChatDateView>(kDateIdentifier);
    chat->chatToolbar()->placeholderLab()->setText(m_msgType == 0 ? u"想对TA说什么~"_s : u"请描述你的问题"_s);
    // Only the hide side is observed here. The show side reaches this controller through the
    // toolbar's delegate call.
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillHide, [this](const Notification& notification) { keyboardWillHide(notification.userInfo); });

    if (m_msgType != 0)
        feedBackRequestData();
    else
        privateMessageRequestData();
}

void FeedbackViewController::feedBackRequestData()
{
    MyTools::showHUDInView(view(), this);
    // Both loaders use the same "load" slot of m_requests. On a reply, the HUD goes away in
    // loadArrived. On a failure, it goes away through the first failure callback, and an HttpError
    // also shows a "加载失败" text HUD.
    const RequestTicket ticket = m_requests.renew(u"load"_s);
    ticket.keep(NetworkManager::getRequestQueryIdeaListWithSe(LoginInfo::sharedInstance().session(), u"1000"_s, u"0"_s,
        ticket.guard([this](const ApiReply& reply) { loadArrived(reply); }),
        ticket.guardFailure(
            [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), u"加载失败"_s); }),
        NetworkManager::listOf<FeedbackModel>()));
}

void FeedbackViewController::privateMessageRequestData()
{
    MyTools::showHUDInView(view(), this);
    const RequestTicket ticket = m_requests.renew(u"load"_s);
    // A null sender is passed as an empty text rather than a null one.
    const QString sender = m_sender.isNull() ? u""_s : m_sender;
    ticket.keep(NetworkManager::getRequestQueryMyPrivateMessageDetailWithSe(LoginInfo::sharedInstance().session(), u"0"_s, u"1000"_s, sender, u"3"_s,
        ticket.guard([this](const ApiReply& reply) { loadArrived(reply); }),
        ticket.guardFailure(
            [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), u"加载失败"_s); }),
        NetworkManager::listOf<FeedbackModel>()));
}

void FeedbackViewController::loadArrived(const ApiReply& reply)
{
    MyTools::dismissHUDShownFor(this);
    // The HUD is dismissed before this check, so a failed reply, a reply without a list, or a view
    // already gone all still end the spinner.
    if (!reply.isSuccess() || !reply.list() || !m_chatView)
        return;
    QList<FeedbackModel> loaded = reply.records<FeedbackModel>();
    // A private exchange comes newest first; the chat reads from the oldest.
    if (m_msgType == 0)
        std::reverse(loaded.begin(), loaded.end());
    // What was sent before the history came is newer than all of it: it stays below.
    m_chatArr = loaded + m_chatArr;
    m_chatView->chatTabView()->reloadData();
    scrollToLastMessage();
}

// Scrolls only when the content is taller than the bar's top; content that fits is left in place.
// For example, a content height of 800 with the bar's top at 500 gives an animated offset of 800 -
// 500 - 12 = 288.
void FeedbackViewController::scrollToLastMessage()
{
    TableView* table = m_chatView->chatTabView();
    const double contentHeight = table->contentSize().height();
    const double barTop = m_chatView->chatToolbar()->top();
    if (contentHeight > barTop)
        table->setContentOffset(QPointF(0, contentHeight - barTop - 12), true);
}

// Chooses how to make room for the keyboard from the content height. Example: view 600, bar 49,
// keyboard 250, so keyboardPlusTextViewHeight is 299 and y is 301. Content of 600 or more (at
// least 551) lifts the whole view to -250. Content of 350 falls in the middle case. Content of 200
// only moves the bar to 301.
void FeedbackViewController::changeViewFrameWithOrigin(const QPointF& origin, double keyboardPlusTextViewHeight, double duration)
{
    if (!m_chatView)
        return;
    ChatView* chat = m_chatView;
    ChatToolbar* bar = chat->chatToolbar();
    const double contentHeight = chat->chatTabView()->contentSize().height();
    const double viewHeight = chat->frameHeight();
    const double barHeight = bar->frameHeight();
    const double y = origin.y();
    if (contentHeight >= viewHeight - barHeight) {
        // The messages fill the space: everything rises by the keyboard's height.
        Animation::animate(duration, [chat, barHeight, keyboardPlusTextViewHeight] { chat->setTop(barHeight - keyboardPlusTextViewHeight); });
    } else if (contentHeight > y) {
        // The last messages would hide behind the raised bar: rise just enough, the bar under them.
        Animation::animate(duration, [chat, y, contentHeight] { chat->setTop(y - contentHeight); });
        // The bar is placed inside the lifted view so that it lands just above the keyboard. In
        // the example, content 350 moves the view to -49 and sets the bar to 600 - 299 + 49 = 350,
        // which is 350 - 49 = 301 on screen.
        bar->setTop(viewHeight - keyboardPlusTextViewHeight + (contentHeight - y));
    } else {
        // The messages fit above the raised bar, so only the bar moves, and the view stays at 0.
        bar->setTop(y);
    }
}

void FeedbackViewController::keyboardWillHide(const QVariantMap& userInfo)
{
    if (!m_chatView)
        return;
    ChatView* chat = m_chatView;
    // A missing duration converts to 0, so the reset then happens at once.
    const double duration = userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    // Undoes any of the three placements from changeViewFrameWithOrigin: the view goes back to 0,
    // and the bar goes back to the bottom at its current height.
    Animation::animate(duration, [chat] {
        chat->setTop(0);
        chat->chatToolbar()->setTop(chat->frameHeight() - chat->chatToolbar()->frameHeight());
    });
}

void FeedbackViewController::sendMessageClick()
{
    if (!m_chatView)
        return;
    // The text is captured at tap time and sent to addNewMsg unchanged. This lets
    // afterSendMessageSuccess keep whatever was typed while the request was out.
    const QString content = m_chatView->chatToolbar()->chatTextView()->text();
    const QString se = LoginInfo::sharedInstance().session();
    // Every value must be set: an unknown recipient or name goes as an empty text.
    const QString userId = m_sender.isNull() ? u""_s : m_sender;
    const QString nickName = LoginInfo::sharedInstance().nickName().isNull() ? u""_s : LoginInfo::sharedInstance().nickName();
    // A non-zero type posts a feedback idea with only the session and text. Type 0 sends a private
    // message to m_sender under the user's own nickname. A failure shows a "发送失败" text HUD, and
    // the input keeps its text.
    const bool feedback = m_msgType != 0;
    m_sends.send(
        u"send"_s,
        feedback ? NetworkManager::getRequestUserInsertIdeaWithSe(se, content)
                 : NetworkManager::getRequestUserSendMessageWithUserId(userId, se, content, nickName),
        [this, content](const ApiReply& reply) {
            if (reply.isSuccess())
                addNewMsg(content);
        },
        RequestFailure::reporting([this](const HttpError&) { MyTools::showTextHUDInView(view(), u"发送失败"_s); }));
}

// Builds the sent message locally instead of reloading the history. isUserIdea "1" marks it as the
// user's own, and the date uses getCurrentDate's format for the current type. The toolbar is reset
// only after the table has reloaded and scrolled.
void FeedbackViewController::addNewMsg(const QString& content)
{
    const LoginInfo& session = LoginInfo::sharedInstance();
    FeedbackModel message;
    message.content = content;
    message.isUserIdea = u"1"_s;
    message.createDate = getCurrentDate();
    message.headImgUrl = session.headImgUrl();
    message.sender = session.userID();
    m_chatArr.append(message);
    m_chatView->chatTabView()->reloadData();
    scrollToLastMessage();
    m_chatView->chatToolbar()->afterSendMessageSuccess(content);
}

QString FeedbackViewController::getCurrentDate() const
{
    // The calendar year and the 24-hour clock: a week-based year would put the last days of
    // December into the next year, and a 12-hour clock without a mark is ambiguous.
    return WallClock::nowLocal().toString(m_msgType == 0 ? u"MM-dd"_s : u"yyyy-MM-dd HH:mm"_s);
}

void FeedbackViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Each message is its own section, so the date header sits above every message.
int FeedbackViewController::numberOfSectionsInTableView(TableView*) { return int(m_chatArr.size()); }

int FeedbackViewController::numberOfRowsInSection(TableView*, int) { return 1; }

TableViewCell* FeedbackViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<ChatCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // A section past the end of m_chatArr returns the dequeued cell unfilled.
    if (cell && indexPath.section < m_chatArr.size())
        cell->refreshDataWithModel(m_chatArr.at(indexPath.section), m_msgType);
    return cell;
}

double FeedbackViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The row's height follows the message text and the chat type, and is 0 for a section with no
    // message.
    return indexPath.section < m_chatArr.size() ? ChatCell::getChatCellHeight(m_chatArr.at(indexPath.section).content, m_msgType) : 0;
}

double FeedbackViewController::heightForHeaderInSection(TableView*, int) { return ChatDateView::kHeight; }

QWidget* FeedbackViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    auto* header = static_cast<ChatDateView*>(tableView->dequeueReusableHeaderFooterViewWithIdentifier(kDateIdentifier));
    // The header shows the message's createDate exactly as sent or as formatted by getCurrentDate.
    if (header && section < m_chatArr.size())
        header->dateLab()->setText(m_chatArr.at(section).createDate);
    return header;
}

// As the offset goes from 0 to the header's height, the top inset follows it negatively. For
// example, an offset of 12 gives an inset of -12. Past the header's height, the inset stays at
// minus that height. A negative offset, from pulling down, leaves the inset alone.
void FeedbackViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    // The date headers scroll away with their messages instead of sticking at the top.
    const double offset = scrollView->contentOffset().y();
    const double header = ChatDateView::kHeight;
    QMarginsF inset = scrollView->contentInset();
    if (offset >= 0 && offset <= header)
        inset.setTop(-offset);
    else if (offset >= header)
        inset.setTop(-header);
    else
        return;
    scrollView->setContentInset(inset);
}
