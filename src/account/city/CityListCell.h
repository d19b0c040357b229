#pragma once

#include "platform/ui/scroll/TableViewCell.h"

class Label;
class View;

// The row of one city: its name, and a line under it that the list hides on a section's last row.
class CityListCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CityListCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    Label* cityLabel() const { return m_cityLabel; }
    View* separateLine() const { return m_separateLine; }

    static constexpr double kRowHeight = 47;
    static constexpr const char* kReuseIdentifier = "cityTableViewCell";

private:
    Label* m_cityLabel = nullptr;
    View* m_separateLine = nullptr;
};
