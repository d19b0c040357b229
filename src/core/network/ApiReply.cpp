/*
 * Reads an envelope's fields into an ApiReply, tests an envelope for an expired session, and gives
 * the payload as a list only for a successful reply. It also holds the out-of-line parts of the
 * record templates: a count of lists made into records on the main thread, and the warning for a
 * list over the budget.
 */
#include "core/network/ApiReply.h"

#include "platform/foundation/JsonText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <atomic>

ApiReply ApiReply::fromEnvelope(const QJsonObject& envelope)
{
    ApiReply reply;
    reply.m_envelope = envelope;
    reply.m_code = JsonText::integer(envelope, QStringLiteral("errorcode"));
    reply.m_errorid = JsonText::integer(envelope, QStringLiteral("errorid"));
    reply.m_message = envelope.value(QStringLiteral("message")).toString();
    return reply;
}

bool ApiReply::reportsExpiredSession(const QJsonObject& envelope)
{
    // Either field alone suffices: an envelope with errorcode 0 and errorid 1 still counts as
    // expired.
    return JsonText::integer(envelope, QStringLiteral("errorcode")) == 1 || JsonText::integer(envelope, QStringLiteral("errorid")) == 1;
}

std::optional<QJsonArray> ApiReply::list() const
{
    if (!isSuccess())
        return std::nullopt;
    const QJsonValue payload = data();
    if (!payload.isArray())
        return std::nullopt;
    return payload.toArray();
}

std::optional<QJsonArray> ApiReply::nonEmptyList() const
{
    std::optional<QJsonArray> payload = list();
    if (payload && payload->isEmpty())
        return std::nullopt;
    return payload;
}

namespace {
// Atomic, so listsMadeOnTheMainThread can read it from any thread.
std::atomic<qint64> g_listsMadeOnTheMainThread{ 0 };
} // namespace

qint64 ApiReply::listsMadeOnTheMainThread() { return g_listsMadeOnTheMainThread.load(); }

void ApiReply::noteRecordsMadeWhereTaken(qsizetype count)
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Counts only non-empty lists taken on the application's thread; with no application object,
    // nothing is counted.
    if (count > 0 && application && QThread::currentThread() == application->thread())
        ++g_listsMadeOnTheMainThread;
}

void ApiReply::refuseRecords(qsizetype count, size_t recordBytes)
{
    qWarning() << "a reply's list of" << count << "records of" << recordBytes << "bytes passes the records' budget of" << kRecordsBudgetBytes
               << "bytes: none is read";
}
