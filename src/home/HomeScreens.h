#pragma once

// Makes the home, discovery and search screens that other areas open by class name known to the
// shell: the three tab roots and the search results.
void registerHomeScreens();
