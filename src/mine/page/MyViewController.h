#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ApiReply;
class Button;
class ImageView;
class Label;
#include "platform/ui/scroll/TableView.h"
class View;

// The logged-in user's own page, the entrance to the personal centre: the head image, name,
// points, the daily sign-in and the follow and fans counts over a short menu (messages, collected
// trails, activities, followed stars, settings). Created without inputs and pushed. Every time it
// shows it asks for the user's details and hands them to the login session, so a profile saved or
// a phone bound elsewhere reaches the session; it keeps the ids of the bound social accounts for
// the settings page.
class MyViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MyViewController(QObject* parent = nullptr);
    ~MyViewController() override;

    static constexpr int kFocusTag = 160122;
    static constexpr int kFansTag = kFocusTag + 1;

    // The ids of the bound WeChat, Weibo and QQ accounts from the last details reply: the empty
    // text for a missing key, a null text before the first reply.
    QString weixinId() const { return m_weixinId; }
    QString weiboId() const { return m_weiboId; }
    QString qqId() const { return m_qqId; }

    void requestData();
    void reloadUI();
    static void setFocusAndFansLabelAttributeWithLab(Label* label, const QString& title, const QString& count);
    // Opens the profile editor, for a logged-in user only (anybody else gets the login screen).
    void editBarButtonClick();
    void focusAndFansBtnClick(Button* button);
    void signInBtnClick();
    void goNextViewControllerWithIndexPath(const IndexPath& indexPath);

    Button* editButton() const { return m_editButton; }
    TableView* mTableView() const { return m_tableView; }
    ImageView* headImgView() const { return m_headImgView; }
    Label* myName() const { return m_myName; }
    Label* scoreLab() const { return m_scoreLab; }
    Button* signInBtn() const { return m_signInBtn; }
    Label* focusLabel() const { return m_focusLabel; }
    Label* fansLabel() const { return m_fansLabel; }
    Button* focusButton() const { return m_focusButton; }
    Button* fansButton() const { return m_fansButton; }
    const QList<QStringList>& dataArray() const { return m_dataArray; }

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
    View* buildHeaderView();
    void buildCountBand(View* header, double top);
    void showDetails(const QJsonObject& details);
    void signInArrived(const ApiReply& reply);
    void backButtonClick();

    RequestScope m_requests;
    // The sign-in goes once per tap.
    SingleSend m_sends{ m_requests };
    QList<QStringList> m_dataArray;
    QList<QStringList> m_imageArr;
    QPointer<TableView> m_tableView;
    Button* m_editButton = nullptr;
    ImageView* m_headImgView = nullptr;
    Label* m_myName = nullptr;
    Label* m_scoreLab = nullptr;
    Button* m_signInBtn = nullptr;
    Label* m_focusLabel = nullptr;
    Label* m_fansLabel = nullptr;
    Button* m_focusButton = nullptr;
    Button* m_fansButton = nullptr;
    QString m_weixinId;
    QString m_weiboId;
    QString m_qqId;
};
