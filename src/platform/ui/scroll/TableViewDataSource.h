#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <QString>
#include <QStringList>

class TableView;
class TableViewCell;

// Where a table's rows come from. Only the row count and the cells are required.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView* tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView* tableView, int section) = 0;
    // Returns a cell for the row, as a rule one dequeued from the table and filled. The table
    // takes the cell over; a null cell shows as an empty row.
    virtual TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) = 0;

    // Plain section titles, shown in a stock header when the delegate gives no header view.
    virtual QString titleForHeaderInSection(TableView* tableView, int section) { return QString(); }
    virtual QString titleForFooterInSection(TableView* tableView, int section) { return QString(); }

    // The section index column on the right; empty for none.
    virtual QStringList sectionIndexTitlesForTableView(TableView* tableView) { return {}; }
    // The section an index title jumps to; by default the title's position in the index.
    virtual int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index) { return index; }
};
