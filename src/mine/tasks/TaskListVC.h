#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "mine/tasks/TaskListCellDelegate.h"
#include "mine/tasks/TaskListModel.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/scroll/TableViewDataSource.h"
#include "platform/ui/scroll/TableViewDelegate.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <optional>

class ApiReply;
class Button;
class FindTableFootView;
class ImageView;
class Label;
class View;

// The points tasks and the daily sign-in: the user's points total, the sign-in button with its
// reward and streak, two groups of tasks with their progress and a button to claim a reward, and
// a footer on what points are good for. Created without inputs and pushed.
class TaskListVC : public ViewController, public TableViewDataSource, public TableViewDelegate, public TaskListCellDelegate
{
    Q_OBJECT
public:
    explicit TaskListVC(QObject* parent = nullptr);
    ~TaskListVC() override;

    void requestData();
    // The two groups (type 0, then type 1); the sign-in record (type 3) is taken aside.
    QList<QList<TaskListModel>> compareArray(const QList<TaskListModel>& records);
    static void setLabAttributeWithLable(Label* label, qint64 signCount);
    // "已连续签到 N 天" with the count's digits highlighted.
    static AttributedString streakText(qint64 signCount);
    // The points total a load reply carries, as text; none when it carries no value.
    static std::optional<QString> pointsTotalOf(const QJsonObject& envelope);
    void signInClick();
    void getAwardClickWithModel(const TaskListModel& model) override;
    void changeSignBtnState();
    void detailButtonClick();

    TableView* taskTableView() const { return m_taskTableView; }
    View* tableHeadView() const { return m_tableHeadView; }
    FindTableFootView* tableFootView() const { return m_tableFootView; }
    Label* recordLab() const { return m_recordLab; }
    Label* signInNoticeLab() const { return m_signInNoticeLab; }
    Button* signInBtnBg() const { return m_signInBtnBg; }
    Button* signInBtn() const { return m_signInBtn; }
    ImageView* signInIcon() const { return m_signInIcon; }
    Button* detailButton() const { return m_detailButton; }
    const QList<QList<TaskListModel>>& dataArr() const { return m_dataArr; }
    const std::optional<TaskListModel>& signInModel() const { return m_signInModel; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    double heightForFooterInSection(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void loadNavigationBar();
    void buildTable();
    View* buildHeaderView();
    void buildSignInButton(View* header);
    void showLoad(const ApiReply& reply);
    void claimArrived(const ApiReply& reply, bool signIn);
    void backButtonClick();

    RequestScope m_requests;
    // The sign-in and every reward claim go once per tap.
    SingleSend m_sends{ m_requests };
    QPointer<TableView> m_taskTableView;
    View* m_tableHeadView = nullptr;
    FindTableFootView* m_tableFootView = nullptr;
    Label* m_recordLab = nullptr;
    Label* m_signInNoticeLab = nullptr;
    Button* m_signInBtnBg = nullptr;
    Button* m_signInBtn = nullptr;
    ImageView* m_signInIcon = nullptr;
    Button* m_detailButton = nullptr;
    QList<QList<TaskListModel>> m_dataArr;
    std::optional<TaskListModel> m_signInModel;
};
