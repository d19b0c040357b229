/*
 * Makes the player tests' media fixtures by running the generator program, and measures them with
 * ffprobe. folder() runs the generator once per test program for each fixture clip, into a
 * temporary folder removed at exit. run() waits for a generator that writes a file and then exits,
 * while start() launches a long-running live HLS or RTMP feed and returns it still running.
 * endLive() stops such a feed, and the caller keeps ownership of the QProcess.
 */
#include "MediaFixtureFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Blocks for up to 60 s. A timeout or a nonzero exit adds a non-fatal gtest failure showing the
// generator's stderr and returns false, so the calling test goes on.
bool run(const QStringList& arguments)
{
    QProcess process;
    process.start(MediaFixtureFiles::toolPath(), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "media fixtures " << arguments.join(QLatin1Char(' ')).toStdString() << ": " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

std::unique_ptr<QProcess> start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    // Nothing reads the process's error channel, so its errors are sent straight to the test's own
    // output.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(MediaFixtureFiles::toolPath(), arguments);
    // A process that fails to start is still returned; the failure only shows in the test result.
    if (!process->waitForStarted(5000))
        ADD_FAILURE() << "media fixtures did not start";
    return process;
}

} // namespace

QString MediaFixtureFiles::toolPath() { return QStringLiteral(MIRELO_MEDIA_FIXTURES_PATH); }

QString MediaFixtureFiles::folder()
{
    // Made once for the program and removed as it exits, so that no run leaves its clips behind.
    static QTemporaryDir made;
    // A static local, so the lambda runs only on the first call. run()'s results are dropped: a
    // fixture that failed to generate shows only as a test failure.
    static const bool filled = [] {
        QDir(made.path()).mkpath(QStringLiteral("vod"));
        run({ QStringLiteral("vod-hls"), made.filePath(QStringLiteral("vod")), QStringLiteral("10") });
        run({ QStringLiteral("mp4"), made.filePath(QStringLiteral("clip.mp4")), QStringLiteral("10") });
        run({ QStringLiteral("sound-mp4"), made.filePath(QStringLiteral("sound.mp4")), QStringLiteral("3") });
        run({ QStringLiteral("pictures-mp4"), made.filePath(QStringLiteral("silent.mp4")), QStringLiteral("6") });
        run({ QStringLiteral("sound-first-ts"), made.filePath(QStringLiteral("sound-first.ts")), QStringLiteral("8") });
        return true;
    }();
    Q_UNUSED(filled);
    return made.path();
}

double MediaFixtureFiles::picturesStart(const QString& file)
{
    QProcess probe;
    probe.start(
        QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                       QStringLiteral("stream=codec_type,start_time"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file });
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return unknown;
    // One line per stream: "video,0.023222".
    double pictures = unknown;
    // Example: "audio,0.000000" and "video,0.023222" give 0.023222 − 0 = 0.023222. Without a
    // parsed video line, pictures stays NaN and so does the result.
    double earliest = std::numeric_limits<double>::infinity();
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        bool ok = false;
        const double start = fields.value(1).toDouble(&ok);
        // Skips the empty last line and any stream whose start_time does not parse as a number.
        if (!ok)
            continue;
        earliest = std::min(earliest, start);
        if (fields.value(0) == "video")
            pictures = start;
    }
    return pictures - earliest;
}

std::unique_ptr<QProcess> MediaFixtureFiles::startLive(const QString& folder)
{
    QDir().mkpath(folder);
    return start({ QStringLiteral("live-hls"), folder, QStringLiteral("3") });
}

std::unique_ptr<QProcess> MediaFixtureFiles::startRtmpFeed(const QString& url) { return start({ QStringLiteral("rtmp"), url }); }

bool MediaFixtureFiles::endLive(QProcess& process, int timeoutMs)
{
    // A generator that has already exited counts as ended.
    if (process.state() == QProcess::NotRunning)
        return true;
    process.write("end\n");
    // Closing stdin also gives the generator end-of-file after the "end" line.
    process.closeWriteChannel();
    if (process.waitForFinished(timeoutMs))
        return true;
    // Past the timeout it is killed and briefly reaped, and false reports that it did not end on
    // request.
    process.kill();
    process.waitForFinished(1000);
    return false;
}
