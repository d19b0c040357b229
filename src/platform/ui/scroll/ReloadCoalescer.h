#pragma once

#include <functional>

class QObject;

// Stale content of a table or collection, reloaded once at the end of the current turn of the
// event loop however often it was marked stale in that turn (setting the data source, the
// delegate, a row height, a reload asked for in the middle of a layout pass).
//
// Like a phone's table the view loads on its next layout; a query before that loads it at once
// (the view checks isNeeded() and reloads itself, which calls clear()).
class ReloadCoalescer
{
public:
    // `context` is the view that holds the coalescer: `reload` runs in its thread, and never once
    // it is gone. A new view has never loaded, so it starts stale.
    ReloadCoalescer(QObject* context, std::function<void()> reload);

    bool isNeeded() const { return m_needed; }
    // Stale: one reload is scheduled for the end of this turn, unless one already is.
    void setNeeded();
    // Stale, but the view reloads at a moment of its own (the end of a batch of updates).
    void markNeeded() { m_needed = true; }
    // The view is reloading now.
    void clear() { m_needed = false; }

private:
    QObject* m_context;
    std::function<void()> m_reload;
    bool m_needed = true;
    bool m_scheduled = false;
};
