/*
 * Fills the cover list's hooks with the comic row. It registers MireloCartoonCell under its reuse
 * id, dequeues and fills a row for each held item, and gives every row the same height.
 */
#include "news/lists/MireloCartoonVC.h"

#include "core/style/Palette.h"
#include "news/lists/MireloCartoonCell.h"
#include "platform/ui/scroll/TableView.h"

namespace {
// The reuse id is "cell", the name the base class's registerCells hook is expected to register the
// row under.
const QString kCellID = QLatin1String(MireloCartoonCell::kReuseIdentifier);
} // namespace

MireloCartoonVC::MireloCartoonVC(QObject* parent)
    : CoverPageListController(parent)
{
    setObjectName(QStringLiteral("MireloCartoonVC"));
}

QColor MireloCartoonVC::backgroundColor() const { return Palette::kFormBackground; }

void MireloCartoonVC::registerCells(TableView* table) { table->registerClass<MireloCartoonCell>(kCellID); }

TableViewCell* MireloCartoonVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The static_cast relies on registerCells having registered MireloCartoonCell under this same
    // id. A row outside the held items comes back unfilled.
    auto* cell = static_cast<MireloCartoonCell*>(tableView->dequeueReusableCellWithIdentifier(kCellID, indexPath));
    if (cell && indexPath.row >= 0 && indexPath.row < dataArr().size())
        cell->refreshDataWithModel(dataArr().at(indexPath.row));
    return cell;
}

// All rows share one height, so the index is not used.
double MireloCartoonVC::heightForRowAtIndexPath(TableView*, const IndexPath&) { return MireloCartoonCell::rowHeight(); }
