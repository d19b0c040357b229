#pragma once

#include "platform/ui/scroll/IndexPath.h"

#include <functional>

class SelectionModel;

// The item under the finger of a table or collection: highlighted while pressed, tapped (see
// SelectionModel::tap) when let go over the same item, forgotten without a tap when the press
// turns into a drag.
//
// The view decides where a press may pick an item (the left button, content that was not moving,
// not on a pinned header) and passes the item under it; the tracker decides the rest.
class CellPressTracker
{
public:
    // Shows or drops the highlight on the item's cell, when it has one on screen.
    using HighlightHook = std::function<void(const IndexPath&, bool highlighted)>;

    CellPressTracker(SelectionModel& selection, HighlightHook highlight);

    // A press on `item` (invalid: on no item). True when it picked the item, which then
    // highlights; false when the view should treat the press as its own.
    bool press(const IndexPath& item);
    bool isPressing() const { return m_pressed.isValid(); }
    IndexPath pressed() const { return m_pressed; }
    // The press ends over `item`: the highlight goes, and the pressed item is tapped when it is
    // `item`. False when no item was pressed.
    bool release(const IndexPath& item);
    // The press became a drag: the highlight goes and nothing is tapped.
    void cancel();
    // The cells were reloaded away: forgets the press.
    void reset() { m_pressed = IndexPath(); }

private:
    SelectionModel& m_selection;
    HighlightHook m_highlight;
    IndexPath m_pressed;
};
