#pragma once

// Registers the personal centre's screens with the screen registry.
void registerMineScreens();
