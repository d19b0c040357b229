#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Label;

// A row for one past search keyword: the keyword label, indented 60 points, and a line under it.
// The owner sets the label's text; the row is laid out for a height of kRowHeight.
class MyStarSearchHistoryCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyStarSearchHistoryCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* historyTitleLabel() const { return m_historyTitleLabel; }

    static constexpr double kRowHeight = 45;

private:
    Label* m_historyTitleLabel = nullptr;
};
