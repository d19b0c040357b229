#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// A row for one way of applying: an icon, a bold caption and an arrow over a hairline. It has no
// fill operation: its owner sets the icon and the caption through the two views. Tables give
// every row kRowHeight.
class ApplyWayCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ApplyWayCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    ImageView* applyIconImgView() const { return m_applyIconImgView; }
    Label* applyWayLab() const { return m_applyWayLab; }

    static constexpr double kRowHeight = 56;

private:
    ImageView* m_applyIconImgView = nullptr;
    Label* m_applyWayLab = nullptr;
};
