#include "platform/foundation/JsonMembers.h"

#include "platform/foundation/JsonText.h"
#include "platform/foundation/StoredText.h"
#include "platform/foundation/TextBlock.h"

JsonMembers::JsonMembers(const QJsonValue& value, const JsonKeys& keys, JsonKeys::Places& places)
    : m_keys(keys)
    , m_places(places)
{
    if (!value.isObject())
        return;
    m_isObject = true;
    m_object = value.toObject();
    m_members = QCborMap::fromJsonObject(m_object);
}

qsizetype JsonMembers::find(JsonKeys::Key key) const
{
    // A parsed object holds each key once, so the key found at the remembered place is the member
    // a search would find. A place the object does not have holds no key.
    const qsizetype at = m_places.at(key);
    if (StoredText::keyOf(m_members, at).is(m_keys.nameOf(key)))
        return at;
    const auto member = m_object.constFind(m_keys.nameOf(key));
    const qsizetype found = member == m_object.constEnd() ? -1 : member - m_object.constBegin();
    m_places.remember(key, found);
    return found;
}

QString JsonMembers::describe(JsonKeys::Key key) const { return describeAt(find(key)); }

QString JsonMembers::asSent(JsonKeys::Key key) const { return asSentAt(find(key)); }

void JsonMembers::describe(JsonKeys::Key key, QString& text, TextBlock& block) const { keep(find(key), text, block, &JsonMembers::describeAt); }

void JsonMembers::asSent(JsonKeys::Key key, QString& text, TextBlock& block) const { keep(find(key), text, block, &JsonMembers::asSentAt); }

QString JsonMembers::describeAt(qsizetype at) const
{
    return at < 0 ? JsonText::describe(QJsonValue(QJsonValue::Undefined)) : JsonText::describe(valueAt(at));
}

QString JsonMembers::asSentAt(qsizetype at) const { return at < 0 ? QString() : JsonText::asSent(valueAt(at)); }

// A text of one character or more reads as itself by every rule: it goes into the block as the
// parser stored it. Anything else takes the rule's own way.
void JsonMembers::keep(qsizetype at, QString& text, TextBlock& block, QString (JsonMembers::*read)(qsizetype) const) const
{
    if (const StoredText stored = StoredText::valueOf(m_members, at); stored.isText())
        block.add(text, stored);
    else
        block.add(text, (this->*read)(at));
}

qint64 JsonMembers::integer(JsonKeys::Key key) const
{
    const qsizetype at = find(key);
    return at < 0 ? 0 : JsonText::integer(valueAt(at));
}

bool JsonMembers::flag(JsonKeys::Key key) const
{
    const qsizetype at = find(key);
    return at >= 0 && JsonText::flag(valueAt(at));
}
