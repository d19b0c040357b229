#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Label;

// One letter of the star directory's index column, 15 points square; the owner sets the letter.
class IndexCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit IndexCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* indexLab() const { return m_indexLab; }

    // The letter turns orange while its row is pressed.
    void setHighlighted(bool highlighted, bool animated = false) override;

    static constexpr double kSide = 15;

private:
    Label* m_indexLab = nullptr;
};
