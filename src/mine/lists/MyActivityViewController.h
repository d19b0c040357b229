#pragma once

#include "content/activities/records/ActivityModel.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

#include <array>

class ApiReply;
class Button;
class RefreshFooter;
class ScrollView;
class TableView;
class View;

// The activities a user joined and those he collected, two lists side by side under a tab strip,
// switched by a tab or by swiping. Each list pages twenty rows at a time, reloads from the start
// on a pull-down and fetches the next page on a pull-up. Created without arguments; the opener
// sets whose lists (viewType 0: the logged-in user's own; otherwise the user userId) and pushes
// it. A joined row of one's own opens its order; any other row the activity.
class MyActivityViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    enum Kind { Joined = 0, Collected = 1 };

    explicit MyActivityViewController(QObject* parent = nullptr);
    ~MyActivityViewController() override;

    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

    void requestJoinedData() { requestData(Joined); }
    void requestCollectedData() { requestData(Collected); }
    // What the list's pull-down header and pull-up footer do.
    void pullDown(Kind kind);
    void pullUp(Kind kind);
    void activityBtnClick(Button* button);

    const QList<ActivityModel>& joinDataArr() const { return m_lists[Joined].rows; }
    const QList<ActivityModel>& collectDataArr() const { return m_lists[Collected].rows; }
    int joinStartRow() const { return m_lists[Joined].startRow; }
    int collectStartRow() const { return m_lists[Collected].startRow; }
    ScrollView* bgScrollView() const { return m_bgScrollView; }
    TableView* joinedAtyTabView() const { return m_lists[Joined].table; }
    TableView* collectedAtyTabView() const { return m_lists[Collected].table; }
    Button* tabButton(Kind kind) const { return m_tabButtons[kind]; }
    View* indicator() const { return m_indicator; }
    Button* selectedTab() const { return m_oldBtn; }

    static constexpr int kPageSize = 20;
    static constexpr int kFirstTabTag = 150;
    static constexpr double kStripHeight = 45;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

protected:
    void viewDidLoad() override;

private:
    struct List
    {
        QList<ActivityModel> rows;
        // The row offset of the page asked for last.
        int startRow = 0;
        QPointer<TableView> table;
    };

    void loadNavigationBar();
    void loadUI();
    void loadPager();
    TableView* makeTable(Kind kind);
    void requestData(Kind kind);
    void pageArrived(Kind kind, const ApiReply& reply, int startRow);
    // A failed page: the spinner and the list's refreshing end.
    void pageEnded(Kind kind);
    void endRefreshing(Kind kind);
    RefreshFooter* footerOf(Kind kind) const;
    void selectTab(Button* button);
    void moveIndicatorTo(double x);
    Kind kindOf(TableView* tableView) const;
    void backButtonClick();

    int m_viewType = 0;
    QString m_userId;
    std::array<List, 2> m_lists;
    std::array<Button*, 2> m_tabButtons{};
    Button* m_oldBtn = nullptr;
    View* m_indicator = nullptr;
    QPointer<ScrollView> m_bgScrollView;
    RequestScope m_requests;
    // The pages of each list, in the order of Kind: one on the wire at a time.
    std::array<ListPages, 2> m_pages;
};
