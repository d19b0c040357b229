#pragma once

// Registers the factories of the screens of the application core that other areas open: the web
// page.
void registerCoreScreens();
