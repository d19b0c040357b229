/*
 * Swaps in a missing-factory handler and, when it goes, restores the one that
 * setMissingFactoryHandler returned.
 */
#pragma once

#include "core/navigation/ScreenRegistry.h"

// Replaces the missing-factory handler while it lives.
class ScopedMissingFactoryHandler
{
public:
    explicit ScopedMissingFactoryHandler(ScreenRegistry::MissingFactoryHandler handler)
        : m_previous(ScreenRegistry::setMissingFactoryHandler(std::move(handler)))
    {
    }
    ~ScopedMissingFactoryHandler() { ScreenRegistry::setMissingFactoryHandler(std::move(m_previous)); }

    // It cannot be copied, because each copy would restore the previous handler again when it
    // went.
    ScopedMissingFactoryHandler(const ScopedMissingFactoryHandler&) = delete;
    ScopedMissingFactoryHandler& operator=(const ScopedMissingFactoryHandler&) = delete;

private:
    ScreenRegistry::MissingFactoryHandler m_previous;
};
