#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

// A page a media program keeps up to date for the application, which maps it read-only: the
// player's clock and read-ahead, readable at any moment without a message (the application may
// be busy for a while and still asks the time), and a count the program's main thread bumps
// every few milliseconds while it runs, by which the application sees one that stopped.
struct MediaStatusPage
{
    static constexpr size_t kBytes = 4096;
    // How often the program writes the page.
    static constexpr int kBeatMs = 10;

    std::atomic<uint64_t> beats{ 0 };
    std::atomic<uint64_t> timeBits{ 0 };
    std::atomic<uint64_t> bufferedBits{ 0 };

    static uint64_t bitsOf(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static double valueOf(uint64_t bits)
    {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
};

static_assert(std::atomic<uint64_t>::is_always_lock_free, "the page is shared between processes");
static_assert(sizeof(MediaStatusPage) <= MediaStatusPage::kBytes);
