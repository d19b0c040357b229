#pragma once

#include "content/stars/cells/MyStarCellDelegate.h"
#include "content/stars/records/MyStarModel.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "core/network/ServerToggle.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QSet>

class ApiReply;
class Button;

// The stars a user follows, 40 at a time. Mode 0 ("我的星星") is the logged-in user's own list:
// each row's button unfollows the star or follows it again, at least one star always stays
// followed, and a bottom panel leads to the star directory. Mode 1 ("TA关注的明星") is another
// user's list, read-only. In both a row opens the star's itinerary. The list is loaded again from
// its first row each time the screen shows.
class MyStarViewController : public ViewController, public TableViewDataSource, public TableViewDelegate, public MyStarCellDelegate
{
    Q_OBJECT
public:
    explicit MyStarViewController(QObject* parent = nullptr);
    ~MyStarViewController() override;

    // Set by the opener before the push: 0 the own list, 1 another user's (with userInfoId).
    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userInfoId() const { return m_userInfoId; }
    void setUserInfoId(const QString& userInfoId) { m_userInfoId = userInfoId; }

    const QList<MyStarModel>& myStarArr() const { return m_myStarArr; }
    int startRow() const { return m_startRow; }
    int myStarCount() const { return m_myStarCount; }
    TableView* myStarTableView() const { return m_myStarTableView.data(); }
    View* bottomView() const { return m_bottomView.data(); }

    void requestData();

    // MyStarCellDelegate: a row's follow button was tapped.
    void stateBtnClick(Button* button, const MyStarModel& model) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    static constexpr int kPageSize = 40;
    static constexpr double kHeaderHeight = 46;
    static constexpr double kPanelHeight = 90;
    static constexpr const char* kCellIdentifier = "myStarTableViewCell";

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadNavigationBar();
    void loadTableView();
    void loadBottomView();
    void backButtonClick();
    void moreStarBtnClick();
    void starListDidArrive(const ApiReply& reply, int startRow, ServerToggle::Mark asked);
    void turnFollow(const QString& starInfoId);
    void endFooterRefreshing();
    View* makeSectionHeader() const;

    int m_viewType = 0;
    QString m_userInfoId;
    QList<MyStarModel> m_myStarArr;
    // The first row of the page asked for last: the rows held when it was asked.
    int m_startRow = 0;
    int m_myStarCount = 0;
    // The stars being unfollowed: the at-least-one rule counts the unfollows not yet answered.
    QSet<QString> m_pendingUnfollows;
    QPointer<TableView> m_myStarTableView;
    QPointer<View> m_bottomView;
    RequestScope m_requests;
    ListPages m_pages;
    // The rows' follows, keyed by the star's id: a row's button waits for the answer to its tap.
    ServerToggle m_follow{ m_requests };
};
