#pragma once

#include "core/network/RequestScope.h"
#include "mine/messages/MyCommentModel.h"
#include "mine/messages/MyMessageModel.h"
#include "mine/messages/NotificationModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
class Button;
struct HttpError;
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
class View;

// The message centre: the user's notices ("通知"), private-message conversations ("私信") and
// comments ("评论") side by side on one horizontally paged view, switched by the title buttons or
// by swiping. The three lists load together when the screen is built; notices and comments page
// by 30 rows, a pull-up of the conversations reloads them whole. A notice or comment opens what it
// concerns, a conversation opens the private chat.
class MessageViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MessageViewController(QObject* parent = nullptr);
    ~MessageViewController() override;

    static constexpr int kPageSize = 30;
    static constexpr int kFirstTitleTag = 2226;

    void notification_requestData();
    void message_requestData();
    void comment_requestData();
    // Pull-down: the list again from its start. Pull-up: the next page.
    void notificationPullDown();
    void notificationPullUp();
    void commentPullDown();
    void commentPullUp();
    void messagePullDown();
    void headBtnClick(Button* button);
    void noDataNoticeWithType(int type);

    TableView* notiTabView() const { return m_tables[0]; }
    TableView* messageTabView() const { return m_tables[1]; }
    TableView* commentTabView() const { return m_tables[2]; }
    ScrollView* bgScrolView() const { return m_bgScrolView; }
    Label* underLine() const { return m_underLine; }
    Button* titleButton(int page) const { return m_titleButtons.value(page); }
    // The empty-list notice shown on a page, or none.
    Label* noticeLabel(int page) const { return m_notices[page]; }
    const QList<NotificationModel>& notiData() const { return m_notiData; }
    const QList<MyMessageModel>& messageData() const { return m_messageData; }
    const QList<MyCommentModel>& commentData() const { return m_commentData; }
    int noti_startRow() const { return m_notiStartRow; }
    int comment_startRow() const { return m_commentStartRow; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    enum Page { Notifications = 0, Conversations = 1, Comments = 2 };

    void loadNavigationBar();
    Button* createHeaderBtn(const QRectF& frame, const QString& title, int tag, View* parent);
    void buildLists();
    TableView* makeTable(int page);
    void moveUnderLineTo(double x);
    void notificationsArrived(const ApiReply& reply, int startRow);
    void commentsArrived(const ApiReply& reply, int startRow);
    void conversationsArrived(const ApiReply& reply);
    void endRefreshing(int page, bool noMoreData = false);
    void removeNotice(int page);
    void openUnion(const QString& unionType, const QString& unionId);
    int pageOf(TableView* tableView) const;

    RequestScope m_requests;
    QPointer<ScrollView> m_bgScrolView;
    QPointer<TableView> m_tables[3];
    QPointer<Label> m_notices[3];
    QList<Button*> m_titleButtons;
    Label* m_underLine = nullptr;
    QList<NotificationModel> m_notiData;
    QList<MyMessageModel> m_messageData;
    QList<MyCommentModel> m_commentData;
    int m_notiStartRow = 0;
    int m_commentStartRow = 0;
};
