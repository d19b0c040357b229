// The media upload server: takes the multipart part "file" of an upload whose token matches the
// configured one, keeps the bytes in memory and serves them back under the relative address it
// answered ("media/files/<suburl>/<uploadid>.<ext>"). Folder and id are checked character by
// character, so no address can leave the media folder; sizes and counts are bounded.
#pragma once

#include "demo/media/UploadResult.h"
#include "demo/server/DemoRequest.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class MediaStore
{
public:
    static constexpr qsizetype kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxFiles = 200;

    explicit MediaStore(QString uploadToken);

    UploadResult upload(const DemoRequest& request);

    struct StoredFile
    {
        QByteArray data;
        QByteArray contentType;
    };
    // The file stored under the relative address, with or without the leading "/".
    std::optional<StoredFile> file(const QString& relativePath) const;

private:
    static QByteArray contentTypeOf(const QByteArray& data);
    static QString extensionFor(const QByteArray& contentType);

    QString m_uploadToken;
    QHash<QString, StoredFile> m_files;
    QStringList m_order; // oldest first, for dropping the oldest beyond kMaxFiles
};
