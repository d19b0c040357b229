#pragma once

#include "content/stars/records/StarModel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The star directory's list reply, read from its body in one pass of simdjson's on-demand reader:
// a list of thousands that Qt's reader would first build whole as a document. The pass checks
// every value of the body as a full parse does and keeps what the directory needs: the envelope
// (its members as Qt's reader gives them), and for each star its group heading as a small number
// and where its six fields lie: a text without escapes where it stands in the body the reader
// holds, any other text unescaped in a buffer of its own, a number in the field itself. A row's
// record is made from those fields when the row is wanted; nothing is read from the body a second
// time.
//
// A body the pass does not take (no JSON, no object, a value at the edge of what the two readers
// accept alike) is left to the client's own decoding, which judges it as every reply's; a list
// from there is taken as it is (fromElements).
class StarListReader
{
public:
    // The group headings in the order the directory shows them: the followed stars, the initials
    // A to Z, names without a Latin initial ("#"), and elements that are no star (no heading),
    // which the plain text order of the headings puts before "#".
    enum Heading : quint8 {
        kFollowed = 0,
        kLetterA = 1,
        kLetterZ = 26,
        kNoLetter = 27,
        kNoRecord = 28,
    };
    static constexpr int kHeadingCount = 29;
    // "已关注", "A" to "Z", "#", or the empty text.
    static QString headingTitle(quint8 heading);

    // Reads the body; the envelope, with a `datastr` that is a list standing there as an empty
    // list (its stars are the reader's), or nothing for a body the pass does not take.
    std::optional<QJsonObject> read(const QByteArray& body);
    // The stars of a list Qt's reader read.
    static StarListReader fromElements(const QJsonArray& elements);

    qsizetype size() const { return qsizetype(m_headings.size()); }
    quint8 headingAt(qsizetype i) const { return m_headings[size_t(i)]; }
    // The record StarModel::instanceFromDict gives star i's element.
    StarModel recordAt(qsizetype i) const;

private:
    // BodyText lies in m_body, Text and Composite in m_texts.
    enum class Kind : quint8 { Missing, Null, BodyText, Text, Number, True, False, Composite };
    // One field of a star: its value's kind and, for a text or an array or object (its compact
    // JSON), where it lies; for a number, its eight bytes (offset the low half, size the high).
    struct Field
    {
        quint32 offset = 0;
        quint32 size = 0;
        Kind kind = Kind::Missing;
    };
    enum Slot { kStarInfoId, kStarName, kHeadImg, kAttentionedCount, kIsAttention, kTrailCount, kSlots };
    using Fields = std::array<Field, kSlots>;

    class Pass;

    QString describe(const Field& field) const;
    QString asSent(const Field& field) const;
    QByteArrayView bytesOf(const Field& field) const;
    static Field numberField(double number);
    double numberOf(const Field& field) const;
    quint8 headingOf(const Fields& fields) const;

    std::vector<quint8> m_headings;
    std::vector<Fields> m_fields;
    // The body as read, with the reader's padding after it.
    QByteArray m_body;
    // The texts that were not kept where they stand in the body.
    QByteArray m_texts;
    // The records of a list Qt's reader read.
    QList<StarModel> m_records;
};
