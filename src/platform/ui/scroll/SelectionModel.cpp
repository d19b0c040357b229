/*
 * Keeps the selected index paths in the order they were selected and sends every change through
 * setSelected, which edits the list and calls the show hook. select and deselectAll only show
 * their changes, while tap also calls didSelect and didDeselect. m_alive is a shared flag that tap
 * copies, so it can still check it after a hook has destroyed the model.
 */
#include "platform/ui/scroll/SelectionModel.h"

#include <algorithm>

SelectionModel::SelectionModel(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

// A tap holding its own copy of the flag sees false and stops.
SelectionModel::~SelectionModel() { *m_alive = false; }

QList<IndexPath> SelectionModel::sortedPaths() const
{
    QList<IndexPath> paths = m_selected;
    std::sort(paths.begin(), paths.end());
    return paths;
}

IndexPath SelectionModel::first() const { return m_selected.isEmpty() ? IndexPath() : *std::min_element(m_selected.begin(), m_selected.end()); }

// A path already selected is not added twice; the show hook is called even when the list did not
// change.
void SelectionModel::setSelected(const IndexPath& indexPath, bool selected, bool animated)
{
    if (selected) {
        if (!m_selected.contains(indexPath))
            m_selected.append(indexPath);
    } else {
        m_selected.removeAll(indexPath);
    }
    if (m_hooks.show)
        m_hooks.show(indexPath, selected, animated);
}

void SelectionModel::select(const IndexPath& indexPath, bool animated)
{
    if (!m_allowsMultipleSelection)
        for (const IndexPath& path : QList<IndexPath>(m_selected))
            if (path != indexPath)
                setSelected(path, false, animated);
    setSelected(indexPath, true, animated);
}

void SelectionModel::deselectAll(bool animated)
{
    for (const IndexPath& path : QList<IndexPath>(m_selected))
        setSelected(path, false, animated);
}

void SelectionModel::tap(const IndexPath& indexPath)
{
    // This copy keeps the flag readable after the model itself has been destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_allowsMultipleSelection && m_selected.contains(indexPath)) {
        setSelected(indexPath, false, false);
        if (m_hooks.didDeselect)
            m_hooks.didDeselect(indexPath);
        return;
    }
    if (!m_allowsMultipleSelection) {
        for (const IndexPath& path : QList<IndexPath>(m_selected)) {
            if (path == indexPath)
                continue;
            setSelected(path, false, false);
            if (m_hooks.didDeselect)
                m_hooks.didDeselect(path);
            // Checked after each didDeselect, since the delegate may have destroyed the model.
            if (!*alive)
                return;
        }
    }
    // In single selection, a tap on the item already selected skips the loop and reports didSelect
    // for it again.
    setSelected(indexPath, true, false);
    if (m_hooks.didSelect)
        m_hooks.didSelect(indexPath);
}
