#include "core/network/SingleSend.h"

#include <QCoreApplication>
#include <QDebug>

SingleSend& SingleSend::detached()
{
    // Made once and never destroyed: nothing it runs is ever cancelled, not even at exit.
    static auto* const sends = new SingleSend(*new RequestScope);
    return *sends;
}

bool SingleSend::send(const QString& key, SendRequest request, Succeed succeed, Failed failed)
{
    // A spent request is a fault of its caller, refused alike whether the key runs or not: the
    // tap that handed it over may have begun something (a spinner) that only its failure ends.
    if (request.isSpent()) {
        refuse(std::move(failed));
        return false;
    }
    // A quick second tap: the running request ends what the first tap began.
    if (m_running->contains(key))
        return false;
    const quint64 serial = ++m_serial;
    m_running->insert(key, Running{ serial, DataTask() });
    // The key is freed however the request ends, the holder's callbacks silenced or not: a
    // request cancelled with the holder's requests must not block the next tap. A request the
    // holder cancelled, or one of the key before it, frees nothing and tells nothing.
    const auto ending = [running = std::weak_ptr(m_running), key, serial] {
        const std::shared_ptr<RunningKeys> held = running.lock();
        if (!held || held->value(key).serial != serial)
            return false;
        held->remove(key);
        return true;
    };
    DataTask task = start(std::move(request), ending, std::move(succeed), std::move(failed));
    // A request that has already ended (a refused address) freed its key.
    if (const auto held = m_running->find(key); held != m_running->end() && held->serial == serial)
        held->task = std::move(task);
    return true;
}

void SingleSend::sendEach(SendRequest request, Succeed succeed, Failed failed)
{
    if (request.isSpent())
        return refuse(std::move(failed));
    start(
        std::move(request), [] { return true; }, std::move(succeed), std::move(failed));
}

void SingleSend::refuse(Failed failed)
{
    qWarning() << "a send already spent was handed to SingleSend: nothing was sent";
    // Queued like the end of a started request, and silent once the holder's requests are gone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [failed = m_requests.ticket().guardFailure(std::move(failed))] {
            failed(HttpError::make(HttpError::Kind::Refused, 0, QStringLiteral("The send was spent already: nothing was sent")));
        },
        Qt::QueuedConnection);
}

void SingleSend::cancel(const QString& key)
{
    const auto held = m_running->find(key);
    if (held == m_running->end())
        return;
    DataTask task = held->task;
    m_running->erase(held);
    task.cancel();
}

DataTask SingleSend::start(SendRequest request, std::function<bool()> ending, Succeed succeed, Failed failed)
{
    const RequestTicket ticket = m_requests.ticket();
    auto answered = ticket.guard([succeed = std::move(succeed)](const ApiReply& reply) {
        if (succeed)
            succeed(reply);
    });
    const RequestFailure guardedFailed = ticket.guardFailure(std::move(failed));
    DataTask task = request.launch(
        [ending, answered](const ApiReply& reply) {
            if (ending())
                answered(reply);
        },
        [ending, guardedFailed](const HttpError& error) {
            // A cancellation the holder asked for finds its key gone: nothing ends or reports.
            if (ending())
                guardedFailed(error);
        });
    return ticket.keepTask(task);
}

QString SingleSend::textLeftAfterSending(const QString& input, const QString& sent)
{
    return input.startsWith(sent) ? input.mid(sent.size()) : input;
}
