#pragma once

#include <QPointer>

class QNetworkReply;

// The handle of one request in flight. The caller keeps it and may cancel it; a cancelled task
// ends through its failure callback with the kind Cancelled, never through its success callback.
// A task runs until its callback has been called: a reply that has come in but is still being
// read runs too, and cancelling it then ends it as cancelled all the same (the session still hands
// the reply to the API client, which reads what it says of the session; the owner hears only of
// the cancel).
// A default-made handle holds no task; cancelling it, or a finished task, does nothing.
class DataTask
{
public:
    DataTask() = default;
    explicit DataTask(QNetworkReply* reply);

    void cancel();
    bool isRunning() const;
    bool isNull() const;

    // For the session: whether the owner cancelled the task after its reply had come in.
    static bool wasCancelledLate(const QNetworkReply* reply);

private:
    QPointer<QNetworkReply> m_reply;
};
