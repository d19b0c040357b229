#pragma once

#include "content/stars/records/StarModel.h"
#include "platform/ui/scroll/TableViewCell.h"

#include <QList>
#include <array>

class Button;
class Label;

// The row of hard-working stars: up to three square pictures, each with the star's name and
// number of trails under it. Each button's tag minus 100 is its star's place in the list.
class HardStarCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit HardStarCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills a place per star and hides the places beyond the list; an empty list changes nothing.
    void setValueForHardStarCellWithAry(const QList<StarModel>& stars);

    Button* leftBtn() const { return m_buttons[0]; }
    Button* centerBtn() const { return m_buttons[1]; }
    Button* rightBtn() const { return m_buttons[2]; }
    Label* leftNameLab() const { return m_names[0]; }
    Label* centerNameLab() const { return m_names[1]; }
    Label* rightNameLab() const { return m_names[2]; }
    Label* leftNumLab() const { return m_numbers[0]; }
    Label* centerNumLab() const { return m_numbers[1]; }
    Label* rightNumLab() const { return m_numbers[2]; }

    // The picture's side and the row's height for the screen's width.
    static double pictureSide();
    static double rowHeight();

private:
    std::array<Button*, 3> m_buttons{};
    std::array<Label*, 3> m_names{};
    std::array<Label*, 3> m_numbers{};
};
