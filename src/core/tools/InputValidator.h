#pragma once

#include <QString>

// Checks of what users type into the account forms. Each check takes the whole text and refuses
// anything of the wrong kind; none of them raises an error.
class InputValidator
{
public:
    // A mainland mobile number, or any text that begins with the test prefix (see testPhonePrefix).
    // Logs the carrier of an accepted number.
    static bool validatePhone(const QString& text);
    // 5 to 32 characters: printable ASCII except space, apostrophe and backquote, plus "‘" (U+2018).
    static bool validatePsw(const QString& text);
    // Exactly 15 or 18 ASCII letters or digits.
    static bool validateIDCard(const QString& text);
    // Digits 0-9 only; the empty text is a number too.
    static bool textIsNumber(const QString& text);
    static bool validateEmail(const QString& text);

    // The prefix of the numbers that testers log in with: MIRELO_TEST_PHONE_PREFIX when it is set
    // and not empty, otherwise the built-in "370537".
    static QString testPhonePrefix();
};
