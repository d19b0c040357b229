#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

class ApiReply;
class Button;
class Label;
class View;

// "设置": whether a phone is bound (the row opens the account security), the user's WeChat, Weibo
// and QQ accounts bound and unbound through the social login, the notification settings, the
// image cache's size and its clearing, the about page, the store's review page, the feedback chat
// and the logout. The own page hands over the ids of the bound accounts and pushes it.
class SetViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The social platforms in the order of their buttons.
    enum Platform { WeChat = 0, Weibo = 1, QQ = 2 };

    explicit SetViewController(QObject* parent = nullptr);
    ~SetViewController() override;

    // The ids of the bound accounts; empty (or never set) means not bound.
    QString weixinId() const { return m_weixinId; }
    void setWeixinId(const QString& id) { m_weixinId = id; }
    QString weiboId() const { return m_weiboId; }
    void setWeiboId(const QString& id) { m_weiboId = id; }
    QString qqId() const { return m_qqId; }
    void setQqId(const QString& id) { m_qqId = id; }

    // ---- Actions -------------------------------------------------------------------------------
    void linkPhoneBtnClick();
    void bindingOrCancel(Button* button);
    void thirdLogin(Button* button);
    void userThirdBindWithUuid(const QString& uuid, Button* button);
    void userCancelBindingWithUuid(const QString& uuid, Button* button);
    void cleanDisk();
    void exitBtnClick();
    void exitLoginRequest();

    // ---- State ---------------------------------------------------------------------------------
    TableView* setTableView() const { return m_setTableView; }
    Label* linkStateLabel() const { return m_linkStateLabel; }
    Button* platformButton(Platform platform) const;
    Button* exitButton() const { return m_exitButton; }
    QList<QStringList> dataArr() const { return m_dataArr; }

    // The store's page of reviews of this application.
    static QUrl reviewURL();
    static constexpr int kFirstPlatformTag = 160129;

    // ---- Table ---------------------------------------------------------------------------------
    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadNavigationBar();
    void loadData();
    void makeTableView();
    View* makeHeadView();
    View* makeFootView();
    void openNotificationSettings();
    void openAboutPage();
    void openReviewPage();
    void openFeedback();
    QString& idOf(int index);
    // Whether the platform's account is being bound or unbound (the platform's login, the question
    // or the request): another tap on its button starts nothing then.
    bool isPlatformBusy(int index) const;
    // Sends the platform's bind (or unbind) of the account id, unless one of the platform runs.
    void sendBinding(int index, const QString& uuid, bool binding, SingleSend::Succeed answered);
    void bindDidArrive(const ApiReply& reply, int index, const QString& uuid, QPointer<Button> button);
    void unbindDidArrive(const ApiReply& reply, int index, QPointer<Button> button);
    // Ends the session the logout was asked in, unless another has begun since.
    void exitLogin(const QString& session);
    void backButtonClick();
    void toast(const QString& text);

    QString m_weixinId;
    QString m_weiboId;
    QString m_qqId;
    QPointer<TableView> m_setTableView;
    Label* m_linkStateLabel = nullptr;
    QList<Button*> m_platformButtons;
    Button* m_exitButton = nullptr;
    QList<QStringList> m_dataArr;
    QList<QStringList> m_iconArr;
    // A platform's login runs for a bind; the share service runs one at a time.
    bool m_platformLoginRunning = false;
    // The platforms whose unbind question shows.
    QSet<int> m_asking;
    RequestScope m_requests;
    // A bind or an unbind per platform, keyed by its index.
    SingleSend m_sends{ m_requests };
};
