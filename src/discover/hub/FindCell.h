#pragma once

#include "platform/foundation/AttributedString.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// One row of the discover hub: icon, title, an arrow, and on the tasks row the progress count.
class FindCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FindCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 48;

    ImageView* cellIconImgView() const { return m_cellIconImgView; }
    Label* cellTitleLab() const { return m_cellTitleLab; }
    Label* numberLab() const { return m_numberLab; }

    void loadDataWithImgStr(const QString& imgStr, const QString& title, const QString& taskNum, int row, int arrayCount);
    // The count in grey, its beginning up to and including the first "/" in the accent colour; a
    // count without "/" all in grey; no count, nothing.
    static AttributedString setLabelAttributeWithString(const QString& text);

private:
    ImageView* m_cellIconImgView = nullptr;
    Label* m_cellTitleLab = nullptr;
    Label* m_numberLab = nullptr;
    View* m_separator = nullptr;
};
