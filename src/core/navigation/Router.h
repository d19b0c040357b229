#pragma once

#include "core/navigation/Route.h"

class NavigationController;
class ViewController;

// Opens routes: makes the destination's screen through its factory (ScreenRegistry) and shows it
// the way the route says. A pushed screen goes, animated, onto the navigation stack and hides the
// tab bar while it shows; a presented one gets a navigation stack of its own (an opaque bar, hidden,
// with "NavBar.png" behind it), presented, animated, from that stack. A web page opens only for a
// web address (WebAddress). Whatever is not opened is logged.
class Router
{
public:
    // Opens the route on the navigation stack of the screen the user sees (the application
    // delegate's getTopNavViewController()). Answers the screen opened, or null.
    static ViewController* open(const Route& route);
    // Opens the route on `navigation`; nothing without one.
    static ViewController* open(const Route& route, NavigationController* navigation);
};
