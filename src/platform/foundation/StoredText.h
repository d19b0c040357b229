#pragma once

#include <QCborMap>
#include <QLatin1StringView>
#include <QtGlobal>

// A text of a parsed JSON object, read where the parser stored it.
//
// Qt's public API hands out a parsed text only as a new QString, and compares a member's key in
// place only through a reference-counted value: two atomic instructions for every key checked.
// A list reply of a thousand records checks and copies some fourteen thousand of them, and the
// counting and the copies were nearly half the time its records took to read. Qt's container keeps each text as
// UTF-8, ASCII or UTF-16 bytes; this class reads those bytes through QtCore's private interface,
// which ties it to the Qt it is built with (the build takes Qt's private headers of the same
// version, so a change of layout fails the build rather than the reading).
//
// A StoredText views memory of the object it was taken from: valid while that object lives and is
// not changed.
class StoredText
{
public:
    // The key or the value of member `index` of `object`; no text for an index out of range.
    static StoredText keyOf(const QCborMap& object, qsizetype index);
    static StoredText valueOf(const QCborMap& object, qsizetype index);

    // Holds a text of at least one character; anything else (another type, the empty text) holds
    // none and is read the ordinary way.
    bool isText() const { return m_form != Form::None; }
    // The text is `name`, in Latin-1 (a member name, never empty).
    bool is(QLatin1StringView name) const;
    // The most UTF-16 code units the text takes.
    qsizetype mostLength() const { return m_form == Form::Utf16 ? m_bytes / 2 : m_bytes; }
    // Writes the text as QString::fromUtf8 / fromLatin1 / the stored UTF-16 would hold it, with
    // room for mostLength() units at `out`; returns the units written.
    qsizetype writeTo(char16_t* out) const;

private:
    static StoredText at(QCborValueConstRef element);

    enum class Form : char { None, Utf8, Ascii, Utf16 };
    const char* m_data = nullptr;
    qsizetype m_bytes = 0;
    Form m_form = Form::None;
};
