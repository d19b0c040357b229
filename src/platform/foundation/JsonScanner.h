#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// One pass over a JSON document's bytes that builds no values: it tells whether Qt's reader
// (QJsonDocument::fromJson) would take the bytes, and keeps where things are. For a list reply it
// keeps the byte ranges of one top-level member's list elements and of the members of each element
// that is an object, so that a long list can be filed from a few members and its elements parsed
// one at a time, when wanted.
//
// The rules are Qt's reader's, not the strictest reading of the standard: any escaped character
// stands for itself, control characters pass inside texts, a number is whatever Qt's number
// conversion takes, objects and lists nest at most 1,024 deep, a UTF-8 byte order mark is skipped,
// and of a key given twice the last member counts.
class JsonScanner
{
public:
    // Byte offsets into the scanned bytes, end exclusive.
    struct Range
    {
        qsizetype begin = -1;
        qsizetype end = -1;
        bool isValid() const { return begin >= 0; }
    };
    // A member of an object: its key's bytes without the quotes, whether they hold an escape
    // (then they must be decoded to be compared), and its value's bytes.
    struct Member
    {
        Range key;
        bool keyEscaped = false;
        Range value;
    };
    // An element of the kept list and its members (members()[firstMember ...]) when it is an object.
    struct Element
    {
        Range value;
        qsizetype firstMember = 0;
        qsizetype memberCount = 0;
    };

    // Whether Qt's reader takes the bytes as a document; the list of the last top-level member
    // named listKey is kept.
    bool scan(QByteArrayView bytes, QLatin1StringView listKey);

    bool isObject() const { return m_isObject; }
    // The last top-level member named listKey holds a list (its elements are kept).
    bool hasList() const { return m_listRange.isValid(); }
    // That list's bytes, brackets included.
    Range listRange() const { return m_listRange; }
    const QList<Element>& elements() const { return m_elements; }
    const QList<Member>& members() const { return m_members; }

    // The text of a JSON string given with its quotes, as Qt's reader decodes it.
    static QString decodedString(QByteArrayView quoted);

private:
    enum class Role { Plain, KeptList, Element, Top };

    qsizetype offset() const { return m_p - m_begin; }
    bool skipSpace();
    bool value(Role role);
    bool literal(const char* rest, qsizetype length);
    bool string(bool* escaped);
    bool utf8Character();
    bool number();
    bool array(bool keepElements);
    bool object(Role role);
    bool isListKey(Range key, bool escaped) const;

    const char* m_begin = nullptr;
    const char* m_end = nullptr;
    const char* m_p = nullptr;
    int m_depth = 0;
    QLatin1StringView m_listKey;
    bool m_isObject = false;
    Range m_listRange;
    QList<Element> m_elements;
    QList<Member> m_members;
};
