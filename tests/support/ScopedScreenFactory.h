#pragma once

#include "core/navigation/ScreenRegistry.h"

// Puts a factory in place for one destination while it lives, and the earlier one (or none) back
// when it goes, also when the test fails half-way.
class ScopedScreenFactory
{
public:
    ScopedScreenFactory(Destination destination, ScreenRegistry::Factory factory)
        : m_destination(destination)
        , m_previous(ScreenRegistry::factory(destination))
    {
        ScreenRegistry::registerFactory(destination, std::move(factory));
    }
    ~ScopedScreenFactory() { ScreenRegistry::registerFactory(m_destination, m_previous); }

    ScopedScreenFactory(const ScopedScreenFactory&) = delete;
    ScopedScreenFactory& operator=(const ScopedScreenFactory&) = delete;

private:
    Destination m_destination;
    ScreenRegistry::Factory m_previous;
};
