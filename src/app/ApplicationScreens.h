#pragma once

// Registers every area's screen factories (ScreenRegistry): the web page of the core, the login
// screen, the star trails, home and search, news, activities and live rooms. The application, the
// gallery and the shell tests call it once at start.
void registerApplicationScreens();
