/*
 * Turns a decimal price text into whole cents without floating point, multiplies cents by a count
 * and formats cents as yuan. Both arithmetic functions return ±kLimitCents instead of overflowing.
 */
#include "activities/records/YuanAmount.h"

#include <limits>

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The digits of the number, without its point, and the power of ten they are scaled by:
// "12.5" is 125 × 10^-1, "1e+21" is 1 × 10^21.
struct Decimal
{
    QString digits;
    qint64 exponent = 0;
    bool negative = false;
};

// Only the leading number is read and any text after it is ignored; "abc" has no digits and ends
// as 0 cents.
Decimal leadingDecimal(const QString& text)
{
    Decimal number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        number.negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    for (; i < n && isDigit(text.at(i)); ++i)
        number.digits += text.at(i);
    if (i < n && text.at(i) == QLatin1Char('.')) {
        for (++i; i < n && isDigit(text.at(i)); ++i) {
            number.digits += text.at(i);
            --number.exponent;
        }
    }
    // An exponent is read only after digits and with at least one character after the "e"; a text
    // ending in "1e" keeps exponent 0.
    if (number.digits.isEmpty() || i + 1 >= n || (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E')))
        return number;
    qsizetype j = i + 1;
    bool negativeExponent = false;
    if (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')) {
        negativeExponent = text.at(j) == QLatin1Char('-');
        ++j;
    }
    qint64 exponent = 0;
    bool any = false;
    for (; j < n && isDigit(text.at(j)); ++j) {
        any = true;
        // The exponent is capped at 100000 so that a long run of exponent digits cannot overflow.
        exponent = std::min<qint64>(exponent * 10 + text.at(j).digitValue(), 100000);
    }
    if (any)
        number.exponent += negativeExponent ? -exponent : exponent;
    return number;
}

} // namespace

qint64 YuanAmount::centsFromText(const QString& text)
{
    const Decimal number = leadingDecimal(text);
    // Cents are the digits scaled by 10^(exponent + 2); the first digit dropped rounds.
    const qint64 shift = number.exponent + 2;
    // For "12.345", digits 12345 and exponent -3 give shift -1, so 4 digits are kept: 1234, and
    // the dropped 5 rounds it up to 1235. For "1e+21", shift 23 keeps the single 1, and the zeros
    // loop passes the limit.
    qsizetype kept = number.digits.size() + std::min<qint64>(shift, 0);
    qint64 cents = 0;
    for (qsizetype i = 0; i < kept; ++i) {
        cents = cents * 10 + number.digits.at(i).digitValue();
        if (cents > kLimitCents)
            return number.negative ? -kLimitCents : kLimitCents;
    }
    // A zero stops the loop early, since more zeros cannot change it.
    for (qint64 zeros = std::max<qint64>(shift, 0); zeros > 0 && cents != 0; --zeros) {
        cents *= 10;
        if (cents > kLimitCents)
            return number.negative ? -kLimitCents : kLimitCents;
    }
    // kept is negative when the number lies far below a cent: "5e-5" has shift -3 and kept -2, so
    // no digit is read, rounding is skipped and the result is 0.
    if (kept >= 0 && kept < number.digits.size() && number.digits.at(kept).digitValue() >= 5)
        cents = std::min(cents + 1, kLimitCents);
    // The sign comes last, after rounding the magnitude: "-0.005" rounds to 1 cent and gives -1.
    return number.negative ? -cents : cents;
}

qint64 YuanAmount::times(qint64 cents, qint64 count)
{
    qint64 product = 0;
    // On overflow or beyond the limit, the sign of the result comes from the operands' signs:
    // times(-1200, 3) is -3600, and a huge negative product gives -kLimitCents.
    if (__builtin_mul_overflow(cents, count, &product) || product > kLimitCents || product < -kLimitCents)
        return (cents < 0) != (count < 0) ? -kLimitCents : kLimitCents;
    return product;
}

QString YuanAmount::text(qint64 cents)
{
    // The sign is written separately and the cents are padded to two digits: -1205 gives "-12.05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
