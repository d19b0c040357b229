/*
 * Converts texts to and from the hex digits of their UTF-8 bytes.
 */
#include "platform/foundation/HexText.h"

QString HexText::toHex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

QString HexText::fromHex(const QString& hex) { return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1())); }
