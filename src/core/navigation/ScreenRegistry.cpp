/*
 * Keeps one screen factory per destination and turns a route into a new screen by calling the
 * matching one. registerFactory fills or clears entries, factory and hasFactory look them up, and
 * destinationsWithoutFactory checks every destination against the map. makeScreen logs a gap and
 * passes it to the missing-factory handler. The map and the handler are function-local statics,
 * built on first use.
 */
#include "core/navigation/ScreenRegistry.h"

#include <QDebug>
#include <map>

#include "platform/ui/ViewController.h"

namespace {

std::map<Destination, ScreenRegistry::Factory>& factories()
{
    // Built on first call, so a registration made at start-up from another file finds it ready
    // whatever the order of initialisation.
    static std::map<Destination, ScreenRegistry::Factory> map;
    return map;
}

ScreenRegistry::MissingFactoryHandler& missingFactoryHandler()
{
    static ScreenRegistry::MissingFactoryHandler handler;
    return handler;
}

} // namespace

void ScreenRegistry::registerFactory(Destination destination, Factory factory)
{
    // An empty std::function erases the entry, after which hasFactory answers false for that
    // destination.
    if (factory)
        factories()[destination] = std::move(factory);
    else
        factories().erase(destination);
}

ScreenRegistry::Factory ScreenRegistry::factory(Destination destination)
{
    const auto it = factories().find(destination);
    return it == factories().end() ? Factory() : it->second;
}

bool ScreenRegistry::hasFactory(Destination destination) { return factories().contains(destination); }

QList<Destination> ScreenRegistry::destinationsWithoutFactory()
{
    QList<Destination> missing;
    for (Destination destination : allDestinations()) {
        if (!hasFactory(destination))
            missing << destination;
    }
    return missing;
}

ViewController* ScreenRegistry::makeScreen(const Route& route)
{
    const auto it = factories().find(route.destination);
    if (it == factories().end()) {
        qWarning().noquote() << "no screen factory for the destination" << destinationName(route.destination);
        // Nothing is called while no handler has been set; the log line above is all that remains.
        if (const MissingFactoryHandler& handler = missingFactoryHandler())
            handler(route.destination);
        return nullptr;
    }
    // A copy: a factory may register others while it runs.
    const Factory make = it->second;
    ViewController* screen = make(route);
    if (!screen) {
        qWarning() << "the screen factory made nothing for" << route;
        return nullptr;
    }
    // Only a name the factory left empty is filled, so a name the factory chose is kept.
    if (screen->objectName().isEmpty())
        screen->setObjectName(QString::fromLatin1(screen->metaObject()->className()));
    return screen;
}

ScreenRegistry::MissingFactoryHandler ScreenRegistry::setMissingFactoryHandler(MissingFactoryHandler handler)
{
    return std::exchange(missingFactoryHandler(), std::move(handler));
}
