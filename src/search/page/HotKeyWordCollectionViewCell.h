#pragma once

#include "platform/ui/scroll/CollectionViewCell.h"

class Label;
struct HotKeyWordModel;

// One chip of the hot-keyword cloud: the keyword on a grey rounded label that fills the cell.
class HotKeyWordCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit HotKeyWordCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr const char* kReuseIdentifier = "HotKeyWordCollectionViewCellID";
    static constexpr double kFontSize = 14;

    Label* hotSearchLab() const { return m_hotSearchLab; }
    void setValueForCell(const HotKeyWordModel& model);

protected:
    void layoutSubviews() override;

private:
    Label* m_hotSearchLab = nullptr;
};
