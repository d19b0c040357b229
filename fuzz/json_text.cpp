// JsonText: the rules every record reads server values by. The text readers are checked against
// a plain reference of their documented rule; every value of a parsed document goes through each
// reader, by a value and by both kinds of key, and each member's key and text read where the
// parser stored them.
#include "platform/foundation/JsonMembers.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/StoredText.h"
#include "platform/foundation/TextBlock.h"
#include "support/FuzzSupport.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Leading blanks, one sign, then the leading digits; past either end of 64 bits the nearer end.
qint64 referenceInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    __int128 magnitude = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // Far past 2^63 already: more digits change nothing.
        if (magnitude < (__int128(1) << 70))
            magnitude = magnitude * 10 + (text.at(i).unicode() - u'0');
    }
    const __int128 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (value < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

void readEveryWay(const QJsonValue& value, int depth);

// Each member's key and text read where the parser stored them read as Qt reads them.
void readStored(const QJsonObject& object)
{
    const QCborMap stored = QCborMap::fromJsonObject(object);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const qsizetype index = it - object.constBegin();
        const QString key = it.key();
        const QByteArray latin1 = key.toLatin1();
        if (QString::fromLatin1(latin1) == key && !key.isEmpty() && !StoredText::keyOf(stored, index).is(QLatin1StringView(latin1)))
            FuzzSupport::fail("a stored key is not its own name");
        if (StoredText::keyOf(stored, index).is(QLatin1StringView("\xC3\xA9")) != (key == QStringLiteral("\u00C3\u00A9")))
            FuzzSupport::fail("a stored key is another name");
        const StoredText text = StoredText::valueOf(stored, index);
        const QString value = it.value().toString();
        if (text.isText() != (it.value().isString() && !value.isEmpty()))
            FuzzSupport::fail("a stored member is taken for a text or not");
        if (text.isText()) {
            std::vector<char16_t> out(std::size_t(text.mostLength()));
            const qsizetype length = text.writeTo(out.data());
            if (length > text.mostLength() || QStringView(out.data(), length) != value)
                FuzzSupport::fail("a stored text reads differently");
        }
    }
}

void readMembers(const QJsonObject& object, int depth)
{
    readStored(object);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const QString describedByText = JsonText::describe(object, key);
        const QString sentByText = JsonText::asSent(object, key);
        const qint64 byText = JsonText::integer(object, key);
        const bool flagByText = JsonText::flag(object, key);
        const QByteArray latin1 = key.toLatin1();
        if (QString::fromLatin1(latin1) == key) {
            const QLatin1StringView latinKey(latin1);
            const QString sentByLatin1 = JsonText::asSent(object, latinKey);
            if (JsonText::describe(object, latinKey) != describedByText || sentByLatin1 != sentByText
                || sentByLatin1.isNull() != sentByText.isNull() || JsonText::integer(object, latinKey) != byText
                || JsonText::flag(object, latinKey) != flagByText)
                FuzzSupport::fail("a Latin-1 key reads a member differently from a text key");
        }
        readEveryWay(it.value(), depth + 1);
    }
    JsonText::describe(object, QStringLiteral("missing"));
    JsonText::integer(object, QLatin1StringView("missing"));
}

// The elements of a list read one after the other through one set of places, as records read a
// list: every member reads as JsonText reads it by its key, whatever the element before held.
void readAsList(const QJsonArray& list)
{
    // The Latin-1 keys of the list's objects, more than there are places, and one no object has.
    constexpr int kMostKeys = 80;
    std::vector<QByteArray> names;
    for (const QJsonValue& element : list) {
        const QJsonObject object = element.toObject();
        for (auto it = object.constBegin(); it != object.constEnd() && names.size() < kMostKeys; ++it) {
            const QByteArray latin1 = it.key().toLatin1();
            if (QString::fromLatin1(latin1) == it.key() && std::find(names.begin(), names.end(), latin1) == names.end())
                names.push_back(latin1);
        }
    }
    names.push_back(QByteArrayLiteral("missing"));
    JsonKeys keys;
    std::vector<JsonKeys::Key> named;
    for (const QByteArray& name : names)
        named.push_back(keys.add(QLatin1StringView(name)));

    JsonKeys::Places places;
    TextBlock block;
    for (const QJsonValue& element : list) {
        const JsonMembers members(element, keys, places);
        if (members.isObject() != element.isObject())
            FuzzSupport::fail("a list element's members disagree with its type");
        const QJsonObject object = element.toObject();
        for (const JsonKeys::Key key : named) {
            const QString name = keys.nameOf(key);
            const QString sent = members.asSent(key);
            const QString sentByText = JsonText::asSent(object, name);
            if (members.describe(key) != JsonText::describe(object, name) || sent != sentByText || sent.isNull() != sentByText.isNull()
                || members.integer(key) != JsonText::integer(object, name) || members.flag(key) != JsonText::flag(object, name))
                FuzzSupport::fail("a list element reads a member differently from its own key");
            // Kept in the list's blocks, as a record keeps its texts.
            QString described;
            QString kept;
            members.describe(key, described, block);
            members.asSent(key, kept, block);
            if (described != JsonText::describe(object, name) || kept != sentByText || kept.isNull() != sentByText.isNull())
                FuzzSupport::fail("a list element's member kept in a block reads differently from its own key");
        }
    }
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
    if (depth > 64)
        return;
    if (value.isObject())
        readMembers(value.toObject(), depth);
    else if (value.isArray()) {
        readAsList(value.toArray());
        for (const QJsonValue& element : value.toArray())
            readEveryWay(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input input(data, size);
    const QString text = QString::fromUtf8(input.all());
    if (JsonText::integerFromText(text) != referenceInteger(text))
        FuzzSupport::fail("integerFromText differs from the leading-digits rule");
    JsonText::flagFromText(text);

    const QJsonDocument document = QJsonDocument::fromJson(input.all());
    if (document.isObject())
        readEveryWay(document.object(), 0);
    else if (document.isArray())
        readEveryWay(document.array(), 0);
    return 0;
}
