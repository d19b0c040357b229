#include "core/network/SingleSend.h"

bool SingleSend::send(const QString& key, const Start& start, Succeed succeed, Failed failed)
{
    if (m_running->contains(key) || !start)
        return false;
    const quint64 serial = ++m_serial;
    m_running->insert(key, serial);
    // The key is freed however the request ends, the holder's callbacks silenced or not: a
    // request cancelled with the holder's requests must not block the next tap.
    const auto release = [running = std::weak_ptr(m_running), key, serial] {
        const std::shared_ptr<QHash<QString, quint64>> held = running.lock();
        if (held && held->value(key) == serial)
            held->remove(key);
    };
    auto answered = m_requests.guard([succeed = std::move(succeed)](const ApiReply& reply) {
        if (succeed)
            succeed(reply);
    });
    const Failed guardedFailed = m_requests.guardFailure(std::move(failed));
    m_requests.keep(start(
        [release, answered](const ApiReply& reply) {
            release();
            answered(reply);
        },
        [release, guardedFailed](const HttpError& error) {
            release();
            guardedFailed(error);
        }));
    return true;
}

QString SingleSend::textLeftAfterSending(const QString& input, const QString& sent)
{
    return input.startsWith(sent) ? input.mid(sent.size()) : input;
}
