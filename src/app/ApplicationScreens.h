#pragma once

// Makes every screen that one area opens in another, by class name, known to the shell: the web
// page of the core, the login screen, the star trails, home and search, news, activities and
// live rooms. The application, the gallery and the shell tests call it once at start.
void registerApplicationScreens();
