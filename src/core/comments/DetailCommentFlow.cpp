/*
 * Runs a detail screen's comment section. attach() wires the host's table, pull controls and
 * buttons to the flow, which then serves rows from m_commentAry as the table's data source and
 * delegate. Pull-down and pull-up set m_page and call getCommentList(); the reply reaches
 * applyPage() and then commentReloadDataEnd(). Selecting another user's row stores m_replyModel,
 * which publishComment() turns into a reply. An accepted comment is prepended locally by
 * insertPublished(), and a keyboard-hide notice clears reply mode and the bar. Collect and share
 * are wired only when the parameters supply their callbacks.
 */
#include "core/comments/DetailCommentFlow.h"

#include "core/chrome/MRRefreshHeader.h"
#include "core/comments/CommentCell.h"
#include "core/comments/CommentHeaderView.h"
#include "core/comments/CommentHostView.h"
#include "core/comments/EditBoxView.h"
#include "core/comments/EditToolbar.h"
#include "core/comments/NoCommentCell.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/share/ShareProcedure.h"
#include "core/tools/MyTools.h"
#include "core/tools/ReplyMarkup.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUrl>

namespace {

// Names the list request inside m_requests, so cancelCommentList() can ask whether it is running
// and cancel it.
const QString kListSlot = QStringLiteral("commentList");
// The publication of a comment: one at a time.
const QString kPublishKey = QStringLiteral("publishComment");
// Set on a head button once it carries the flow's action, so that a reused row is not connected
// twice.
const char* const kHeadActionProperty = "mireloCommentHeadAction";

// Compared with a comment's userID to tell the user's own comments apart, both for reply mode and
// for the head tap.
QString sessionUserID() { return LoginInfo::sharedInstance().userID(); }

} // namespace

DetailCommentFlow::DetailCommentFlow(ViewController* screen, Parameters parameters)
    : QObject(screen)
    , m_screen(screen)
    , m_parameters(std::move(parameters))
    , m_pages(m_requests, kListSlot, ListPages::Wire::OnePage, [this]() -> RefreshFooter* { return m_table ? m_table->refreshFooter() : nullptr; })
{
    // Registered at construction, so a keyboard hide can end reply mode even before attach();
    // keyboardWillHide() then skips the bar while no host is set.
    NotificationCenter::defaultCenter()->addObserver(
        this, KeyboardNotifications::keyboardWillHide, [this](const Notification& notification) { keyboardNotice(notification); });
}

