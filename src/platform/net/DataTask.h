#pragma once

#include <QPointer>

class QNetworkReply;

// The handle of one request in flight. The caller keeps it and may cancel it; a cancelled task
// ends through its failure callback with the kind Cancelled, never through its success callback.
// A default-made handle holds no task; cancelling it, or a finished task, does nothing.
class DataTask
{
public:
    DataTask() = default;
    explicit DataTask(QNetworkReply* reply);

    void cancel();
    bool isRunning() const;
    bool isNull() const;

private:
    QPointer<QNetworkReply> m_reply;
};
