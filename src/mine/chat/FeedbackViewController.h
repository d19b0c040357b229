#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "mine/chat/ChatToolbarDelegate.h"
#include "mine/chat/FeedbackModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
#include "mine/chat/ChatView.h"
class View;

// The chat of feedback and private messages. Created without arguments; the opener sets the
// message type (a non-zero type makes it the feedback chat with the operators, "吐槽") and, for a
// private chat, the other side's id and name, then pushes it. The whole exchange loads once when
// the screen is built, each message under its own date; what the user sends is appended locally.
// It neither pages nor polls: an answer shows when the chat is opened again.
class FeedbackViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public ChatToolbarDelegate
{
    Q_OBJECT
public:
    explicit FeedbackViewController(QObject* parent = nullptr);
    ~FeedbackViewController() override;

    int msgType() const { return m_msgType; }
    void setMsgType(int msgType) { m_msgType = msgType; }
    QString sender() const { return m_sender; }
    void setSender(const QString& sender) { m_sender = sender; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& nickName) { m_nickName = nickName; }

    ChatView* chatView() const { return m_chatView; }
    // The messages as table sections, one message each.
    const QList<FeedbackModel>& chatArr() const { return m_chatArr; }

    void feedBackRequestData();
    void privateMessageRequestData();
    // Today's date as a sent message shows it: "MM-dd" in a private chat, "yyyy-MM-dd HH:mm" in
    // feedback.
    QString getCurrentDate() const;

    void changeViewFrameWithOrigin(const QPointF& origin, double keyboardPlusTextViewHeight, double duration) override;
    void sendMessageClick() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

protected:
    void viewDidLoad() override;

private:
    void loadArrived(const ApiReply& reply);
    void scrollToLastMessage();
    void keyboardWillHide(const QVariantMap& userInfo);
    void addNewMsg(const QString& content);
    void leftBarButtonItemClick();

    int m_msgType = 0;
    QString m_sender;
    QString m_nickName;
    QList<FeedbackModel> m_chatArr;
    QPointer<ChatView> m_chatView;
    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
};
