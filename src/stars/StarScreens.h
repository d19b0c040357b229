#pragma once

// Registers the factories of the star screens that other areas open: the performer list, the
// highlights grid, the highlights viewer, the star directory and the followed stars.
void registerStarScreens();
