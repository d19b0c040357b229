#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

// Reading the payload list of a reply the way the trail screens accept it.
class ReplyList
{
public:
    ReplyList() = delete;

    // The `datastr` list of a reply whose `errorcode` is 0; nothing for any other reply, for a
    // payload that is no list, and for no reply at all (an ended session).
    static std::optional<QJsonArray> payloadList(const std::optional<QJsonObject>& reply);
    // The same, but nothing for an empty list too.
    static std::optional<QJsonArray> nonEmptyPayloadList(const std::optional<QJsonObject>& reply);

    // One record per element, in the server's order; an element that is no object gives an
    // empty record, as the records' own reader does.
    template<typename Model>
    static QList<Model> records(const QJsonArray& list)
    {
        QList<Model> models;
        models.reserve(list.size());
        for (const QJsonValue& element : list)
            models.append(Model::instanceFromDict(element));
        return models;
    }
};
