#pragma once

#include <QString>

// Message digests in the text form the server expects.
class Digest
{
public:
    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits. The bytes end at the first NUL,
    // as they do when the text passes through a C string.
    static QString md5Hex(const QString& text);
};
