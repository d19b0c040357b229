#pragma once

#include "core/comments/CommentModel.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "core/network/SingleSend.h"
#include "core/records/ContentKind.h"
#include "platform/net/image/ImageDownloader.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ApiReply;
class CommentHostView;
class ViewController;
struct Notification;

// The comment section of a detail screen (trail, news, activity), run the same way for all three
// over the screen's body view (CommentHostView): the comment list paged by row offset with its
// empty row, reply mode on another user's comment, publishing a comment or a reply with the new
// comment shown on top at once, the input bar's reset when the keyboard goes down, scrolling to
// the comments and a tap on a commenter's head; for the screens that hand it their record, also
// collecting and sharing.
//
// The screen makes one flow with its parameters, attaches it to its body view once the view
// exists, and forwards its own operations to it. The flow is the data source and delegate of the
// comment table, whose one section is the comments. The stored text of a comment is written and
// read by ReplyMarkup alone.
//
// Requests belong to the flow and end with it: a reply that arrives after the screen is gone
// changes nothing. The comment pages go through ListPages, one on the wire at a time: asking for a
// page drops the one still on its way, so a pull-up that answers after a newer pull-down (or a
// reload of the screen) never touches the list; and a pull-up asked before a published comment
// was put on top is dropped when it comes, since its offset counted the rows before the new one.
// A page is applied by the offset it was asked for.
class DetailCommentFlow : public QObject, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // What a share of the content carries, read from the screen's record when the user shares.
    struct ShareSource
    {
        QString title;
        // The text after the title in the microblog's text; also the sheet's own text.
        QString slogan;
        QString url;
        // The cover picture's address; the sheet comes without a picture when it cannot be had.
        QString imageURL;
        // What a completed share is reported as.
        QString contentID;
    };

    // Everything in which the detail screens differ.
    struct Parameters
    {
        ContentKind kind = ContentKind::news();
        // Sent as `actId` with the list and publish requests and as `destId` with the collect.
        QString contentID;
        // Whether the server's message is shown after an accepted comment too (news, activity);
        // the trail detail shows it only when the comment is refused.
        bool showsAcceptedMessage = true;
        // The record's collect state ("1" or "0" as a rule), and the write-back of the flipped
        // state after a successful collect; the screen refills its body view there. Without
        // them the collect button stays the screen's own.
        std::function<QString()> isCollect;
        std::function<void(const QString& isCollect)> setIsCollect;
        // Without it the share button stays the screen's own.
        std::function<ShareSource()> share;
    };

    DetailCommentFlow(ViewController* screen, Parameters parameters);
    ~DetailCommentFlow() override;

    // Takes over the host's comment table (data source, delegate, cells, pull-down and pull-up),
    // the send button and the toolbar's comment button, and the collect and share buttons when
    // the parameters say how. Once.
    void attach(CommentHostView* host);
    CommentHostView* host() const { return m_host; }

    const QList<CommentModel>& commentAry() const { return m_commentAry; }
    // The `startRow` of the next comment request.
    qsizetype page() const { return m_page; }
    void setPage(qsizetype page) { m_page = page; }
    const std::optional<CommentModel>& replyModel() const { return m_replyModel; }

    // Asks for the page at page(); a page still on its way is dropped.
    void getCommentList();
    // A page reply for the rows from `startRow`, applied as the list request applies it: the rows
    // (replacing the list for row 0), then the end of the refreshing.
    void commentListDidArrive(const ApiReply& reply, qsizetype startRow);
    // Ends the pull-down and pull-up, shows the comments and dismisses the HUD.
    void commentReloadDataEnd();
    // Drops a comment page still on its way (the screen is loading its content again) and ends
    // the refresh it belonged to.
    void cancelCommentList();
    // Sends what the input bar holds, as a reply in reply mode.
    void publishComment();
    // Collects or uncollects the content.
    void attentionNews();
    // The screen asks for its record again (whose collect state the server will report with
    // every collect taken so far): hand the mark to recordReplaced() with the loaded record, so
    // that a collect reply to a request sent before the load turns nothing.
    ServerToggle::Mark markRecordReload() const { return m_collect.markReload(); }
    void recordReplaced(ServerToggle::Mark asked) { m_collect.recordsReplaced(asked); }
    // Scrolls the comment section up under the top edge, or to the end of the table.
    void commentBtnClick();
    // The head button tagged `tag` (row + 1000): the user's own page or the commenter's page.
    void headBtnClick(int tag);
    // Fetches the cover and brings up the share sheet.
    void shareBtnClick();
    // The keyboard goes down: reply mode ends and the input bar is emptied.
    void keyboardWillHide();

    static QString replyPlaceholder(const QString& nickName);
    static QString unsteadyNetworkText() { return QStringLiteral("网络不太稳定哟~"); }
    static QString sectionTitle() { return QStringLiteral("评论"); }

    static constexpr int kPageSize = 10;

    // TableViewDataSource and TableViewDelegate of the comment table.
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void applyPage(qsizetype startRow, const ApiReply& reply);
    // Ends the pull-down and pull-up, claiming nothing of the list.
    void endPulls();
    void insertPublished(const ApiReply& reply, const QString& content);
    void presentShare(const ShareSource& source, const QImage& image);
    void keyboardNotice(const Notification& notification);
    QWidget* screenView() const;
    void showToast(const QString& text) const;

    QPointer<ViewController> m_screen;
    Parameters m_parameters;
    CommentHostView* m_host = nullptr;
    // The host's comment table, released by the flow when the flow goes first.
    QPointer<TableView> m_table;
    QList<CommentModel> m_commentAry;
    qsizetype m_page = 0;
    std::optional<CommentModel> m_replyModel;
    ImageDownloader::Ticket m_coverTicket = 0;
    RequestScope m_requests;
    ListPages m_pages;
    ServerToggle m_collect{ m_requests };
    SingleSend m_sends{ m_requests };
};
