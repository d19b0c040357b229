#include "platform/net/DataTask.h"

#include <QNetworkReply>

DataTask::DataTask(QNetworkReply* reply)
    : m_reply(reply)
{
}

void DataTask::cancel()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

bool DataTask::isRunning() const { return m_reply && m_reply->isRunning(); }

bool DataTask::isNull() const { return m_reply.isNull(); }
