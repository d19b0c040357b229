// The media programs a stream's end kills: each goes once the kernel reports its end, and those
// still unreaped when their holder goes (the application quitting) are reaped first, without Qt's
// warning of a program destroyed while running.
#include "LogCapture.h"
#include "WaitUntil.h"
#include "platform/media/KilledPrograms.h"

#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>

namespace {

// A program that runs until it is killed.
QProcess* startedProgram()
{
    auto* program = new QProcess;
    program->start(QStringLiteral("sleep"), { QStringLiteral("600") });
    EXPECT_TRUE(program->waitForStarted(patienceMs()));
    return program;
}

bool reaped(qint64 pid) { return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH; }

} // namespace

TEST(KilledProgramsTest, AKilledProgramGoesOnceItIsReaped)
{
    KilledPrograms holder;
    QPointer<QProcess> program = startedProgram();
    const qint64 pid = program->processId();

    holder.take(program);

    EXPECT_TRUE(waitUntil([&] { return program.isNull(); })) << "the process object went";
    EXPECT_TRUE(reaped(pid));
}

TEST(KilledProgramsTest, AKilledProgramCountsAsEndingUntilItHasLeft)
{
    KilledPrograms holder;
    int left = 0;
    QObject::connect(&holder, &KilledPrograms::programLeft, [&left] { ++left; });
    QProcess* program = startedProgram();
    const qint64 pid = program->processId();
    EXPECT_EQ(holder.ending(), 0);

    // No turn of the event loop: the kernel's report of the end has not been read yet.
    holder.take(program);
    EXPECT_EQ(holder.ending(), 1);
    EXPECT_EQ(left, 0);

    ASSERT_TRUE(waitUntil([&] { return left == 1; }));
    EXPECT_EQ(holder.ending(), 0);
    EXPECT_TRUE(reaped(pid));
}

TEST(KilledProgramsTest, ProgramsStillUnreapedWhenTheHolderGoesAreReapedWithoutQtsWarning)
{
    const LogCapture log;
    qint64 pid = 0;
    {
        KilledPrograms holder;
        QProcess* program = startedProgram();
        pid = program->processId();
        // No turn of the event loop between the kill and the holder's end, as at a quit.
        holder.take(program);
    }

    EXPECT_TRUE(reaped(pid));
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("Destroyed while process"))) << line.toStdString();
}
