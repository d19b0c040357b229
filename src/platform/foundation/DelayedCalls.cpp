/*
 * Schedules delayed calls as one-shot timers that are children of their owner, each named by a
 * prefix plus its operation. Cancelling and counting find those timers again by walking the
 * owner's direct child timers, so no separate registry is kept.
 */
#include "platform/foundation/DelayedCalls.h"

#include "platform/foundation/Timer.h"

#include <QList>

namespace {

// The pending calls are one-shot timers of their owner, named by a prefix and the operation.
const QString kPerformPrefix = QStringLiteral("Dispatch.perform:");

QList<Timer*> pendingCalls(QObject* owner, const QString& operation)
{
    QList<Timer*> calls;
    if (!owner)
        return calls;
    // Only direct children are looked at, and timers that report not valid are skipped. An empty
    // operation matches every call: names "Dispatch.perform:load" and "Dispatch.perform:save" both
    // match it.
    for (Timer* timer : owner->findChildren<Timer*>(Qt::FindDirectChildrenOnly)) {
        const QString name = timer->objectName();
        if (!timer->isValid() || !name.startsWith(kPerformPrefix))
            continue;
        if (operation.isEmpty() || name.mid(kPerformPrefix.size()) == operation)
            calls << timer;
    }
    return calls;
}

} // namespace

void Dispatch::perform(QObject* owner, const QString& operation, double seconds, std::function<void()> block)
{
    if (!owner)
        return;
    Timer* timer = Timer::scheduledTimer(owner, seconds, false, [block = std::move(block)](Timer*) {
        if (block)
            block();
    });
    // With an empty operation the name is the bare prefix, so such a call is cancelled only by the
    // forms that match every operation.
    timer->setObjectName(kPerformPrefix + operation);
}

void Dispatch::cancelPrevious(QObject* owner) { cancelPrevious(owner, QString()); }

void Dispatch::cancelPrevious(QObject* owner, const QString& operation)
{
    for (Timer* timer : pendingCalls(owner, operation))
        timer->invalidate();
}

int Dispatch::pendingCount(QObject* owner, const QString& operation) { return int(pendingCalls(owner, operation).size()); }
