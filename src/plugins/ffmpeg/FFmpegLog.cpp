/*
 * Routes FFmpeg's log through a callback that formats each line, trims its newlines, escapes it
 * and writes it as a warning. One shared, mutex-guarded window counts the lines across all
 * threads. Lines past the per-second limit are only counted, and a later line or flush() reports
 * that count once the window's second is over.
 */
#include "FFmpegLog.h"

#include "platform/foundation/LogText.h"

#include <QDebug>
#include <QString>

#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace {

using Clock = std::chrono::steady_clock;

// FFmpeg's threads log at once: one window counts them all.
struct Window
{
    std::mutex mutex;
    Clock::time_point start;
    int written = 0;
    long long leftOut = 0;
};

Window& window()
{
    static Window shared;
    return shared;
}

void sayLeftOut(long long count)
{
    qWarning().noquote() << QStringLiteral("player: %1 more lines of FFmpeg's log left out").arg(count);
}

// Closes a window whose second is over; the caller holds its mutex.
void closeWindowIfOver(Window& current, Clock::time_point now)
{
    if (now - current.start < FFmpegLog::kWindow)
        return;
    if (current.leftOut > 0)
        sayLeftOut(current.leftOut);
    current.start = now;
    current.written = 0;
    current.leftOut = 0;
}

void writeLine(void* context, int level, const char* format, va_list arguments)
{
    // Lines less severe than FFmpeg's level are dropped before any formatting.
    if (level > av_log_get_level())
        return;
    // Each thread starts a line with FFmpeg's "[name @ address]" unless it is a line's rest.
    thread_local int printPrefix = 1;
    char line[1024];
    va_list copy;
    va_copy(copy, arguments);
    const int length = av_log_format_line2(context, level, format, copy, line, sizeof line, &printPrefix);
    va_end(copy);
    if (length <= 0)
        return;
    QString text = QString::fromUtf8(line);
    // A line made only of newlines ends up empty and does not count against the limit.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return;
    Window& current = window();
    std::lock_guard lock(current.mutex);
    closeWindowIfOver(current, Clock::now());
    // With kLinesPerSecond at 5, the sixth and later lines of a window only raise leftOut.
    if (current.written >= FFmpegLog::kLinesPerSecond) {
        ++current.leftOut;
        return;
    }
    ++current.written;
    qWarning().noquote() << QStringLiteral("player: ") + LogText::escaped(text);
}

} // namespace

void FFmpegLog::install() { av_log_set_callback(&writeLine); }

void FFmpegLog::flush()
{
    Window& current = window();
    // Taking writeLine's mutex keeps this from overlapping a line being counted.
    std::lock_guard lock(current.mutex);
    closeWindowIfOver(current, Clock::now());
}
