#pragma once

struct TaskListModel;

// Hears a row's claim button.
class TaskListCellDelegate
{
public:
    virtual ~TaskListCellDelegate() = default;
    virtual void getAwardClickWithModel(const TaskListModel& model) = 0;
};
