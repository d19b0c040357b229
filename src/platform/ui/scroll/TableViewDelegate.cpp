/*
 * Default height answers for table delegates: each one reads the table's own setting back, so a
 * subclass overrides only the heights that differ.
 */
#include "platform/ui/scroll/TableViewDelegate.h"

#include "platform/ui/scroll/TableView.h"

double TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) { return tableView->rowHeight(); }

double TableViewDelegate::heightForHeaderInSection(TableView* tableView, int section) { return tableView->defaultHeightForHeaderInSection(section); }

double TableViewDelegate::heightForFooterInSection(TableView* tableView, int section) { return tableView->defaultHeightForFooterInSection(section); }
