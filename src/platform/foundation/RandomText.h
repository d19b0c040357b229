#pragma once

#include <QString>

// Random texts over 36-character alphabets (digits and one case of Latin letters), drawn from the
// operating system's random source; nothing is seeded.
class RandomText
{
public:
    static QString upperCase(int length); // from "1234567890ABC…Z"
    static QString lowerCase(int length); // from "1234567890abc…z"
};
