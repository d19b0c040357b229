#include "platform/net/DataTask.h"

#include <QNetworkReply>

namespace {
// Set on a reply that its owner cancelled once it had finished, while the session still read it.
constexpr const char* kCancelledLateProperty = "mireloCancelledLate";
} // namespace

DataTask::DataTask(QNetworkReply* reply)
    : m_reply(reply)
{
}

void DataTask::cancel()
{
    if (!m_reply)
        return;
    if (m_reply->isRunning())
        m_reply->abort();
    else
        // The session holds the reply until its callback has been called, and lets it go then.
        m_reply->setProperty(kCancelledLateProperty, true);
}

// The session lets a reply go as it calls its callback.
bool DataTask::isRunning() const { return !m_reply.isNull(); }

bool DataTask::isNull() const { return m_reply.isNull(); }

bool DataTask::wasCancelledLate(const QNetworkReply* reply) { return reply->property(kCancelledLateProperty).toBool(); }
