/*
 * Reads a text member of a parsed CBOR map straight from the bytes QtCore's private container
 * stores, without building a QString. keyOf and valueOf check the index and pass the member's
 * reference to at, which records a pointer, a byte count and the encoding form. is and writeTo
 * then branch on that form to compare with a Latin-1 name or to decode into the caller's UTF-16
 * buffer. Every result views the map's own memory.
 */
#include "platform/foundation/StoredText.h"

#include <QtCore/private/qcborvalue_p.h>
#include <QtCore/private/qstringconverter_p.h>

#include <QAnyStringView>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

namespace {

// A reference into a CBOR container, opened to the container and the element's index.
struct OpenedRef : QCborValueConstRef
{
    // Deriving from QCborValueConstRef reaches its protected container pointer d and index i,
    // which the two accessors below return.
    explicit OpenedRef(QCborValueConstRef ref)
        : QCborValueConstRef(ref)
    {
    }
    const QCborContainerPrivate* container() const { return d; }
    qsizetype index() const { return i; }
};

} // namespace

StoredText StoredText::keyOf(const QCborMap& object, qsizetype index)
{
    // A negative or too-large index gives an empty StoredText (Form::None) rather than reading
    // past the map.
    if (index < 0 || index >= object.size())
        return {};
    return at((*(object.constBegin() + index)).first);
}

StoredText StoredText::valueOf(const QCborMap& object, qsizetype index)
{
    if (index < 0 || index >= object.size())
        return {};
    return at((*(object.constBegin() + index)).second);
}

StoredText StoredText::at(QCborValueConstRef element)
{
    const OpenedRef ref(element);
    const QCborContainerPrivate* container = ref.container();
    // A reference with no container has no element to read, so it holds no text.
    if (!container)
        return {};
    const QtCbor::Element& stored = container->elements.at(ref.index());
    if (stored.type != QCborValue::String)
        return {};
    const QtCbor::ByteData* bytes = container->byteData(stored);
    // A missing byte record or a zero length leaves Form::None, so the empty string is read the
    // ordinary way, as isText() says.
    if (!bytes || bytes->len <= 0)
        return {};
    StoredText text;
    text.m_data = bytes->byte();
    text.m_bytes = bytes->len;
    // The UTF-16 flag is checked first, then ASCII; a string with neither flag is kept as UTF-8
    // bytes.
    if (stored.flags & QtCbor::Element::StringIsUtf16)
        text.m_form = Form::Utf16;
    else if (stored.flags & QtCbor::Element::StringIsAscii)
        text.m_form = Form::Ascii;
    else
        text.m_form = Form::Utf8;
    return text;
}

bool StoredText::is(QLatin1StringView name) const
{
    switch (m_form) {
    case Form::None:
        return false;
    case Form::Utf16:
        // m_bytes counts bytes, so halving gives UTF-16 units: 10 stored bytes compare as 5
        // characters.
        return QStringView(reinterpret_cast<const char16_t*>(m_data), m_bytes / 2) == name;
    case Form::Ascii:
        // Each ASCII byte is the same Latin-1 character, so an equal length and equal bytes are
        // enough.
        return m_bytes == name.size() && std::memcmp(m_data, name.data(), std::size_t(m_bytes)) == 0;
    case Form::Utf8:
        // Not byte for byte: a Latin-1 name's bytes can spell another text's UTF-8.
        return QAnyStringView::equal(QUtf8StringView(m_data, m_bytes), name);
    }
    return false;
}

qsizetype StoredText::writeTo(char16_t* out) const
{
    switch (m_form) {
    case Form::None:
        return 0;
    case Form::Utf16:
        std::memcpy(out, m_data, std::size_t(m_bytes / 2) * sizeof(char16_t));
        return m_bytes / 2;
    case Form::Ascii:
        // Each byte widens to one unit, so the units written equal the byte count.
        std::transform(m_data, m_data + m_bytes, out, [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        return m_bytes;
    case Form::Utf8:
        // The decoder QString::fromUtf8 uses, so the text reads the same either way.
        return reinterpret_cast<char16_t*>(QUtf8::convertToUnicode(reinterpret_cast<QChar*>(out), QByteArrayView(m_data, m_bytes)))
            - out;
    }
    return 0;
}
