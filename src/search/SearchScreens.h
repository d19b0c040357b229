#pragma once

// Registers the factories of the search page (root of the second tab) and the search results.
void registerSearchScreens();
