#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <typeinfo>

// One reply of the API server, read once where it arrives: the envelope's `errorcode`, `errorid`,
// `message` and `datastr`, the whole envelope for the few actions that put further keys beside
// `datastr`. A value missing from the envelope reads as 0, so an envelope without `errorcode`
// counts as a success. (A GET reply that reports an expired session never becomes one: its request
// fails instead.)
class ApiReply
{
public:
    // An empty envelope: code 0, no data.
    ApiReply() = default;
    static ApiReply fromEnvelope(const QJsonObject& envelope);

    // `errorcode` 1, or else `errorid` 1.
    static bool reportsExpiredSession(const QJsonObject& envelope);

    qint64 code() const { return m_code; }
    qint64 errorid() const { return m_errorid; }
    QString message() const { return m_message; }
    QJsonValue data() const { return m_envelope.value(QStringLiteral("datastr")); }
    const QJsonObject& envelope() const { return m_envelope; }

    // Code 0: the reply's data can be taken.
    bool isSuccess() const { return m_code == 0; }

    // The payload list of a successful reply; nothing for a refused reply and a payload that is
    // no list.
    std::optional<QJsonArray> list() const;
    // The same, but nothing for an empty list too.
    std::optional<QJsonArray> nonEmptyList() const;

    // One record per element of the payload list, in the server's order; none when there is no
    // list. An element that is no object gives an empty record, as the records' reader does. Those
    // made where the reply was read (makeRecords) are handed over as they are.
    template<typename Model>
    QList<Model> records() const
    {
        if (m_made) {
            // A builder told of other records than its owner takes: a slip of the caller's.
            Q_ASSERT_X(*m_madeType == typeid(Model), "ApiReply::records", "the records made with the reply are of another kind");
            if (*m_madeType == typeid(Model))
                return *static_cast<const QList<Model>*>(m_made.get());
        }
        const QJsonArray elements = list().value_or(QJsonArray());
        noteRecordsMadeWhereTaken(elements.size());
        return recordsOf<Model>(elements);
    }

    // How many lists of one record or more were made into records where they were taken on the
    // main thread, not with their reply: each is a builder whose caller did not name its records.
    static qint64 listsMadeOnTheMainThread();

    // Makes the records of the payload list now, for records() to hand over: the client calls it
    // where the reply is read, off the main thread, since a list at the size limit takes a second
    // or more to make into records.
    template<typename Model>
    void makeRecords()
    {
        m_made = std::make_shared<const QList<Model>>(recordsOf<Model>(list().value_or(QJsonArray())));
        m_madeType = &typeid(Model);
    }

    // The memory the records of one list may take. A record costs its whole size whatever its
    // element holds, and an element may be two bytes of the reply: a list at the reply's size limit
    // could ask for gigabytes (four million zeros, 1.8 GB of empty records). The longest list the
    // server sends, the star directory's 6,000 stars, takes a few megabytes.
    static constexpr qsizetype kRecordsBudgetBytes = 64 * 1024 * 1024;
    template<typename Model>
    static constexpr qsizetype maxRecords()
    {
        return kRecordsBudgetBytes / qsizetype(sizeof(Model));
    }

    // A list whose records would pass the budget gives none, as a reply without a list does: its
    // screen shows what it shows for no data.
    template<typename Model>
    static QList<Model> recordsOf(const QJsonArray& elements)
    {
        if (elements.size() > maxRecords<Model>()) {
            refuseRecords(elements.size(), sizeof(Model));
            return {};
        }
        QList<Model> models;
        models.reserve(elements.size());
        for (const QJsonValue& element : elements)
            models.append(Model::instanceFromDict(element));
        return models;
    }

private:
    static void refuseRecords(qsizetype count, size_t recordBytes);
    static void noteRecordsMadeWhereTaken(qsizetype count);

    QJsonObject m_envelope;
    // The records made with the reply, of the model m_madeType names.
    std::shared_ptr<const void> m_made;
    const std::type_info* m_madeType = nullptr;
    QString m_message;
    qint64 m_code = 0;
    qint64 m_errorid = 0;
};
