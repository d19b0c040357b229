/*
 * Runs the comment section of a trail detail screen and is parented to that screen. It is the
 * comment table's data source and delegate, pages comments by row offset, publishes comments or
 * answers, and opens a commenter's page. Requests go through m_requests and reach this object only
 * through its guards. Each list reply carries the offset and list generation it was sent with.
 * m_replyModel, set by selecting another user's comment, turns the next publish into an answer
 * until the keyboard hides.
 */
#include "trails/detail/TraceDetailComments.h"

#include "core/chrome/MRRefreshHeader.h"
#include "core/comments/CommentCell.h"
#include "core/comments/CommentHeaderView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/comments/NoCommentCell.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/records/ContentKind.h"
#include "core/session/LoginInfo.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "trails/detail/TraceDetailView.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

// The toast shown when a list or publish request fails at the transport level.
const QString kNetworkFailure = QStringLiteral("网络不太稳定哟~");
// The kind code sent with every list and publish request, and written into locally built comments.
const QString kCommentKind = ContentKind::starTrail().code();

} // namespace

TraceDetailComments::TraceDetailComments(ViewController* screen, TraceDetailView* view, const QString& starTrailID)
    : QObject(screen)
    , m_screen(screen)
    , m_view(view)
    , m_starTrailID(starTrailID)
{
    setUpTable();
    // Paired with removeObserver in the destructor; the handler filters for this view's keyboard.
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillHide, [this](const Notification& notification) { keyboardWillHide(notification); });
}

TraceDetailComments::~TraceDetailComments()
{
    // Unregisters first, so no keyboard notification reaches an object that is being destroyed.
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The table may outlive the list by a moment while the screen goes: it must not ask for rows.
    if (m_view) {
        m_view->commentTabView()->setDataSource(nullptr);
        m_view->commentTabView()->setDelegate(nullptr);
    }
}

void TraceDetailComments::setUpTable()
{
    TableView* table = m_view->commentTabView();
    // All three reusable classes are registered before this object becomes data source, because
    // every dequeue below relies on them.
    table->registerClass<CommentHeaderView>(QLatin1String(CommentHeaderView::kReuseIdentifier));
    table->registerClass<CommentCell>(QLatin1String(CommentCell::kReuseIdentifier));
    table->registerClass<NoCommentCell>(QLatin1String(NoCommentCell::kReuseIdentifier));
    table->setDataSource(this);
    table->setDelegate(this);
    // Pull-down reloads the comments only, not the trail.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // Pull-down restarts at offset 0; the reply then clears the list before appending.
        m_page = 0;
        getCommentList();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // Pull-up asks from the number of comments held. For example, with 20 held, the next page
        // starts at row 20.
        m_page = m_commentAry.size();
        getCommentList();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);

    EditBoxView* box = m_view->editBoxView();
    // Send publishes the text; the toolbar's comment button only scrolls to the comments.
    box->sendBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { publishComment(); }));
    m_view->editToolbar()->commentBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { commentBtnClick(); }));
}

QString TraceDetailComments::sessionUserID() const { return LoginInfo::sharedInstance().userID(); }

// Null once the screen is gone, and callers then skip their toast.
QWidget* TraceDetailComments::toastView() const { return m_screen ? m_screen->view() : nullptr; }

// ---- The list -----------------------------------------------------------------------------------

void TraceDetailComments::reloadFromFirstPage()
{
    // The same reset as pull-down, for the screen to call.
    m_page = 0;
    getCommentList();
}

void TraceDetailComments::getCommentList()
{
    // Offset and generation are captured at send time, so the reply is judged against the list as
    // it stood when asked.
    const qsizetype page = m_page;
    const quint64 generation = m_listGeneration;
    m_requests.keep(NetworkManager::getRequestForCommentListWithPage(QString::number(page), QString::number(kPageSize), m_starTrailID, kCommentKind,
        m_requests.guard([this, page, generation](const ApiReply& reply) { commentListDidArrive(reply, page, generation); }),
        m_requests.guardFailure([this](const HttpError&) {
            // A failed request still ends the refreshing and reloads the table with the rows held.
            commentReloadDataEnd();
            if (QWidget* view = toastView())
                MyTools::showTextHUDInView(view, kNetworkFailure);
        })));
}

