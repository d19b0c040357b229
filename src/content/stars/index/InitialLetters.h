#pragma once

#include <QString>

// The letter a star is filed under in the star directory's A-Z index, and the first Latin letter
// of a name, both without a transliteration at run time: ideographs are read from a constant table
// of pinyin initials.
class InitialLetters
{
public:
    // The first pinyin letter (lower case) of an ideograph from U+4E00 to U+9FA5. Any other code
    // unit gives the character of its low eight bits: a Latin letter or digit itself, hiragana
    // U+3042 "B", a unit ending in 00 the zero character. One table read; allocates nothing.
    static char hanziInitialLetter(char16_t unit) noexcept;

    // The heading of the directory group of a name: "A" to "Z" from hanziInitialLetter of its
    // first code unit, upper-cased, or "#" when that is no ASCII letter (also for an empty name).
    static QString indexLetter(const QString& name);

    // A star's group: "已关注" (followed) when the integer value of isAttention is 1, otherwise
    // indexLetter of the name.
    static QString nameFirstLetter(const QString& starName, const QString& isAttention);

    // The first character of the name written in Latin letters, capitalised: a leading ideograph
    // gives its table letter, a Latin letter loses its diacritics, any other character is kept.
    // The empty text for an empty name or one of combining marks only.
    static QString firstCharactor(const QString& text);

    // The heading shown for followed stars.
    static QString followedGroup();
};
