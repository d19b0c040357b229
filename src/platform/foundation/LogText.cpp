/*
 * Escapes control characters and backslashes in one pass, after a first scan hands back texts that
 * need nothing.
 */
#include "platform/foundation/LogText.h"

#include <algorithm>

namespace {

// C0, DEL and C1; other non-ASCII characters are kept as they are.
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

} // namespace

QString LogText::escaped(const QString& text)
{
    // Most texts have nothing to escape: they are handed back untouched, without a copy.
    const auto needsEscape = [](QChar c) { return isControl(c.unicode()) || c == QLatin1Char('\\'); };
    if (std::none_of(text.cbegin(), text.cend(), needsEscape))
        return text;
    QString written;
    // Leaves room for a few escapes beyond the length; more make the text grow as needed.
    written.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            written += QLatin1String("\\\\");
            break;
        case u'\r':
            written += QLatin1String("\\r");
            break;
        case u'\n':
            written += QLatin1String("\\n");
            break;
        case u'\t':
            written += QLatin1String("\\t");
            break;
        default:
            // ESC (0x1b) becomes "\x1b": two lowercase hex digits, padded with a zero.
            if (isControl(c.unicode()))
                written += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                written += c;
        }
    }
    return written;
}