void TraceDetailComments::commentListDidArrive(const ApiReply& reply, qsizetype page, quint64 generation)
{
    // Rows asked for a list that has since been replaced would land among rows they do not
    // belong to (or clear newer ones): only the refreshing ends.
    const bool current = generation == m_listGeneration;
    // Example: a pull-up sent at generation 3 and then a pull-down also at generation 3. If the
    // pull-down lands first, it clears the list and moves the generation to 4, so the late pull-up
    // no longer matches and appends nothing.
    if (const std::optional<QJsonArray> rows = reply.nonEmptyList(); rows && current) {
        if (page == 0) {
            m_commentAry.clear();
            // Bumping the generation on each first page voids any page still in flight for the old
            // list.
            ++m_listGeneration;
        }
        m_commentAry.append(ApiReply::recordsOf<CommentModel>(*rows));
    } else if (!reply.isSessionExpired() && reply.code() != 0) {
        if (QWidget* view = toastView())
            MyTools::showTextHUDInView(view, reply.message());
    }
    // Reached on every outcome, so the refresh controls never stay spinning.
    commentReloadDataEnd();
}

void TraceDetailComments::commentReloadDataEnd()
{
    if (m_view) {
        TableView* table = m_view->commentTabView();
        if (RefreshHeader* header = table->refreshHeader())
            header->endRefreshing();
        if (RefreshFooter* footer = table->refreshFooter()) {
            // Paging ends only while no comment is held at all; a short page does not end it.
            if (m_commentAry.isEmpty())
                footer->endRefreshingWithNoMoreData();
            else
                footer->endRefreshing();
        }
        // Reloads even when nothing changed, which is what turns an empty list into the single
        // NoCommentCell row.
        table->reloadData();
    }
    // The HUD is dismissed whether or not the view still exists.
    MyTools::dismissHUD();
}

// ---- Publishing ---------------------------------------------------------------------------------

void TraceDetailComments::publishComment()
{
    if (!m_view)
        return;
    // The progress HUD goes on the main window and is dismissed in both the success and failure
    // callbacks.
    MyTools::showHUDInView(MyTools::getMainWindow());
    const QString text = m_view->editBoxView()->textView()->text();
    // The answer goes to the replied comment's author, not to the comment.
    const QString answerID = m_replyModel ? m_replyModel->userID : QStringLiteral("");
    // Example: answering "nick" with "hi" sends 回复<font color='#00377F'>@nick:</font>hi; a plain
    // comment sends the text unchanged with an empty answer id.
    const QString content = m_replyModel ? QStringLiteral("回复<font color='#00377F'>@%1:</font>%2").arg(m_replyModel->nickName, text) : text;
    m_requests.keep(NetworkManager::getRequestForPublishCommentWithContent(content, LoginInfo::sharedInstance().session(), kCommentKind,
        m_starTrailID, answerID, m_requests.guard([this, content](const ApiReply& reply) { publishDidSucceed(reply, content); }),
        m_requests.guardFailure([this](const HttpError&) {
            MyTools::dismissHUD();
            if (QWidget* view = toastView())
                MyTools::showTextHUDInView(view, kNetworkFailure);
        })));
}

void TraceDetailComments::publishDidSucceed(const ApiReply& reply, const QString& content)
{
    MyTools::dismissHUD();
    // On an expired session, only the HUD is removed; the text and the reply target stay.
    if (reply.isSessionExpired())
        return;
    if (reply.code() != 0) {
        // The text and the reply target stay for another try.
        if (QWidget* view = toastView())
            MyTools::showTextHUDInView(view, reply.message());
        return;
    }
    const LoginInfo& login = LoginInfo::sharedInstance();
    // The new comment is built locally from the reply's userQueId, the logged-in user's details
    // and the current time, with an empty actId, so it shows without refetching.
    const QJsonObject published{ { QStringLiteral("userQueId"), JsonText::asSent(reply.data().toObject(), QStringLiteral("userQueId")) },
        { QStringLiteral("userId"), login.userID() }, { QStringLiteral("actId"), QStringLiteral("") }, { QStringLiteral("content"), content },
        { QStringLiteral("type"), kCommentKind }, { QStringLiteral("createDate"), MyTools::dateFormat(QDateTime::currentDateTime()) },
        { QStringLiteral("nickName"), login.nickName() }, { QStringLiteral("headImg"), login.headImgUrl() } };
    // Prepended at the top without touching m_listGeneration, so a page already in flight still
    // lands.
    m_commentAry.prepend(CommentModel::instanceFromDict(published));
    if (!m_view)
        return;
    m_view->commentTabView()->reloadData();
    // Closing the keyboard resets the input (keyboardWillHide).
    m_view->editBoxView()->textView()->resignFirstResponder();
}

