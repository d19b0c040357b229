#pragma once

#include "mine/tasks/TaskListModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class Button;
class ImageView;
class Label;
class TaskListCellDelegate;

// A row of the task list: the task's icon, name and short description, and a button that shows
// the progress, the reward to claim or that it was claimed.
class TaskListCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit TaskListCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 56;

    // The button's look, decided from the record's counts.
    enum class ButtonState { Got, Progress, Claim, NotDone, None };
    static ButtonState buttonStateFor(const TaskListModel& model);

    // `row` is the row's index in its section: the first row of a group gets a line over it.
    void setCellValueWithModel(const TaskListModel& model, int row);
    void setDelegate(TaskListCellDelegate* delegate) { m_delegate = delegate; }

    const TaskListModel& tempModel() const { return m_tempModel; }
    ImageView* iconImg() const { return m_iconImg; }
    Label* titleLab() const { return m_titleLab; }
    Label* noticeLab() const { return m_noticeLab; }
    Button* stateBtn() const { return m_stateBtn; }
    View* topLine() const { return m_topLine; }

private:
    void applyButtonState(ButtonState state);
    void stateBtnClick();

    TaskListModel m_tempModel;
    TaskListCellDelegate* m_delegate = nullptr;
    ImageView* m_iconImg = nullptr;
    Label* m_titleLab = nullptr;
    Label* m_noticeLab = nullptr;
    Button* m_stateBtn = nullptr;
    View* m_topLine = nullptr;
};
