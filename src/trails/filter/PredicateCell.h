#pragma once

#include "trails/filter/FilterEntryCell.h"
#include "trails/records/StarTrailCategoryModel.h"
#include "trails/records/StarTrailDateModel.h"

// An entry of the time or the category drop-down, as wide as the screen.
class PredicateCell : public FilterEntryCell
{
    Q_OBJECT
public:
    explicit PredicateCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setDateValueForCell(const StarTrailDateModel& model);
    void setCategoryValueForCell(const StarTrailCategoryModel& model);

    Label* predicateLab() const { return entryLabel(); }
};
