/*
 * Saves pictures as PNG files into a folder on this machine. A save checks the refusal switch and
 * the image, writes a new file, and logs the outcome. It then answers the completion with the
 * error text (empty on success) from a zero-delay Clock::singleShot rather than within the call.
 * write() creates the folder when needed, picks an unused name, and records the path it wrote.
 */
#include "platform/services/LocalPhotoAlbum.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RandomText.h"
#include "platform/services/ServiceLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString newFileName()
{
    // The name joins the local time to the millisecond with six random lowercase letters, so names
    // sort by when they were saved.
    return QStringLiteral("Mirelo_%1_%2.png")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")), RandomText::lowerCase(6));
}

} // namespace

LocalPhotoAlbum::LocalPhotoAlbum(QObject* parent)
    : PhotoAlbum(parent)
    , m_folder(defaultFolder())
{
}

QString LocalPhotoAlbum::defaultFolder()
{
    // A configured folder is used exactly as given, with no check that it exists.
    const QString configured = qEnvironmentVariable("MIRELO_ALBUM_DIR");
    if (!configured.isEmpty())
        return configured;
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Without a known pictures location, "Pictures" under the home folder stands in.
    if (pictures.isEmpty())
        pictures = QDir::home().filePath(QStringLiteral("Pictures"));
    return QDir(pictures).filePath(QStringLiteral("Mirelo"));
}

void LocalPhotoAlbum::saveImage(const QImage& image, Completion completion)
{
    QString error;
    // Refusal is checked first, so a refused album reports refusal even for a null image, and no
    // file is touched.
    if (m_refusesAccess)
        error = QLatin1String(kRefusedError);
    else if (image.isNull())
        error = QLatin1String(kWriteError);
    else
        error = write(image);
    // The file is logged only on success. After a failure m_lastSavedPath still holds the previous
    // save, so it is left out of the log.
    ServiceLog::shared()->append(QStringLiteral("album"), QStringLiteral("save"),
        { { QStringLiteral("file"), error.isEmpty() ? m_lastSavedPath : QString() }, { QStringLiteral("error"), error } });
    // The phone answers once the album has the picture, never within the call.
    Clock::singleShot(0, this, [completion = std::move(completion), error] {
        if (completion)
            completion(error);
    });
}

QString LocalPhotoAlbum::write(const QImage& image)
{
    // mkpath() succeeds when the folder already exists, and fails on an empty path or a folder it
    // cannot create.
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return QLatin1String(kWriteError);
    const QDir folder(m_folder);
    QString path = folder.filePath(newFileName());
    // The random part makes a clash all but impossible; a new draw settles one.
    for (int attempt = 0; QFileInfo::exists(path) && attempt < 8; ++attempt)
        path = folder.filePath(newFileName());
    if (QFileInfo::exists(path))
        return QLatin1String(kWriteError);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit() puts it in place, so a failed encode
    // or write leaves no partial picture under the name.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return QLatin1String(kWriteError);
    // The path is recorded only after commit() succeeds.
    m_lastSavedPath = path;
    return {};
}
