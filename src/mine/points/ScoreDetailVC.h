#pragma once

#include "core/network/RequestScope.h"
#include "mine/points/ScoreDetailGroups.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QPointer>

class ApiReply;
class Label;
class View;

// The points log: the current total and today's points over the entries, a section per day,
// fetched forty at a time as the user pulls up at the end. Created without inputs and pushed.
class ScoreDetailVC : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit ScoreDetailVC(QObject* parent = nullptr);
    ~ScoreDetailVC() override;

    static constexpr int kPageSize = 40;

    void requestData();
    // The next page, as the pull-up footer asks for it.
    void pullUp();
    static Label* createHeadTitleLab(const QRectF& frame, const QString& title, int typeNum, QWidget* parent);

    View* headView() const { return m_headView; }
    Label* allRecordLab() const { return m_allRecordLab; }
    Label* todayRecordLab() const { return m_todayRecordLab; }
    TableView* tableView() const { return m_tableView; }
    const QList<QList<ScoreDetailModel>>& dataArr() const { return m_groups.sections; }
    const QStringList& titleArr() const { return m_groups.titles; }
    int startRow() const { return m_startRow; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void buildHeadView();
    void buildTable();
    void pageArrived(const ApiReply& reply, int startRow);
    // A failed page: the spinner ends and the page is given back for the next pull-up.
    void pageEnded(int startRow);
    void giveBackPage(int startRow);
    void backButtonClick();

    RequestScope m_requests;
    View* m_headView = nullptr;
    Label* m_allRecordLab = nullptr;
    Label* m_todayRecordLab = nullptr;
    QPointer<TableView> m_tableView;
    QList<ScoreDetailModel> m_entries;
    ScoreDetailGroups m_groups;
    int m_startRow = 0;
};