DetailCommentFlow::~DetailCommentFlow()
{
    // The cover callback captures this, so a download still pending is cancelled before the flow
    // goes.
    if (m_coverTicket)
        ImageDownloader::shared()->cancel(m_coverTicket);
    // The table may outlive the flow by a moment while the screen goes: it must not ask for rows.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

QString DetailCommentFlow::replyPlaceholder(const QString& nickName) { return QStringLiteral("回复：%1").arg(nickName); }

// Null once the screen is gone, since m_screen is a QPointer; showToast() then shows nothing.
QWidget* DetailCommentFlow::screenView() const { return m_screen ? m_screen->view() : nullptr; }

void DetailCommentFlow::showToast(const QString& text) const
{
    if (QWidget* view = screenView())
        MyTools::showTextHUDInView(view, text);
}

void DetailCommentFlow::attach(CommentHostView* host)
{
    // attach() runs once: a second call or a null host trips the assertion in debug builds.
    Q_ASSERT(!m_host && host);
    m_host = host;
    TableView* table = host->commentTabView();
    m_table = table;
    table->registerClass<CommentCell>(QLatin1String(CommentCell::kReuseIdentifier));
    table->registerClass<NoCommentCell>(QLatin1String(NoCommentCell::kReuseIdentifier));
    table->registerClass<CommentHeaderView>(QLatin1String(CommentHeaderView::kReuseIdentifier));
    table->setDataSource(this);
    table->setDelegate(this);
    // Pull-down reloads the comments only, not the content above them.
    table->setRefreshHeader(new MRRefreshHeader(guardedCallback(this, [this] {
        // Pull-down restarts at row 0, so the reply replaces the list instead of extending it.
        m_page = 0;
        getCommentList();
    })));
    auto* footer = new RefreshFooter(guardedCallback(this, [this] {
        // Pull-up asks from the number of rows already held. For example, with 20 comments held
        // the request starts at row 20 and asks for kPageSize more.
        m_page = m_commentAry.size();
        getCommentList();
    }));
    footer->setAutomaticallyHidden(true);
    table->setRefreshFooter(footer);

    // The edit box may be made after attach(); the callback holds a QPointer, so a flow destroyed
    // in the meantime connects nothing.
    host->whenEditBoxViewMade([flow = QPointer<DetailCommentFlow>(this)](EditBoxView* box) {
        if (flow)
            connect(box->sendBtn(), &Button::touchUpInside, flow, &DetailCommentFlow::publishComment);
    });
    connect(host->editToolbar()->commentBtn(), &Button::touchUpInside, this, &DetailCommentFlow::commentBtnClick);
    if (m_parameters.isCollect && m_parameters.setIsCollect)
        connect(host->editToolbar()->attentionBtn(), &Button::touchUpInside, this, &DetailCommentFlow::attentionNews);
    if (m_parameters.share)
        connect(host->editToolbar()->shareBtn(), &Button::touchUpInside, this, &DetailCommentFlow::shareBtnClick);
}

// ---- The comment list ----------------------------------------------------------------------

void DetailCommentFlow::getCommentList()
{
    // The reply is applied by the offset asked for now, whatever page() says when it arrives.
    const qsizetype startRow = m_page;
    // Offset 0 counts as a first page and any other offset as a next page.
    const PageTicket ticket = startRow == 0 ? m_pages.firstPage() : m_pages.nextPage();
    ticket.keep(NetworkManager::getRequestForCommentListWithPage(QString::number(startRow), QString::number(kPageSize), m_parameters.contentID,
        m_parameters.kind.code(), ticket.guard([this, startRow](const ApiReply& reply) { commentListDidArrive(reply, startRow); }),
        // A transport failure ends the list as a reply does, then says so. A page of a session that
        // ended learned nothing of the list: whether more comments exist is not known.
        ticket.guardFailure(
            [this] {
                // Stops the spinners and the HUD without reloading the table, so the rows on
                // screen and the footer's state stay as they were.
                endPulls();
                MyTools::dismissHUDShownFor(m_screen);
            },
            [this](const HttpError&) {
                commentReloadDataEnd();
                showToast(unsteadyNetworkText());
            }),
        NetworkManager::listOf<CommentModel>()));
}

void DetailCommentFlow::commentListDidArrive(const ApiReply& reply, qsizetype startRow)
{
    // Rows are applied first, so the reloadData() inside commentReloadDataEnd() shows them.
    applyPage(startRow, reply);
    commentReloadDataEnd();
}

void DetailCommentFlow::applyPage(qsizetype startRow, const ApiReply& reply)
{
    // Only a non-empty list changes the rows. An empty page at row 0 leaves the old list in place,
    // and an empty later page adds nothing.
    if (const std::optional<QJsonArray> rows = reply.nonEmptyList()) {
        if (startRow == 0)
            m_commentAry.clear();
        // For example, startRow 10 with 10 rows held appends the new rows as rows 10 to 19; at row
        // 0 the list was cleared first.
        m_commentAry.append(reply.records<CommentModel>());
    } else if (!reply.isSuccess()) {
        showToast(reply.message());
    }
}

void DetailCommentFlow::commentReloadDataEnd()
{
    if (m_host) {
        TableView* table = m_host->commentTabView();
        // Either control may be absent, so each is checked before it is ended.
        if (table->refreshHeader())
            table->refreshHeader()->endRefreshing();
        if (RefreshFooter* footer = table->refreshFooter()) {
            footer->endRefreshing();
            // The list pages on while it holds comments, however short the last page was.
            if (m_commentAry.isEmpty())
                footer->endRefreshingWithNoMoreData();
        }
        // Reloads after the controls stop; an empty list redraws as the single no-comment row.
        table->reloadData();
    }
    // Dismissed even without a host, since the HUD is tied to the screen and not to the table.
    MyTools::dismissHUDShownFor(m_screen);
}

void DetailCommentFlow::endPulls()
{
    if (m_host) {
        TableView* table = m_host->commentTabView();
        if (table->refreshHeader())
            table->refreshHeader()->endRefreshing();
        // Unlike commentReloadDataEnd(), this touches the footer only while it is refreshing and
        // never marks it as out of data.
        if (table->refreshFooter() && table->refreshFooter()->isRefreshing())
            table->refreshFooter()->endRefreshing();
    }
}

void DetailCommentFlow::cancelCommentList()
{
    // With no list request running there is nothing to end, and the pull controls are left alone.
    if (!m_requests.isRunning(kListSlot))
        return;
    m_requests.cancel(kListSlot);
    endPulls();
}

// An empty list still reports one row, which is the no-comment cell.
int DetailCommentFlow::numberOfRowsInSection(TableView*, int) { return m_commentAry.isEmpty() ? 1 : int(m_commentAry.size()); }

TableViewCell* DetailCommentFlow::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_commentAry.isEmpty())
        return tableView->dequeueReusableCellWithIdentifier(QLatin1String(NoCommentCell::kReuseIdentifier), indexPath);
    auto* cell = static_cast<CommentCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(CommentCell::kReuseIdentifier), indexPath));
    // A missing cell, or a row past the end of the list, is returned unfilled.
    if (!cell || indexPath.row >= m_commentAry.size())
        return cell;
    cell->setValueForCell(m_commentAry.at(indexPath.row));
    Button* head = cell->headBtn();
    // The tag is set on every call, so a reused cell's button points at the row it shows now.
    head->setTag(CommentCell::kHeadButtonTagBase + indexPath.row);
    // The connection is made once per button. Later reuses only retag it, and the handler reads
    // the tag when the tap happens.
    if (!head->property(kHeadActionProperty).toBool()) {
        head->setProperty(kHeadActionProperty, true);
        // The QPointer stops a button destroyed before the tap from being read.
        connect(head, &Button::touchUpInside, this, [this, head = QPointer<Button>(head)] {
            if (head)
                headBtnClick(head->tag());
        });
    }
    return cell;
}