void TraceDetailComments::keyboardWillHide(const Notification& notification)
{
    // Ignores notifications without an object, and those from keyboards of other windows.
    if (!m_view || !notification.object || notification.object != Keyboard::existingForWindow(m_view->window()))
        return;
    // The reply target, placeholder and text are all cleared, so the next publish is a plain
    // comment; updateForText then fits the box to the empty text.
    m_replyModel.reset();
    EditBoxView* box = m_view->editBoxView();
    box->placeholderLab()->setText(QString());
    box->textView()->setText(QString());
    box->updateForText();
}

// ---- Scrolling and the commenter's page ---------------------------------------------------------

void TraceDetailComments::commentBtnClick()
{
    if (!m_view)
        return;
    TableView* table = m_view->commentTabView();
    const double headHeight = m_view->headView()->frameHeight();
    const double tableHeight = table->frameHeight();
    // The whole head fits: the comments are in view already.
    if (headHeight <= tableHeight)
        return;
    const double contentHeight = table->contentSize().height();
    // Scrolls so the comments begin at the top, or as far as the content allows. Example: head
    // 600, table 500. With content 1200, the offset is 600; with content 900, the room below the
    // head (300) is under 500, so the offset is 900 − 500 = 400.
    const double offset = contentHeight - headHeight >= tableHeight ? headHeight : contentHeight - tableHeight;
    table->setContentOffset(QPointF(0, offset), true);
}

void TraceDetailComments::headBtnClick(int tag)
{
    // The tag set in cellForRowAtIndexPath minus the base gives back the row.
    const int row = tag - CommentCell::kHeadButtonTagBase;
    if (!m_screen || row < 0 || row >= m_commentAry.size())
        return;
    const CommentModel& comment = m_commentAry.at(row);
    // One's own comment opens the Mine page; anyone else's opens their friend page.
    const Route route = comment.userID == sessionUserID() ? Route::to(Destination::Mine) : Route::friendPage(comment.userID);
    Router::open(route, m_screen->navigationController());
}

// ---- The comment table --------------------------------------------------------------------------

int TraceDetailComments::numberOfRowsInSection(TableView*, int) { return m_commentAry.isEmpty() ? 1 : int(m_commentAry.size()); }

TableViewCell* TraceDetailComments::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // An empty list has exactly one row, the NoCommentCell placeholder.
    if (m_commentAry.isEmpty())
        return tableView->dequeueReusableCellWithIdentifier(QLatin1String(NoCommentCell::kReuseIdentifier), indexPath);
    auto* cell = static_cast<CommentCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(CommentCell::kReuseIdentifier), indexPath));
    if (!cell || indexPath.row < 0 || indexPath.row >= m_commentAry.size())
        return cell;
    cell->setValueForCell(m_commentAry.at(indexPath.row));
    Button* head = cell->headBtn();
    head->setTag(indexPath.row + CommentCell::kHeadButtonTagBase);
    // Reused cells still hold their previous row's action; clearing it stops taps from firing for
    // old rows as well.
    head->removeAllActions();
    head->onTouchUpInside(guardedCallback(this, [this](Button* button) { headBtnClick(button->tag()); }));
    return cell;
}

double TraceDetailComments::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The placeholder row, and any row out of range, takes NoCommentCell's height.
    if (m_commentAry.isEmpty() || indexPath.row < 0 || indexPath.row >= m_commentAry.size())
        return NoCommentCell::kRowHeight;
    return CommentCell::getCellHeight(m_commentAry.at(indexPath.row));
}

double TraceDetailComments::heightForHeaderInSection(TableView*, int) { return CommentHeaderView::kHeight; }

QWidget* TraceDetailComments::viewForHeaderInSection(TableView* tableView, int)
{
    auto* header = static_cast<CommentHeaderView*>(
        tableView->dequeueReusableHeaderFooterViewWithIdentifier(QLatin1String(CommentHeaderView::kReuseIdentifier)));
    // The title is set on each dequeue, because a reused header may come back without it.
    if (header)
        header->titleLab()->setText(QStringLiteral("评论"));
    return header;
}

void TraceDetailComments::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The highlight is cleared before any of the early returns.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!m_view || m_commentAry.isEmpty() || indexPath.row < 0 || indexPath.row >= m_commentAry.size())
        return;
    const CommentModel& comment = m_commentAry.at(indexPath.row);
    // One does not answer oneself.
    if (comment.userID == sessionUserID())
        return;
    // Remembers the target and focuses the input; keyboardWillHide clears the target when the
    // keyboard goes.
    m_replyModel = comment;
    EditBoxView* box = m_view->editBoxView();
    box->placeholderLab()->setText(QStringLiteral("回复：%1").arg(comment.nickName));
    box->updateForText();
    box->textView()->becomeFirstResponder();
}
