/*
 * Accepts uploads and serves them back. Before storing anything, upload checks in order the method
 * (error 3), the token (2), folder and id syntax (4), a non-empty "file" part (5) and its size
 * (6). It then names the file from its detected type. m_files holds the bytes by path, and m_order
 * keeps first-upload order so the oldest files can be dropped past kMaxFiles. file() reads the
 * same map.
 */
#include "demo/media/MediaStore.h"

#include <QRegularExpression>

MediaStore::MediaStore(QString uploadToken)
    : m_uploadToken(std::move(uploadToken))
{
}

UploadResult MediaStore::upload(const DemoRequest& request)
{
    if (request.method != "POST")
        return { 3, QStringLiteral("请使用POST上传"), {} };
    // An empty configured token refuses every upload, whatever the request sends.
    if (m_uploadToken.isEmpty() || request.param(QStringLiteral("token")) != m_uploadToken)
        return { 2, QStringLiteral("上传凭证无效"), {} };

    // One to five segments of 1 to 32 word characters joined by single slashes. "avatar/u1"
    // passes, while "../x", "a//b" and a trailing "/" fail.
    static const QRegularExpression folder(QStringLiteral("^[A-Za-z0-9_]{1,32}(/[A-Za-z0-9_]{1,32}){0,4}$"));
    static const QRegularExpression uploadId(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    const QString suburl = request.param(QStringLiteral("suburl"));
    const QString id = request.param(QStringLiteral("uploadid"));
    if (!folder.match(suburl).hasMatch() || !uploadId.match(id).hasMatch())
        return { 4, QStringLiteral("上传参数错误"), {} };

    const DemoRequest::Part* filePart = nullptr;
    // When several parts are named "file", the last one wins.
    for (const DemoRequest::Part& part : request.parts) {
        if (part.name == QLatin1String("file"))
            filePart = &part;
    }
    if (!filePart || filePart->data.isEmpty())
        return { 5, QStringLiteral("没有收到文件"), {} };
    if (filePart->data.size() > kMaxFileBytes)
        return { 6, QStringLiteral("文件太大"), {} };

    const QByteArray contentType = contentTypeOf(filePart->data);
    // For example, suburl "avatar/u1", uploadid "abc" and PNG bytes give
    // "media/files/avatar/u1/abc.png". Because the extension comes from the bytes, one id uploaded
    // as PNG and then as JPEG is stored as two files.
    const QString path = QStringLiteral("media/files/%1/%2.%3").arg(suburl, id, extensionFor(contentType));
    // A re-upload to an existing path replaces its bytes but keeps its original place in m_order.
    if (!m_files.contains(path))
        m_order << path;
    m_files.insert(path, StoredFile{ filePart->data, contentType });
    // With 200 files stored, the 201st upload drops the one uploaded first.
    while (m_order.size() > kMaxFiles)
        m_files.remove(m_order.takeFirst());
    return { 0, QStringLiteral("上传成功"), path };
}

std::optional<MediaStore::StoredFile> MediaStore::file(const QString& relativePath) const
{
    const QString path = relativePath.startsWith(QLatin1Char('/')) ? relativePath.mid(1) : relativePath;
    const auto found = m_files.constFind(path);
    if (found == m_files.cend())
        return std::nullopt;
    return *found;
}

QByteArray MediaStore::contentTypeOf(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (data.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return "image/gif";
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return "image/webp";
    // Unrecognised bytes are still stored, served as octet-stream with the "bin" extension.
    return "application/octet-stream";
}

QString MediaStore::extensionFor(const QByteArray& contentType)
{
    if (contentType == "image/png")
        return QStringLiteral("png");
    if (contentType == "image/jpeg")
        return QStringLiteral("jpg");
    if (contentType == "image/gif")
        return QStringLiteral("gif");
    if (contentType == "image/webp")
        return QStringLiteral("webp");
    return QStringLiteral("bin");
}
