#pragma once

#include "platform/ui/scroll/TableViewHeaderFooterView.h"

class Label;

// The section header of the all-trails list: the condition in force, centred between two lines.
class AllStarTrailHeaderView : public TableViewHeaderFooterView
{
    Q_OBJECT
public:
    explicit AllStarTrailHeaderView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* titleLab() const { return m_titleLab; }

    static constexpr double kHeight = 27;

private:
    Label* m_titleLab = nullptr;
};
