#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Button;
class Label;

// The header of a live room's post list: "图文直播" after an accent bar, between two hairlines,
// and the anchor's "发消息" button at the right.
class LiveSectionHeaderView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    static constexpr double kHeight = 41;

    explicit LiveSectionHeaderView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* titleLab() const { return m_titleLab; }
    Button* pushBtn() const { return m_pushBtn; }

private:
    Label* m_titleLab = nullptr;
    Button* m_pushBtn = nullptr;
};
