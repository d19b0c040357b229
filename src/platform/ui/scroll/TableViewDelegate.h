#pragma once

#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

class QWidget;
class TableView;
class TableViewCell;

// What a table asks about its layout and tells about taps, on top of the scroll callbacks.
// The height defaults read the table's own properties (rowHeight, sectionHeaderHeight,
// sectionFooterHeight), so a delegate answers only what differs. A height of 0 is a real 0.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView* tableView, int section);
    virtual double heightForFooterInSection(TableView* tableView, int section);
    // A view for the section's header or footer: one dequeued from the table
    // (TableViewHeaderFooterView), or any view. A view made fresh without a parent belongs to
    // the table from then on; the table keeps it for its section until the next reload.
    virtual QWidget* viewForHeaderInSection(TableView* tableView, int section) { return nullptr; }
    virtual QWidget* viewForFooterInSection(TableView* tableView, int section) { return nullptr; }

    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {}
    virtual void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {}
};
