#pragma once

#include "platform/ui/scroll/TableViewCell.h"

// The grey spacer between the news feed's channel grid and its news rows.
class NewNewsCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit NewNewsCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    static constexpr double kRowHeight = 10;
};
