#pragma once

#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>

// The integer options a streaming player is made with: those of the demuxer, handed over when
// the address is opened ("max_delay" in microseconds, ...), and the player's own:
//   "framedrop"  0: never drop a late frame (each one waits for the paint of the one before);
//                N: drop at most N late frames in a row while painting falls behind, and besides
//                every frame whose next one is due already by the time it is ready, to catch up
//                after the machine held the player, and every frame the screen has not taken yet
//                when the next one is due (default 1)
class StreamPlayerOptions
{
public:
    static StreamPlayerOptions defaults();

    void setFormatOption(const QString& name, int value) { m_formatOptions.insert(name, value); }
    void setPlayerOption(const QString& name, int value) { m_playerOptions.insert(name, value); }

    const QMap<QString, int>& formatOptions() const { return m_formatOptions; }
    const QMap<QString, int>& playerOptions() const { return m_playerOptions; }
    // The player option, or `fallback` when it was never set.
    int playerOption(const QString& name, int fallback) const { return m_playerOptions.value(name, fallback); }

    // For tests: the clock on which the demuxer's deadline runs, so that a test moves the time on
    // instead of waiting for it. Read on the GUI thread a few times a second; the media program
    // runs its deadline that far ahead of its own steady clock.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void setDemuxerClock(Clock clock) { m_demuxerClock = std::move(clock); }
    const Clock& demuxerClock() const { return m_demuxerClock; }
    // For tests: the clock on which the application's own deadlines of the stream run (a stream
    // that shows nothing within 30 s of opening, or stops moving for 30 s while it plays, ends
    // with the error whatever its program says), read on the GUI thread.
    void setProgressClock(Clock clock) { m_progressClock = std::move(clock); }
    const Clock& progressClock() const { return m_progressClock; }

private:
    QMap<QString, int> m_formatOptions;
    QMap<QString, int> m_playerOptions;
    Clock m_demuxerClock;
    Clock m_progressClock;
};
