#pragma once

// Registers the factory of the home screen, root of the first tab.
void registerHomeScreens();
