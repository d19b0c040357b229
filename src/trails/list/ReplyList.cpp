#include "trails/list/ReplyList.h"

#include "platform/foundation/JsonText.h"

// Reads a reply's payload array for the trail screens. An absent reply, a non-zero errorcode or a
// datastr that is not an array gives nothing. nonEmptyPayloadList builds on payloadList and also
// turns an empty array into nothing.
std::optional<QJsonArray> ReplyList::payloadList(const std::optional<QJsonObject>& reply)
{
    if (!reply || JsonText::integer(*reply, QStringLiteral("errorcode")) != 0)
        return std::nullopt;
    const QJsonValue payload = reply->value(QStringLiteral("datastr"));
    if (!payload.isArray())
        return std::nullopt;
    return payload.toArray();
}

std::optional<QJsonArray> ReplyList::nonEmptyPayloadList(const std::optional<QJsonObject>& reply)
{
    std::optional<QJsonArray> list = payloadList(reply);
    if (list && list->isEmpty())
        return std::nullopt;
    return list;
}
