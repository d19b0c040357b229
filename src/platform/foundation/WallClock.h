#pragma once

#include <QDateTime>

#include <optional>

// The date and time of day in UTC, for screens that compare the server's dates with now. Tests
// pin it to a moment of their choosing; the program always reads the system's time.
class WallClock
{
public:
    WallClock() = delete;

    static QDateTime nowUtc();
    // The date and time of day where the user is, for texts that show "now". A moment pinned for
    // tests is given in its own time zone, so a test fixes the zone with the moment.
    static QDateTime nowLocal();
    // A fixed moment for tests; nothing goes back to the system's time.
    static void setNowForTesting(std::optional<QDateTime> now);
};
