/*
 * Parents each killed process to the holder, stamps it with a deadline, and deletes it when its
 * finished signal arrives. ending() counts the children still running and inside their deadline.
 */
#include "platform/media/KilledPrograms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>

namespace {

// Where a killed program keeps the moment it stops counting as ending.
constexpr const char* kCountedUntil = "mirelo.countedUntil";

} // namespace

KilledPrograms::KilledPrograms(QObject* parent)
    : QObject(parent)
{
}

KilledPrograms::~KilledPrograms()
{
    // Each running child gets up to kReapMs, one after another.
    for (QProcess* program : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        if (program->state() != QProcess::NotRunning)
            program->waitForFinished(kReapMs);
    }
}

KilledPrograms* KilledPrograms::shared()
{
    // The QPointer goes null when the holder is destroyed with the application, so a later call
    // makes a new one.
    static QPointer<KilledPrograms> holder;
    if (!holder)
        holder = new KilledPrograms(QCoreApplication::instance());
    return holder;
}

void KilledPrograms::take(QProcess* program)
{
    program->setParent(this);
    // The deadline uses the same clock that ending() compares against.
    program->setProperty(kCountedUntil, QDeadlineTimer(kReapMs).deadline());
    connect(program, &QProcess::finished, this, [this, program] {
        program->deleteLater();
        Q_EMIT programLeft();
    });
    // Killed only after the connection exists, so the finished signal cannot be missed.
    program->kill();
}

int KilledPrograms::ending() const
{
    int count = 0;
    for (const QProcess* program : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        if (program->state() != QProcess::NotRunning && QDeadlineTimer::current().deadline() < program->property(kCountedUntil).toLongLong())
            ++count;
    }
    return count;
}
