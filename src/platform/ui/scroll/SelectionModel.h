#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <QList>

#include <functional>
#include <memory>

// The selected rows of a table or items of a collection, and what a tap does to them.
//
// The view keeps the cells and the delegate; the model tells it through three hooks what to
// show and what to say. Programmatic changes only show; a tap also tells the delegate:
// - single selection: a tap selects its item and deselects any other (each told); a tap on the
//   selected item selects it again and deselects nothing;
// - multiple selection: a tap on a selected item deselects it, on another item adds it.
// A delegate may destroy the view, and this model with it, from any of its calls; the model
// stops there.
class SelectionModel
{
public:
    struct Hooks
    {
        // Shows the change on the item's cell, when it has one on screen.
        std::function<void(const IndexPath&, bool selected, bool animated)> show;
        // Tell the delegate about a change a tap made.
        std::function<void(const IndexPath&)> didSelect;
        std::function<void(const IndexPath&)> didDeselect;
    };

    explicit SelectionModel(Hooks hooks);
    ~SelectionModel();
    SelectionModel(const SelectionModel&) = delete;
    SelectionModel& operator=(const SelectionModel&) = delete;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }

    bool contains(const IndexPath& indexPath) const { return m_selected.contains(indexPath); }
    bool isEmpty() const { return m_selected.isEmpty(); }
    // In the order they were selected.
    const QList<IndexPath>& paths() const { return m_selected; }
    // In index order; the first is invalid when nothing is selected.
    QList<IndexPath> sortedPaths() const;
    IndexPath first() const;

    // One item in or out, shown, nothing else touched.
    void setSelected(const IndexPath& indexPath, bool selected, bool animated);
    // Programmatic selection: in single selection the others go first.
    void select(const IndexPath& indexPath, bool animated);
    void deselectAll(bool animated);
    // Forgets everything without showing it: the cells are gone (a reload).
    void clear() { m_selected.clear(); }

    // A tap released on the item it pressed.
    void tap(const IndexPath& indexPath);

private:
    Hooks m_hooks;
    QList<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    // Cleared when the model goes, so that a tap in progress notices a delegate that destroyed
    // the view.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
