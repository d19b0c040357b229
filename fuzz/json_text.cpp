// JsonText: the rules every record reads server values by. The text readers are checked against
// a plain reference of their documented rule; every value of a parsed document goes through each
// reader, by a value and by both kinds of key.
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// Leading blanks, one sign, then the leading digits; past either end of 64 bits the nearer end.
qint64 referenceInteger(const QString& text)
{
    // The reference parses by hand; for "  -12ab" it skips two blanks, takes the minus, reads 1
    // and 2, stops at 'a' and gives -12.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // Only one sign is taken: for "+-5" the '+' is consumed, '-' is no digit, and the result is 0.
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    // 128 bits hold every magnitude the loop builds, at most ten times 2^70 plus a digit, so
    // clamping happens only at the end.
    __int128 magnitude = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // Far past 2^63 already: more digits change nothing.
        if (magnitude < (__int128(1) << 70))
            magnitude = magnitude * 10 + (text.at(i).unicode() - u'0');
    }
    // Negating after accumulation lets "-9223372036854775808" land exactly on the 64-bit minimum,
    // while "9223372036854775808" clamps to the maximum.
    const __int128 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (value < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Declared ahead because objects and arrays recurse back through both functions.
void readEveryWay(const QJsonValue& value, int depth);

void readMembers(const QJsonObject& object, int depth)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const QString describedByText = JsonText::describe(object, key);
        const QString sentByText = JsonText::asSent(object, key);
        const qint64 byText = JsonText::integer(object, key);
        const bool flagByText = JsonText::flag(object, key);
        // Only keys that survive a Latin-1 round trip are read again by Latin-1 view; a key with a
        // character outside Latin-1 would turn into a different key.
        const QByteArray latin1 = key.toLatin1();
        if (QString::fromLatin1(latin1) == key) {
            const QLatin1StringView latinKey(latin1);
            const QString sentByLatin1 = JsonText::asSent(object, latinKey);
            // Null-ness is compared apart from the text, since a null and an empty string compare
            // equal.
            if (JsonText::describe(object, latinKey) != describedByText || sentByLatin1 != sentByText
                || sentByLatin1.isNull() != sentByText.isNull() || JsonText::integer(object, latinKey) != byText
                || JsonText::flag(object, latinKey) != flagByText)
                FuzzSupport::fail("a Latin-1 key reads a member differently from a text key");
        }
        readEveryWay(it.value(), depth + 1);
    }
    // Absent keys are read only for crashes; the results go unchecked.
    JsonText::describe(object, QStringLiteral("missing"));
    JsonText::integer(object, QLatin1StringView("missing"));
}

void readEveryWay(const QJsonValue& value, int depth)
{
    JsonText::describe(value);
    const QString sent = JsonText::asSent(value);
    JsonText::integer(value);
    JsonText::flag(value);
    if (value.isString() && JsonText::integer(value) != referenceInteger(value.toString()))
        FuzzSupport::fail("a text in a reply reads as another integer than its leading digits");
    if (value.isString() && sent != value.toString())
        FuzzSupport::fail("a text is not sent on unchanged");
    // The reader calls above still run at any depth, but nesting past 64 levels is not walked,
    // which bounds the recursion.
    if (depth > 64)
        return;
    if (value.isObject())
        readMembers(value.toObject(), depth);
    else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            readEveryWay(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const QString text = QString::fromUtf8(input.all());
    // The text check uses the whole input, whether or not it parses as JSON.
    if (JsonText::integerFromText(text) != referenceInteger(text))
        FuzzSupport::fail("integerFromText differs from the leading-digits rule");
    JsonText::flagFromText(text);

    // A document that fails to parse is neither object nor array, so nothing is walked.
    const QJsonDocument document = QJsonDocument::fromJson(input.all());
    if (document.isObject())
        readEveryWay(document.object(), 0);
    else if (document.isArray())
        readEveryWay(document.array(), 0);
    return 0;
}
