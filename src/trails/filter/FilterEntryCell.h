#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// A 45-point entry of a filter drop-down: a grey label with a hairline under it, on a clear
// background so that the drop-down's own colour shows through. No highlight when tapped.
class FilterEntryCell : public TableViewCell
{
    Q_OBJECT
public:
    FilterEntryCell(double rowWidth, const QString& reuseIdentifier, QWidget* parent = nullptr);

    static constexpr double kRowHeight = 45;

protected:
    Label* entryLabel() const { return m_label; }

private:
    Label* m_label = nullptr;
};
