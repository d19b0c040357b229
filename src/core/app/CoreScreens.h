#pragma once

// Makes the screens of the application core that other areas open by class name (the web page)
// known to the shell.
void registerCoreScreens();
