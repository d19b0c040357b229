/*
 * Checks in one pass whether a document of bytes would be taken by Qt's JSON reader, following
 * that reader's looser rules, and records where things lie without building any values. scan()
 * resets the state, then object(), array() and value() recurse over the shared cursor m_p, each
 * returning false on failure. A Role decides what is recorded: only a member of the top object
 * under the list key opens a kept list, whose elements' ranges go to m_elements. Only the members
 * of objects directly inside that list go to m_members, and each element holds its first member's
 * index and its member count.
 */
#include "platform/foundation/JsonScanner.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Qt's reader refuses deeper documents.
constexpr int kNestingLimit = 1024;
// Digits that always fit a 64-bit integer: such a number needs no conversion to be judged.
constexpr qsizetype kSafeDigits = 18;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

// Returns true only when the whole of the bytes is one object or array, followed by nothing but
// space.
bool JsonScanner::scan(QByteArrayView bytes, QLatin1StringView listKey)
{
    m_begin = bytes.data();
    m_end = m_begin + bytes.size();
    m_p = m_begin;
    m_depth = 0;
    m_listKey = listKey;
    m_isObject = false;
    m_listRange = Range();
    m_elements.clear();
    m_members.clear();

    // The reader skips a byte order mark only before more than the mark itself.
    if (m_end - m_p > 3 && uchar(m_p[0]) == 0xef && uchar(m_p[1]) == 0xbb && uchar(m_p[2]) == 0xbf)
        m_p += 3;
    // An empty or all-space document fails here, and a first byte other than { or [ fails below,
    // since the top must be a container.
    if (!skipSpace())
        return false;
    const char first = *m_p++;
    bool read = false;
    if (first == '{') {
        m_isObject = true;
        read = object(Role::Top);
    } else if (first == '[') {
        read = array(false);
    }
    if (!read) {
        m_isObject = false;
        m_listRange = Range();
        return false;
    }
    // Its result is not needed: reaching the end is exactly the success test that follows.
    skipSpace();
    return m_p == m_end;
}

bool JsonScanner::skipSpace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
        ++m_p;
    return m_p < m_end;
}

bool JsonScanner::value(Role role)
{
    // The byte is consumed before the switch, and the default case steps back so that number()
    // sees the sign or first digit. A comma or closing byte where a value belongs fails, as in
    // [1,].
    switch (*m_p++) {
    case 'n':
        return literal("ull", 3);
    case 't':
        return literal("rue", 3);
    case 'f':
        return literal("alse", 4);
    case '"': {
        bool escaped = false;
        return string(&escaped);
    }
    case '[':
        // Only the kept list's array gives its elements the Element role, and only objects in that
        // role record their members. Objects nested deeper are scanned but not recorded.
        return array(role == Role::KeptList);
    case '{':
        return object(role == Role::Element ? Role::Element : Role::Plain);
    case ',':
    case ']':
    case '}':
        return false;
    default:
        --m_p;
        return number();
    }
}

bool JsonScanner::literal(const char* rest, qsizetype length)
{
    // The reader wants a byte beyond the word before it looks at the word.
    if (m_end - m_p < length + 1)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (m_p[i] != rest[i])
            return false;
    m_p += length;
    return true;
}

bool JsonScanner::string(bool* escaped)
{
    *escaped = false;
    while (m_p < m_end) {
        const uchar c = uchar(*m_p);
        if (c == '"')
            break;
        if (c >= 0x80) {
            if (!utf8Character())
                return false;
            continue;
        }
        ++m_p;
        if (c != '\\')
            continue;
        *escaped = true;
        if (m_p >= m_end)
            return false;
        // Any one byte after the backslash stands for itself, but for \u and its four hex digits.
        if (*m_p++ != 'u')
            continue;
        if (m_end - m_p < 4)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!isHexDigit(m_p[i]))
                return false;
        m_p += 4;
    }
    // Running out of bytes before the closing quote fails.
    if (m_p >= m_end)
        return false;
    ++m_p;
    // A text is always followed by something in a document the reader takes.
    return m_p < m_end;
}

