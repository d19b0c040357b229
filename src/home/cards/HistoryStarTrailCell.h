#pragma once

#include "core/records/RecommendModel.h"
#include "platform/ui/scroll/TableViewCell.h"

#include <QList>
#include <array>

class Button;
class Label;

// The row of past reviews: up to two pictures with their titles under them. Each button's tag
// minus 100 is its record's place in the list.
class HistoryStarTrailCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit HistoryStarTrailCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills a place per record and hides the places beyond the list; an empty list changes nothing.
    void setValueForHistoryStarTrailCellWithAry(const QList<RecommendModel>& records);

    Button* leftBtn() const { return m_buttons[0]; }
    Button* rightBtn() const { return m_buttons[1]; }
    Label* leftTitleLab() const { return m_titles[0]; }
    Label* rightTitleLab() const { return m_titles[1]; }

    static double pictureWidth();
    static double pictureHeight();
    static double rowHeight();

private:
    std::array<Button*, 2> m_buttons{};
    std::array<Label*, 2> m_titles{};
};
