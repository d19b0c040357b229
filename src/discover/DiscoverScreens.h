#pragma once

// Registers the factory of the discover hub, root of the third tab.
void registerDiscoverScreens();