bool JsonScanner::utf8Character()
{
    const uchar lead = uchar(*m_p);
    qsizetype length = 0;
    char32_t least = 0;
    char32_t code = 0;
    // The lead byte picks the sequence length and the smallest code point that length may carry.
    // For example, E2 82 AC: lead E2 gives length 3 and code 2, then (2<<6)|0x02 = 0x82, then
    // (0x82<<6)|0x2C = 0x20AC. That is at least 0x800, so it is accepted.
    if (lead <= 0xc1) {
        return false; // a continuation byte, or the start of an overlong form
    } else if (lead < 0xe0) {
        length = 2;
        least = 0x80;
        code = lead & 0x1f;
    } else if (lead < 0xf0) {
        length = 3;
        least = 0x800;
        code = lead & 0x0f;
    } else if (lead < 0xf5) {
        length = 4;
        least = 0x10000;
        code = lead & 0x07;
    } else {
        return false;
    }
    if (m_end - m_p < length)
        return false;
    for (qsizetype i = 1; i < length; ++i) {
        const uchar next = uchar(m_p[i]);
        if ((next & 0xc0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3f);
    }
    // This rejects overlong forms that pass the lead check (E0 80 80 gives 0, below 0x800),
    // surrogate values, and anything past 0x10FFFF (F4 90 80 80 gives 0x110000).
    if (code < least || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return false;
    m_p += length;
    return true;
}

bool JsonScanner::number()
{
    // The reader's loose shape: [-] (0 | digits) [. digits] [e|E [+|-] digits], each part possibly
    // empty, then its number conversion decides.
    const char* start = m_p;
    if (m_p < m_end && *m_p == '-')
        ++m_p;
    // A leading zero takes one digit only: "012" leaves the cursor on "1", and the enclosing array
    // or object then fails on that unexpected byte.
    const char* integral = m_p;
    if (m_p < m_end && *m_p == '0') {
        ++m_p;
    } else {
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }
    const qsizetype integralDigits = m_p - integral;
    bool plain = true;
    bool isInteger = true;
    if (m_p < m_end && *m_p == '.') {
        plain = false;
        ++m_p;
        while (m_p < m_end && isDigit(*m_p)) {
            // A fraction of zeros only, as in 5.000, still counts as an integer and is tried as
            // one below.
            isInteger = isInteger && *m_p == '0';
            ++m_p;
        }
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        plain = false;
        isInteger = false;
        ++m_p;
        if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
            ++m_p;
        while (m_p < m_end && isDigit(*m_p))
            ++m_p;
    }
    // A document never ends in a number.
    if (m_p >= m_end)
        return false;
    // Up to 18 plain integer digits, e.g. 123456789012345678, always fit, so no conversion is
    // needed. A lone "-" has no digits and reaches the conversions below, where both fail.
    if (plain && integralDigits >= 1 && integralDigits <= kSafeDigits)
        return true;
    // The bytes are not copied; the text is used only within this call, while the scanned document
    // still lives.
    const QByteArray text = QByteArray::fromRawData(start, m_p - start);
    bool ok = false;
    if (isInteger) {
        text.toLongLong(&ok);
        if (ok)
            return true;
    }
    text.toDouble(&ok);
    return ok;
}

bool JsonScanner::array(bool keepElements)
{
    // The depth counts open containers: the 1025th nested one fails.
    if (++m_depth > kNestingLimit)
        return false;
    if (!skipSpace())
        return false;
    // An empty array returns at once and records no elements.
    if (*m_p == ']') {
        ++m_p;
        --m_depth;
        return true;
    }
    for (;;) {
        if (!skipSpace())
            return false;
        Element element;
        element.value.begin = offset();
        // The element's members are those appended to m_members while its value is scanned, so a
        // value that is not an object ends up with a count of zero.
        element.firstMember = m_members.size();
        if (!value(keepElements ? Role::Element : Role::Plain))
            return false;
        if (keepElements) {
            element.value.end = offset();
            element.memberCount = m_members.size() - element.firstMember;
            m_elements.append(element);
        }
        if (!skipSpace())
            return false;
        const char next = *m_p++;
        if (next == ']')
            break;
        if (next != ',')
            return false;
    }
    --m_depth;
    return true;
}

bool JsonScanner::object(Role role)
{
    if (++m_depth > kNestingLimit)
        return false;
    if (!skipSpace())
        return false;
    // After "{" only a quote or "}" may follow. After a comma a quote is required, so a trailing
    // comma, as in {"a":1,}, fails.
    char token = *m_p++;
    while (token == '"') {
        Member member;
        member.key.begin = offset();
        if (!string(&member.keyEscaped))
            return false;
        // The key range covers the bytes between the quotes, escapes undecoded: the opening quote
        // was consumed before begin, and the end excludes the closing one.
        member.key.end = offset() - 1;
        if (!skipSpace() || *m_p++ != ':')
            return false;
        if (!skipSpace())
            return false;
        member.value.begin = offset();
        // Of a key given twice the last member counts: a later list replaces the one kept.
        const bool kept = role == Role::Top && isListKey(member.key, member.keyEscaped);
        if (kept) {
            m_listRange = Range();
            m_elements.clear();
            m_members.clear();
        }
        if (!value(kept ? Role::KeptList : Role::Plain))
            return false;
        member.value.end = offset();
        // The range is kept only for an array. A list key with another value, such as null, leaves
        // the range empty after the clearing above.
        if (kept && m_begin[member.value.begin] == '[')
            m_listRange = member.value;
        // Members are recorded only for objects in the Element role, each with its raw key and
        // value ranges.
        if (role == Role::Element)
            m_members.append(member);
        if (!skipSpace())
            return false;
        token = *m_p++;
        if (token != ',')
            break;
        if (!skipSpace())
            return false;
        token = *m_p++;
        if (token != '"')
            return false;
    }
    if (token != '}')
        return false;
    --m_depth;
    return true;
}

bool JsonScanner::isListKey(Range key, bool escaped) const
{
    const QByteArrayView bytes(m_begin + key.begin, key.end - key.begin);
    if (!escaped)
        return bytes == QByteArrayView(m_listKey.data(), m_listKey.size());
    // The range is widened by one byte on each side to take in both quotes.
    return decodedString(QByteArrayView(m_begin + key.begin - 1, key.end - key.begin + 2)) == m_listKey;
}

QString JsonScanner::decodedString(QByteArrayView quoted)
{
    // Rare (keys are plain names): Qt's own reader decodes it, inside a list of one.
    QByteArray document;
    // The brackets make a document with one string element, which is read back as element 0.
    document.reserve(quoted.size() + 2);
    document.append('[').append(quoted).append(']');
    return QJsonDocument::fromJson(document).array().at(0).toString();
}
