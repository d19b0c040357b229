#pragma once

#include "core/comments/CommentModel.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"
#include "trails/detail/TraceDetailView.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

struct Notification;
class ApiReply;

// The comments of one trail on its detail screen: the last section of the detail view's comment
// table, ten comments a page. Pull-down reloads the comments from the first row (not the trail),
// pull-up appends the next page. The user writes a comment from the toolbar, or answers another
// user's comment by tapping it (reply mode); a published comment shows at once at the top of the
// list, made from the session's user. Every close of the keyboard discards the text being
// written and leaves reply mode. A tap on an author's head opens that user's page (the user's
// own page for the user's own comments).
//
// A page is applied only to the list it was asked for: once the list has been replaced (a first
// page arrived), replies to requests asked before are dropped; they still end the refreshing.
class TraceDetailComments : public QObject, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // `screen` opens the commenter's pages and shows the toasts; `view` is the detail view whose
    // comment table, toolbar and input bar this list drives. Both outlive it.
    TraceDetailComments(ViewController* screen, TraceDetailView* view, const QString& starTrailID);
    ~TraceDetailComments() override;

    // Sends the list request from row page().
    void getCommentList();
    // Asks for the first page again (after every successful detail reply).
    void reloadFromFirstPage();
    void publishComment();
    // The toolbar's comment button: scrolls to the comments when the head is taller than the table.
    void commentBtnClick();
    void headBtnClick(int tag);

    // A list reply for rows from `page`, asked while the list had the given generation.
    void commentListDidArrive(const ApiReply& reply, qsizetype page, quint64 generation);
    quint64 listGeneration() const { return m_listGeneration; }

    const QList<CommentModel>& commentAry() const { return m_commentAry; }
    qsizetype page() const { return m_page; }
    const std::optional<CommentModel>& replyModel() const { return m_replyModel; }

    static constexpr int kPageSize = 10;

    // ---- The comment table's data source and delegate ---------------------------------------------
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void setUpTable();
    void commentReloadDataEnd();
    void publishDidSucceed(const ApiReply& reply, const QString& content);
    void keyboardWillHide(const Notification& notification);
    QString sessionUserID() const;
    QWidget* toastView() const;

    QPointer<ViewController> m_screen;
    QPointer<TraceDetailView> m_view;
    QString m_starTrailID;
    QList<CommentModel> m_commentAry;
    qsizetype m_page = 0;
    // Counts the times the list was replaced by a first page; a reply asked for under an earlier
    // count belongs to a list that no longer exists.
    quint64 m_listGeneration = 0;
    std::optional<CommentModel> m_replyModel;
    RequestScope m_requests;
};
