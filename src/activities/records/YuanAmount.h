#pragma once

#include <QString>

// Money of orders in whole cents. Prices arrive as decimal texts of yuan ("19.99") and totals are
// sent and shown with two decimals; counting in cents keeps 0.1 × 3 at 0.30 where a binary
// fraction would drift. Amounts are held within ±kLimitCents so that no product overflows.
class YuanAmount
{
public:
    // The leading decimal number of a text in cents, rounded to the nearest cent ("12.5" 1250,
    // " 0.105" 11, "abc" 0, "(null)" 0); a number past the limit is held at it.
    static qint64 centsFromText(const QString& text);
    // A count of units times a unit price, held within the limit.
    static qint64 times(qint64 cents, qint64 count);
    // Cents as yuan with two decimals, as "%.2f" writes them: 30 "0.30", -5 "-0.05".
    static QString text(qint64 cents);

    static constexpr qint64 kLimitCents = 1'000'000'000'000'000LL; // ten trillion yuan
};
