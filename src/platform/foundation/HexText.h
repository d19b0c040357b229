#pragma once

#include <QString>

// Texts written as the hex digits of their UTF-8 bytes.
class HexText
{
public:
    // Each UTF-8 byte as two lower-case hex digits.
    static QString toHex(const QString& text);
    // Hex digit pairs back to the UTF-8 text; characters that are not hex digits are skipped and,
    // with an odd number of digits, the first one stands for a byte of its own.
    static QString fromHex(const QString& hex);
};
