#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Label;
struct ScoreDetailModel;

// A row of the points log: what the points were for on the left, how many on the right.
class ScoreDetailCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ScoreDetailCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 45;

    // `row` is the row's index in its section: the first row of a day gets a line over it.
    void loadDataWithModel(const ScoreDetailModel& model, int row);

    Label* titleLab() const { return m_titleLab; }
    Label* valueLab() const { return m_valueLab; }
    View* topLine() const { return m_topLine; }

private:
    Label* m_titleLab = nullptr;
    Label* m_valueLab = nullptr;
    View* m_topLine = nullptr;
};
