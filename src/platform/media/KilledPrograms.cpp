#include "platform/media/KilledPrograms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

namespace {

// A killed program ends at once unless the kernel holds it in a wait it cannot leave (a dead disk):
// the quit is then not held longer than this for it.
constexpr int kReapMs = 2000;

} // namespace

KilledPrograms::KilledPrograms(QObject* parent)
    : QObject(parent)
{
}

KilledPrograms::~KilledPrograms()
{
    for (QProcess* program : findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        if (program->state() != QProcess::NotRunning)
            program->waitForFinished(kReapMs);
    }
}

KilledPrograms* KilledPrograms::shared()
{
    static QPointer<KilledPrograms> holder;
    if (!holder)
        holder = new KilledPrograms(QCoreApplication::instance());
    return holder;
}

void KilledPrograms::take(QProcess* program)
{
    program->setParent(this);
    connect(program, &QProcess::finished, program, &QObject::deleteLater);
    program->kill();
}
