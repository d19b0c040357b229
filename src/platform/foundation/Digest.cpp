/*
 * Hashes the UTF-8 bytes of a text with MD5 and returns the digest's hex digits as a QString.
 */
#include "platform/foundation/Digest.h"

#include <QCryptographicHash>

QString Digest::md5Hex(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
