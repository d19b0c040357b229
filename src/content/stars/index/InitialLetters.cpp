#include "content/stars/index/InitialLetters.h"

#include "platform/foundation/JsonText.h"
#include "content/stars/index/HanziInitialLetterTable.h"

#include <QChar>

#include <array>

namespace {

// The 26 headings made once, so that grouping thousands of names copies a shared text instead of
// building one per name.
const std::array<QString, 26>& letterHeadings()
{
    static const std::array<QString, 26> headings = [] {
        std::array<QString, 26> made;
        for (int i = 0; i < 26; ++i) {
            made[i] = QString(QChar(u'A' + i));
        }
        return made;
    }();
    return headings;
}

bool isIdeographInTable(char32_t codePoint) { return codePoint >= hanziInitialTableFirst && codePoint <= hanziInitialTableLast; }

// One character with its diacritics taken off: decomposed, combining marks dropped, composed again
// (so that a Hangul syllable, which decomposes into letters, comes back whole). Empty when the
// character is a combining mark itself.
QString withoutDiacritics(char32_t codePoint)
{
    const QString decomposed = QString::fromUcs4(&codePoint, 1).normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar unit : decomposed) {
        if (unit.category() != QChar::Mark_NonSpacing) {
            bare.append(unit);
        }
    }
    return bare.normalized(QString::NormalizationForm_C);
}

// The code point starting at a position; a surrogate without its partner stands for itself.
char32_t codePointAt(const QString& text, qsizetype i)
{
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text.at(i + 1));
    }
    return unit.unicode();
}

QString capitalised(char32_t codePoint)
{
    const char32_t title = QChar::toTitleCase(codePoint);
    return QString::fromUcs4(&title, 1);
}

} // namespace

char InitialLetters::hanziInitialLetter(char16_t unit) noexcept
{
    if (isIdeographInTable(unit)) {
        return hanziInitialTable[unit - hanziInitialTableFirst];
    }
    return static_cast<char>(unit & 0xFF);
}

QString InitialLetters::indexLetter(const QString& name)
{
    if (name.isEmpty()) {
        return QStringLiteral("#");
    }
    const char letter = hanziInitialLetter(name.front().unicode());
    if (letter >= 'a' && letter <= 'z') {
        return letterHeadings()[letter - 'a'];
    }
    if (letter >= 'A' && letter <= 'Z') {
        return letterHeadings()[letter - 'A'];
    }
    return QStringLiteral("#");
}

QString InitialLetters::nameFirstLetter(const QString& starName, const QString& isAttention)
{
    if (JsonText::integerFromText(isAttention) == 1) {
        return followedGroup();
    }
    return indexLetter(starName);
}

// A whole-text transliteration (Mandarin to Latin, then diacritics stripped, then words capitalised)
// would give the same first character except that:
// - an ideograph with several readings gives the table's reading, which may differ from the one a
//   transliteration picks from the characters around it;
// - ideographs outside U+4E00 to U+9FA5 (the extensions, compatibility ideographs) are kept as they
//   are instead of being turned into Latin.
// Kana, Hangul and other scripts are kept by both, as a Mandarin transliteration leaves them alone.
QString InitialLetters::firstCharactor(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t codePoint = codePointAt(text, i);
        if (isIdeographInTable(codePoint)) {
            return letterHeadings()[hanziInitialLetter(static_cast<char16_t>(codePoint)) - 'a'];
        }
        if (QChar::isSurrogate(codePoint)) {
            return QString(QChar(static_cast<char16_t>(codePoint)));
        }
        const QString bare = withoutDiacritics(codePoint);
        if (!bare.isEmpty()) {
            // The composed character may still be two code units (a character beyond U+FFFF).
            return capitalised(codePointAt(bare, 0));
        }
        // A lone combining mark goes with the stripped diacritics; the next character leads.
        i += QChar::requiresSurrogates(codePoint) ? 2 : 1;
    }
    return QString();
}

QString InitialLetters::followedGroup() { return QStringLiteral("已关注"); }
