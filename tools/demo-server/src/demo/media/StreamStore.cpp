/*
 * Produces the demo video files and serves them from disk. start() makes a temporary folder and
 * two threads: one writes the replay and then the highlights, the other writes the live stream
 * until m_stopping is set. file() reads the current file on every call. The destructor joins both
 * threads in its body, which runs before the m_folder member is destroyed, so the folder is
 * removed only after the writers have finished.
 */
#include "demo/media/StreamStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef MIRELO_DEMO_STREAMS
#include "MediaFixtures.h"

#include <QDebug>

extern "C" {
#include <libavutil/log.h>
}
#endif

const QString StreamStore::kReplay = QStringLiteral("replay/index.m3u8");
const QString StreamStore::kLive = QStringLiteral("live/index.m3u8");

QString StreamStore::highlight(int n) { return QStringLiteral("highlights/clip-%1.mp4").arg(n); }

StreamStore::~StreamStore()
{
    // This must be set before the joins. The live writer's callback returns false once it is set,
    // and the highlight loop checks it between clips.
    m_stopping = true;
    if (m_vod.joinable())
        m_vod.join();
    if (m_live.joinable())
        m_live.join();
}

bool StreamStore::start()
{
#ifdef MIRELO_DEMO_STREAMS
    // Calling start() again does nothing and reports success.
    if (m_started)
        return true;
    // FFmpeg's notes on every segment written stay out of the server's log.
    av_log_set_level(AV_LOG_ERROR);
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return false;
    const QString root = m_folder->path();
    for (const QString& sub : { QStringLiteral("replay"), QStringLiteral("live"), QStringLiteral("highlights") })
        QDir(root).mkpath(sub);
    // `root` is captured by value; `this` stays valid because the destructor joins this thread.
    m_vod = std::thread([root, this] {
        std::string error;
        if (!MediaFixtures::writeVodHls((root + QStringLiteral("/replay")).toStdString(), 60, &error))
            qWarning() << "demo streams: the replay:" << error.c_str();
        // Clip 1 is passed 15 and clip 2 is passed 20. Clips not yet begun are skipped once
        // stopping starts.
        for (int n = 1; n <= kHighlights && !m_stopping; ++n) {
            if (!MediaFixtures::writeMp4((root + QLatin1Char('/') + highlight(n)).toStdString(), 10 + 5 * n, &error))
                qWarning() << "demo streams: a highlight:" << error.c_str();
        }
    });
    m_live = std::thread([root, this] {
        std::string error;
        if (!MediaFixtures::writeLiveHls((root + QStringLiteral("/live")).toStdString(), 3, [this] { return !m_stopping.load(); }, &error))
            qWarning() << "demo streams: the live stream:" << error.c_str();
    });
    m_started = true;
    return true;
#else
    return false;
#endif
}

std::optional<StreamStore::StoredFile> StreamStore::file(const QString& relativePath) const
{
    // Requests are refused before start(), as are empty paths, any ".." segment and absolute
    // paths, so lookups stay inside the temporary folder.
    if (!m_folder || relativePath.isEmpty() || relativePath.split(QLatin1Char('/')).contains(QStringLiteral(".."))
        || QDir::isAbsolutePath(relativePath))
        return std::nullopt;
    QFile file(QDir(m_folder->path()).filePath(relativePath));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The content type comes from the suffix alone; any other suffix is served as octet-stream.
    QByteArray type = "application/octet-stream";
    if (relativePath.endsWith(QLatin1String(".m3u8")))
        type = "application/vnd.apple.mpegurl";
    else if (relativePath.endsWith(QLatin1String(".ts")))
        type = "video/mp2t";
    else if (relativePath.endsWith(QLatin1String(".mp4")))
        type = "video/mp4";
    return StoredFile{ file.readAll(), type };
}
