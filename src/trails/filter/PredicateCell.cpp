/*
 * Builds a full-width filter entry whose label shows either a date choice's name or a category's
 * type name. Each setter only replaces the label's text.
 */
#include "trails/filter/PredicateCell.h"

#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

PredicateCell::PredicateCell(const QString& reuseIdentifier, QWidget* parent)
    : FilterEntryCell(Screen::width(), reuseIdentifier, parent)
{
    predicateLab()->setObjectName(QStringLiteral("predicateLab"));
}

void PredicateCell::setDateValueForCell(const StarTrailDateModel& model) { predicateLab()->setText(model.dateName); }

void PredicateCell::setCategoryValueForCell(const StarTrailCategoryModel& model) { predicateLab()->setText(model.typeName); }