double DetailCommentFlow::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Heights follow the same rule as the row count: the single empty row gets the no-comment
    // height.
    if (m_commentAry.isEmpty() || indexPath.row >= m_commentAry.size())
        return NoCommentCell::kRowHeight;
    return CommentCell::getCellHeight(m_commentAry.at(indexPath.row));
}

double DetailCommentFlow::heightForHeaderInSection(TableView*, int) { return CommentHeaderView::kHeight; }

QWidget* DetailCommentFlow::viewForHeaderInSection(TableView* tableView, int)
{
    // The header was registered as CommentHeaderView in attach(), so the dequeued view is cast to
    // that type.
    auto* header = static_cast<CommentHeaderView*>(
        tableView->dequeueReusableHeaderFooterViewWithIdentifier(QLatin1String(CommentHeaderView::kReuseIdentifier)));
    if (header)
        header->titleLab()->setText(sectionTitle());
    return header;
}

void DetailCommentFlow::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected first, so the row does not stay highlighted even when the tap is ignored.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Also rejects the no-comment row, since an empty list has no index that could match.
    if (!m_host || indexPath.row < 0 || indexPath.row >= m_commentAry.size())
        return;
    const CommentModel& comment = m_commentAry.at(indexPath.row);
    // One's own comment takes no reply.
    if (comment.userID == sessionUserID())
        return;
    // Stored as a copy, so a later reload of m_commentAry does not change the reply target.
    m_replyModel = comment;
    EditBoxView* box = m_host->editBoxView();
    box->placeholderLab()->setText(replyPlaceholder(comment.nickName));
    // The placeholder shows the reply target only while the bar is empty; any text already typed
    // stays and becomes the reply body.
    box->placeholderLab()->setHidden(!box->textView()->text().isEmpty());
    // Raises the keyboard. When it later hides, keyboardWillHide() ends reply mode.
    box->textView()->becomeFirstResponder();
}

