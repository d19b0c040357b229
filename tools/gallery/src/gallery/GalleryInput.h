#pragma once

class QWidget;
class TableView;

// Touches the way a finger does: through the window, at the centre of what is aimed at. Each
// returns false, touching nothing, when another view lies over the target.
namespace GalleryInput {

bool tap(QWidget* view);
bool tapRow(TableView* table, int row);

// Lets the event loop run (network replies, timers, animations) until `ms` have passed.
void idle(int ms);

} // namespace GalleryInput
