#pragma once

#include <QList>
#include <functional>

#include "core/navigation/Destination.h"
#include "core/navigation/Route.h"

class ViewController;

// The factories of the screens one area opens in another, one per destination. Each area
// registers its own at start-up (registerTrailScreens() and the like); a factory makes its screen
// and hands it the route's inputs through the screen's typed setters.
//
// A destination without a factory is a fault of the build: making its screen logs it and calls
// the missing-factory handler, which the test programs turn into a test failure.
class ScreenRegistry
{
public:
    using Factory = std::function<ViewController*(const Route& route)>;
    using MissingFactoryHandler = std::function<void(Destination destination)>;

    // Replaces the destination's factory; an empty factory removes it.
    static void registerFactory(Destination destination, Factory factory);
    static Factory factory(Destination destination);
    static bool hasFactory(Destination destination);
    static QList<Destination> destinationsWithoutFactory();

    // A new screen for the route, owned by the caller, with an object name (its class name) when
    // the factory gave it none. Null when the destination has no factory or its factory made
    // nothing; both are logged.
    static ViewController* makeScreen(const Route& route);

    // Called for a destination without a factory; answers the handler it replaces. The default
    // only logs.
    static MissingFactoryHandler setMissingFactoryHandler(MissingFactoryHandler handler);
};