// ---- Publishing ----------------------------------------------------------------------------

void DetailCommentFlow::publishComment()
{
    // One comment at a time: a tap while it runs sends nothing more.
    if (!m_host || m_sends.isRunning(kPublishKey))
        return;
    const QString typed = m_host->editBoxView()->textView()->text();
    // The answer goes to the replied comment's author, not to the comment.
    const QString answered = m_replyModel ? m_replyModel->userID : QString();
    // In reply mode ReplyMarkup wraps the text with the target's nickname; otherwise the text is
    // stored as plain content.
    const QString content = m_replyModel ? ReplyMarkup::replyContent(m_replyModel->nickName, typed) : ReplyMarkup::plainContent(typed);
    const QString session = LoginInfo::sharedInstance().session();
    const QString kind = m_parameters.kind.code();
    const QString contentID = m_parameters.contentID;
    // The HUD is shown on the main window but tied to the screen, so each handler below clears it
    // through the screen.
    MyTools::showHUDInView(MyTools::getMainWindow(), m_screen);
    m_sends.send(kPublishKey, NetworkManager::getRequestForPublishCommentWithContent(content, session, kind, contentID, answered),
        [this, content](const ApiReply& reply) {
            MyTools::dismissHUDShownFor(m_screen);
            // A refusal keeps the text and the reply target for another try.
            const bool accepted = reply.isSuccess();
            if (accepted)
                insertPublished(reply, content);
            // A refusal always shows the server's message; an acceptance shows it only when
            // showsAcceptedMessage is set.
            if (!accepted || m_parameters.showsAcceptedMessage)
                showToast(reply.message());
        },
        // The text, the reply mode and the keyboard stay, so the user can send again.
        { [this] { MyTools::dismissHUDShownFor(m_screen); }, [this](const HttpError&) { showToast(unsteadyNetworkText()); } });
}

void DetailCommentFlow::insertPublished(const ApiReply& reply, const QString& content)
{
    const LoginInfo& session = LoginInfo::sharedInstance();
    // The server answers the new comment's id; the rest is what this user has just written.
    const QJsonObject record{
        { QStringLiteral("userQueId"), reply.data().toObject().value(QStringLiteral("userQueId")) },
        { QStringLiteral("userId"), session.userID() },
        { QStringLiteral("actId"), QString() },
        { QStringLiteral("content"), content },
        { QStringLiteral("type"), m_parameters.kind.code() },
        { QStringLiteral("createDate"), MyTools::dateFormat(QDateTime::currentDateTime()) },
        { QStringLiteral("nickName"), session.nickName() },
        { QStringLiteral("headImg"), session.headImgUrl() },
    };
    // The new comment takes row 0 and every held row shifts down by one. For example, 20 held rows
    // become 21, and the next pull-up asks from row 21.
    m_commentAry.prepend(CommentModel::instanceFromDict(record));
    // The server's list has the comment on top too: a page asked before counted one row less.
    m_pages.rowsMoved();
    // The record is kept even without a host; only the redraw and the keyboard step are skipped.
    if (!m_host)
        return;
    m_host->commentTabView()->reloadData();
    // The keyboard goes down, which ends reply mode and empties the bar.
    m_host->editBoxView()->textView()->resignFirstResponder();
}

void DetailCommentFlow::keyboardNotice(const Notification& notification)
{
    // Only the keyboard of the screen's own window ends the reply.
    QWidget* view = screenView();
    // The object must be non-null as well as equal to this window's keyboard, so a null keyboard
    // lookup cannot match a null notification object.
    if (!view || !notification.object || notification.object != Keyboard::existingForWindow(view->window()))
        return;
    keyboardWillHide();
}

void DetailCommentFlow::keyboardWillHide()
{
    // Reply mode ends before the host check, so the next publish is plain even without a host.
    m_replyModel.reset();
    if (!m_host)
        return;
    EditBoxView* box = m_host->editBoxView();
    // The reply prompt is cleared along with the text, so it does not linger over the empty bar.
    box->placeholderLab()->setText(QString());
    box->textView()->setText(QString());
    // What was typed is gone: the send button follows, so that an empty comment cannot be sent.
    box->updateForText();
}

