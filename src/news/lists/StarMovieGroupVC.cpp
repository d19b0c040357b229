/*
 * Plugs StarMovieGroupCell into the shared cover-page list. The type picks the title and news type
 * id, and both the cell layout and the row height use the same rowHeight rule, so they agree for
 * every row.
 */
#include "news/lists/StarMovieGroupVC.h"

#include "core/style/Palette.h"
#include "news/lists/StarMovieGroupCell.h"
#include "platform/ui/scroll/TableView.h"

namespace {
const QString kCellID = QLatin1String(StarMovieGroupCell::kReuseIdentifier);
} // namespace

StarMovieGroupVC::StarMovieGroupVC(QObject* parent)
    : CoverPageListController(parent)
{
    setObjectName(QStringLiteral("StarMovieGroupVC"));
}

QString StarMovieGroupVC::titleForType(int type) { return type == kStarMovieGroupType ? QStringLiteral("星影团") : QStringLiteral("明星活动"); }

QString StarMovieGroupVC::newsTypeIdForType(int type) { return type == kStarMovieGroupType ? QStringLiteral("5") : QStringLiteral("4"); }

QColor StarMovieGroupVC::backgroundColor() const { return Palette::kGreyPageBackground; }

void StarMovieGroupVC::registerCells(TableView* table) { table->registerClass<StarMovieGroupCell>(kCellID); }

TableViewCell* StarMovieGroupVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // A null cell is handed back as it is.
    auto* cell = static_cast<StarMovieGroupCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    if (!cell)
        return cell;
    const int row = indexPath.row;
    // The last row is found by index. Its gap is hidden, and it is 10 shorter when it has a date
    // or a place.
    const bool isLast = row == dataArr().size() - 1;
    if (row >= 0 && row < dataArr().size())
        cell->refreshDataWithModel(dataArr().at(row), isLast);
    cell->gapView()->setHidden(isLast);
    return cell;
}

// Rows outside the data get height 0.
double StarMovieGroupVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= dataArr().size())
        return 0;
    return StarMovieGroupCell::rowHeight(dataArr().at(row), row == dataArr().size() - 1);
}
