#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One reply of the API server, read once where it arrives: the envelope's `errorcode`, `errorid`,
// `message` and `datastr`, the whole envelope for the few actions that put further keys beside
// `datastr`, and whether it reported an expired session. A value missing from the
// envelope reads as 0, so an envelope without `errorcode` counts as a success.
class ApiReply
{
public:
    // An empty envelope: code 0, no data.
    ApiReply() = default;
    static ApiReply fromEnvelope(const QJsonObject& envelope);
    // What a screen hears when its reply reported an expired session: no data at all.
    static ApiReply expired();

    // `errorcode` 1, or else `errorid` 1.
    static bool reportsExpiredSession(const QJsonObject& envelope);

    qint64 code() const { return m_code; }
    qint64 errorid() const { return m_errorid; }
    QString message() const { return m_message; }
    QJsonValue data() const { return m_envelope.value(QStringLiteral("datastr")); }
    const QJsonObject& envelope() const { return m_envelope; }

    // The reply reported an expired session; it carries nothing. The client ended the session
    // with it when the request carried the current one (or none); a late reply of a session that
    // has ended since ends nothing.
    bool isSessionExpired() const { return m_sessionExpired; }
    // Code 0 and a session in force: the reply's data can be taken.
    bool isSuccess() const { return !m_sessionExpired && m_code == 0; }

    // The payload list of a successful reply; nothing for a refused reply, an expired session and
    // a payload that is no list.
    std::optional<QJsonArray> list() const;
    // The same, but nothing for an empty list too.
    std::optional<QJsonArray> nonEmptyList() const;

    // One record per element of the payload list, in the server's order; none when there is no
    // list. An element that is no object gives an empty record, as the records' reader does.
    template<typename Model>
    QList<Model> records() const
    {
        return recordsOf<Model>(list().value_or(QJsonArray()));
    }

    template<typename Model>
    static QList<Model> recordsOf(const QJsonArray& elements)
    {
        QList<Model> models;
        models.reserve(elements.size());
        for (const QJsonValue& element : elements)
            models.append(Model::instanceFromDict(element));
        return models;
    }

private:
    QJsonObject m_envelope;
    QString m_message;
    qint64 m_code = 0;
    qint64 m_errorid = 0;
    bool m_sessionExpired = false;
};