// ---- The toolbar ---------------------------------------------------------------------------

void DetailCommentFlow::commentBtnClick()
{
    if (!m_host)
        return;
    TableView* table = m_host->commentTabView();
    // The comments start below the head view, so the head's height is the offset that brings them
    // to the top.
    const double head = m_host->headView()->frameHeight();
    const double tableHeight = table->frameHeight();
    // A head no taller than the table is treated as needing no scroll.
    if (head <= tableHeight)
        return;
    const double content = table->contentSize().height();
    // Scrolls to the head's height unless that would pass the end. For example, head 600, table
    // 500 and content 900: 900 - 600 = 300 is less than 500, so y = 900 - 500 = 400, the end of
    // the table.
    const double y = content - head >= tableHeight ? head : content - tableHeight;
    table->setContentOffset(QPointF(0, y), true);
}

void DetailCommentFlow::headBtnClick(int tag)
{
    // The tag was set in cellForRowAtIndexPath() as the base plus the row; subtracting the base
    // gives the row back, and tags out of range are ignored.
    const qsizetype index = qsizetype(tag) - CommentCell::kHeadButtonTagBase;
    if (index < 0 || index >= m_commentAry.size() || !m_screen)
        return;
    const QString author = m_commentAry.at(index).userID;
    // The user's own comment opens their own section; anyone else's opens the author's friend
    // page.
    const Route route = author == sessionUserID() ? Route::to(Destination::Mine) : Route::friendPage(author);
    Router::open(route, m_screen->navigationController());
}

void DetailCommentFlow::attentionNews()
{
    // Keyed by an empty string: the flow has one collect toggle, and a tap while it runs is
    // ignored.
    if (m_collect.isRunning(QString()))
        return;
    MyTools::showHUDInView(MyTools::getMainWindow(), m_screen);
    const QString userID = sessionUserID();
    const QString kind = m_parameters.kind.code();
    const QString contentID = m_parameters.contentID;
    m_collect.toggle(QString(), NetworkManager::getRequestForCollectWithUserID(userID, kind, contentID),
        { .turn =
                [this](const QString&) {
                    // The state flips only through the screen's callbacks; without them a reply
                    // changes nothing here.
                    if (!m_parameters.isCollect || !m_parameters.setIsCollect)
                        return;
                    // A state read as collected is written back as "0", and any other state as
                    // "1".
                    const bool collected = JsonText::flagFromText(m_parameters.isCollect());
                    m_parameters.setIsCollect(collected ? QStringLiteral("0") : QStringLiteral("1"));
                },
            .answered = [this](const ApiReply&) { MyTools::dismissHUDShownFor(m_screen); },
            .failed = RequestFailure::ending([this] { MyTools::dismissHUDShownFor(m_screen); }) });
}

void DetailCommentFlow::shareBtnClick()
{
    if (!m_parameters.share)
        return;
    const ShareSource source = m_parameters.share();
    // A tap while a cover is still loading cancels that download, so only the latest tap brings up
    // a sheet.
    if (m_coverTicket)
        ImageDownloader::shared()->cancel(m_coverTicket);
    // The sheet waits for the cover, not the user interface; without a cover it comes bare.
    m_coverTicket = ImageDownloader::shared()->downloadImage(QUrl(source.imageURL), [this, source](const ImageDownloader::Result& result) {
        // Cleared before presenting, so the destructor does not cancel a download that has already
        // finished.
        m_coverTicket = 0;
        presentShare(source, result.image);
    });
}

void DetailCommentFlow::presentShare(const ShareSource& source, const QImage& image)
{
    QWidget* view = screenView();
    // No sheet is shown once the screen's view is gone.
    if (!view)
        return;
    ShareProcedure::share(view, { .title = source.title,
                                    .shareText = source.title + source.slogan,
                                    .sheetText = source.slogan,
                                    .url = source.url,
                                    .image = image,
                                    .contentID = source.contentID,
                                    .kind = m_parameters.kind });
}
