#include "platform/foundation/JsonMembers.h"

#include "platform/foundation/JsonText.h"

JsonMembers::JsonMembers(const QJsonValue& value, const JsonKeys& keys, JsonKeys::Places& places)
    : m_keys(keys)
    , m_places(places)
{
    if (!value.isObject())
        return;
    m_isObject = true;
    m_object = value.toObject();
    m_members = QCborMap::fromJsonObject(m_object);
    m_size = m_members.size();
}

QJsonObject::const_iterator JsonMembers::find(JsonKeys::Key key) const
{
    // A parsed object holds each key once, so the key found at the remembered place is the member
    // a search would find.
    const qsizetype at = m_places.at(key);
    if (at >= 0 && at < m_size && (m_members.constBegin() + at).key() == m_keys.textOf(key))
        return m_object.constBegin() + at;
    const auto member = m_object.constFind(m_keys.nameOf(key));
    m_places.remember(key, member == m_object.constEnd() ? -1 : member - m_object.constBegin());
    return member;
}

QString JsonMembers::describe(JsonKeys::Key key) const
{
    const auto member = find(key);
    return member == m_object.constEnd() ? JsonText::describe(QJsonValue(QJsonValue::Undefined)) : JsonText::describe(*member);
}

QString JsonMembers::asSent(JsonKeys::Key key) const
{
    const auto member = find(key);
    return member == m_object.constEnd() ? QString() : JsonText::asSent(*member);
}

qint64 JsonMembers::integer(JsonKeys::Key key) const
{
    const auto member = find(key);
    return member == m_object.constEnd() ? 0 : JsonText::integer(*member);
}

bool JsonMembers::flag(JsonKeys::Key key) const
{
    const auto member = find(key);
    return member != m_object.constEnd() && JsonText::flag(*member);
}
