#pragma once

// Registers the factories of the star screens that other areas open: the performer list, the
// highlights grid and the highlights viewer.
void registerStarScreens();
