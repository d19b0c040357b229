#pragma once

#include "content/trails/records/StarTrailModel.h"
#include "core/network/ListPages.h"
#include "core/network/RequestScope.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QList>
#include <QPointer>

class ApiReply;
class TableView;

// The star trails a user collected, twenty at a time, reloaded from the start on a pull-down and
// continued on a pull-up; a row opens the trail and stays highlighted for the return. Created
// without arguments; the opener sets whose list (viewType 0: the logged-in user's own; otherwise
// the user userId) and pushes it.
class MyStarTraceViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit MyStarTraceViewController(QObject* parent = nullptr);
    ~MyStarTraceViewController() override;

    int viewType() const { return m_viewType; }
    void setViewType(int viewType) { m_viewType = viewType; }
    QString userId() const { return m_userId; }
    void setUserId(const QString& userId) { m_userId = userId; }

    void requestData();
    // What the pull-down header and the pull-up footer do.
    void pullDown();
    void pullUp();

    const QList<StarTrailModel>& dataArr() const { return m_dataArr; }
    int startRow() const { return m_startRow; }
    TableView* starTraceTableView() const { return m_starTraceTableView; }

    static constexpr int kPageSize = 20;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void loadTable();
    void pageArrived(const ApiReply& reply, int startRow);
    // A failed page: the spinner and the list's refreshing end.
    void pageEnded();
    void endRefreshing();
    void backButtonClick();

    int m_viewType = 0;
    QString m_userId;
    QList<StarTrailModel> m_dataArr;
    // The row offset of the page asked for last.
    int m_startRow = 0;
    QPointer<TableView> m_starTraceTableView;
    RequestScope m_requests;
    ListPages m_pages;
};
