/*
 * Implements the account-form checks, each as one regular expression compiled once, on first use,
 * into a function-local static. Every pattern goes through whole(), so a match must cover the
 * entire text. validatePhone tries the test prefix first, then five number patterns, and logs a
 * carrier for each number it accepts.
 */
#include "core/tools/InputValidator.h"

#include <QDebug>
#include <QRegularExpression>

namespace {
bool matchesWhole(const QRegularExpression& expression, const QString& text) { return expression.match(text).hasMatch(); }

// anchoredPattern wraps the pattern in a non-capturing group, so each alternative is anchored; in
// validateIDCard a 16-character text therefore fails both branches.
QRegularExpression whole(const QString& pattern) { return QRegularExpression(QRegularExpression::anchoredPattern(pattern)); }
} // namespace

QString InputValidator::testPhonePrefix()
{
    const QString configured = qEnvironmentVariable("MIRELO_TEST_PHONE_PREFIX");
    // An empty prefix would let every text through, so it counts as unset.
    return configured.isEmpty() ? QStringLiteral("370537") : configured;
}

bool InputValidator::validatePhone(const QString& text)
{
    // Checked before any pattern, so a text that starts with the prefix passes even when letters
    // follow it.
    if (text.startsWith(testPhonePrefix()))
        return true;

    static const QRegularExpression anyMobile = whole(QStringLiteral("1(3[0-9]|5[0-35-9]|8[025-9])\\d{8}"));
    static const QRegularExpression chinaMobile = whole(QStringLiteral("1(34[0-8]|(3[5-9]|5[017-9]|8[278])\\d)\\d{7}"));
    static const QRegularExpression chinaTelecom = whole(QStringLiteral("1((33|53|8[09])[0-9]|349)\\d{7}"));
    static const QRegularExpression chinaUnicom = whole(QStringLiteral("1(3[0-2]|5[256]|8[56])\\d{8}"));
    static const QRegularExpression newerBlocks = whole(QStringLiteral("1(4[579]|7[05678]|8[134])\\d{8}"));

    // Each carrier match is computed once and serves both the accept test and the log below.
    const bool isMobile = matchesWhole(chinaMobile, text);
    const bool isTelecom = matchesWhole(chinaTelecom, text);
    const bool isUnicom = matchesWhole(chinaUnicom, text);
    if (!matchesWhole(anyMobile, text) && !isMobile && !isTelecom && !isUnicom && !matchesWhole(newerBlocks, text))
        return false;

    // The first match wins: a number that several carrier patterns accept is logged as the
    // earliest of them.
    if (isMobile)
        qDebug() << "China Mobile";
    else if (isTelecom)
        qDebug() << "China Telecom";
    else if (isUnicom)
        qDebug() << "China Unicom";
    else
        qDebug() << "Unknow";
    return true;
}

bool InputValidator::validatePsw(const QString& text)
{
    // The ranges a-z, A-Z, 0-9 and "+" to "<" (+ , - . / 0-9 : ; <) with the listed punctuation:
    // every printable ASCII character but space, "'" and "`", plus the left single quotation mark.
    static const QRegularExpression password = whole(QStringLiteral("[a-zA-Z0-9_.,!\"#$%&\\x{2018}*+-<=>?@\\[\\]\\\\^{}~|()]{5,32}"));
    return matchesWhole(password, text);
}

bool InputValidator::validateIDCard(const QString& text)
{
    static const QRegularExpression idCard = whole(QStringLiteral("[A-Za-z0-9]{15}|[A-Za-z0-9]{18}"));
    return matchesWhole(idCard, text);
}

bool InputValidator::textIsNumber(const QString& text)
{
    QString digits = text;
    // Any non-digit removed makes the copy differ, so "12a" becomes "12" and fails; this includes
    // non-ASCII digits.
    digits.removeIf([](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); });
    return digits == text;
}

bool InputValidator::validateEmail(const QString& text)
{
    static const QRegularExpression email = whole(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
    return matchesWhole(email, text);
}
