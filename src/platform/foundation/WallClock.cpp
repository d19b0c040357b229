/*
 * Gives "now" from a moment pinned for tests when one is set, else from the system clock; nowUtc
 * converts a pinned moment to UTC.
 */
#include "platform/foundation/WallClock.h"

namespace {
std::optional<QDateTime>& pinned()
{
    static std::optional<QDateTime> now;
    return now;
}
} // namespace

QDateTime WallClock::nowUtc() { return pinned() ? pinned()->toUTC() : QDateTime::currentDateTimeUtc(); }

QDateTime WallClock::nowLocal() { return pinned() ? *pinned() : QDateTime::currentDateTime(); }

void WallClock::setNowForTesting(std::optional<QDateTime> now) { pinned() = std::move(now); }
