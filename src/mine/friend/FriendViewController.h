#pragma once

#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "mine/friend/HisInfoDetailModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class ApiReply;
class Button;
class ImageView;
class Label;
class TableView;
class View;

// Another user's public page: his head picture and name over his follow and fans counts, a follow
// toggle, a private message, and rows to his stars, collected trails and activities. It draws its
// own back button on the header picture and hides the navigation bar while it shows. The profile
// is loaded again at every appearance, so that follows changed in his lists show on return.
// Openers set the user's id (and, from the follow lists, his public number) and push it.
class FriendViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit FriendViewController(QObject* parent = nullptr);
    ~FriendViewController() override;

    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }
    QString userInfoId() const { return m_userInfoId; }
    void setUserInfoId(const QString& userInfoId) { m_userInfoId = userInfoId; }

    // The last profile loaded; none before the first.
    const std::optional<HisInfoDetailModel>& hisModel() const { return m_hisModel; }

    void requestData();
    void reloadUI();
    static void setLabelAttributeWithLab(Label* label, const QString& title, const QString& count);

    TableView* friendTableView() const { return m_friendTableView; }
    View* headerView() const { return m_headerView; }
    ImageView* headImgView() const { return m_headImgView; }
    Label* myName() const { return m_myName; }
    Label* focusLabel() const { return m_focusLabel; }
    Label* fansLabel() const { return m_fansLabel; }
    Button* followHimBtn() const { return m_followHimBtn; }
    Button* sendToHimBtn() const { return m_sendToHimBtn; }
    Button* backButton() const { return m_backButton; }
    Button* focusButton() const { return m_focusButton; }
    Button* fansButton() const { return m_fansButton; }

    static constexpr int kFocusTag = 160125;
    static constexpr int kFansTag = kFocusTag + 1;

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
    void viewWillDisappear(bool animated) override;

private:
    void loadUI();
    View* buildHeaderView();
    void buildCountBand(View* header, double top);
    void profileArrived(const ApiReply& reply, ServerToggle::Mark asked);
    void viewBackBtnClick();
    void followHimBtnClick();
    void sendToHimBtnClick();
    void focusAndFansBtnClick(Button* button);
    // His public number: the one the opener gave, else the loaded profile's.
    QString knownUserInfoId() const;

    QString m_userId;
    QString m_userInfoId;
    std::optional<HisInfoDetailModel> m_hisModel;
    QList<QStringList> m_titleArr;
    QStringList m_imageArr;
    QPointer<TableView> m_friendTableView;
    View* m_headerView = nullptr;
    ImageView* m_headImgView = nullptr;
    Label* m_myName = nullptr;
    Label* m_focusLabel = nullptr;
    Label* m_fansLabel = nullptr;
    Button* m_backButton = nullptr;
    Button* m_followHimBtn = nullptr;
    Button* m_sendToHimBtn = nullptr;
    Button* m_focusButton = nullptr;
    Button* m_fansButton = nullptr;
    RequestScope m_requests;
    // The follow switch of the one user shown: a confirmed toggle loads the profile again.
    ServerToggle m_follow{ m_requests };
};
