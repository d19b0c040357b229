/*
 * Turns a press and its release into a highlight and, over the same item, a tap on the
 * SelectionModel; the press state lives in m_pressed between calls.
 */
#include "platform/ui/scroll/CellPressTracker.h"

#include "platform/ui/scroll/SelectionModel.h"

#include <utility>

CellPressTracker::CellPressTracker(SelectionModel& selection, HighlightHook highlight)
    : m_selection(selection)
    , m_highlight(std::move(highlight))
{
}

bool CellPressTracker::press(const IndexPath& item)
{
    // With selection off the press picks nothing, so the view handles it.
    m_pressed = m_selection.allowsSelection() ? item : IndexPath();
    if (!m_pressed.isValid())
        return false;
    m_highlight(m_pressed, true);
    return true;
}

bool CellPressTracker::release(const IndexPath& item)
{
    // Cleared before the hooks run, so a call made from them sees no press.
    const IndexPath pressed = std::exchange(m_pressed, IndexPath());
    if (!pressed.isValid())
        return false;
    m_highlight(pressed, false);
    if (item == pressed)
        m_selection.tap(pressed);
    return true;
}

void CellPressTracker::cancel()
{
    const IndexPath pressed = std::exchange(m_pressed, IndexPath());
    if (pressed.isValid())
        m_highlight(pressed, false);
}
