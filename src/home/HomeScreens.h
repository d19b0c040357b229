#pragma once

// Registers the factories of the home, discovery and search screens that other areas open: the
// three tab roots and the search results.
void registerHomeScreens();
