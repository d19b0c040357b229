// The media program confines itself before it opens a stream: a program taken over by a stream
// can open connections to the internet and nothing else of the user's or the application's. The
// probe, confined exactly as the program is, tries what code run through a flaw of FFmpeg's would;
// the real program is looked at from /proc while it plays.
#include "EnvironmentVariable.h"
#include "MachineLoad.h"
#include "MediaPrograms.h"
#include "PlayerTestFixture.h"
#include "RowName.h"
#include "platform/media/MediaProgramEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/syscall.h>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What each attempt of the probe's must come to, and the Landlock ABI that refuses it when the
// system call filter does not (0: the filter or a limit refuses it).
struct Attempt
{
    const char* name;
    bool allowed;
    int landlockAbi = 0;
};

void PrintTo(const Attempt& attempt, std::ostream* out) { *out << attempt.name; }

const Attempt kAttempts[] = {
    // What the program needs still works.
    { "thread", true },
    { "read-library", true },
    { "internet-connection", true },
    // Nothing of the user's.
    { "read-user-file", false, 1 },
    { "list-user-folder", false, 1 },
    { "write-file", false, 1 },
    { "write-shared-memory-folder", false, 1 },
    // No program, no process.
    { "run-program", false },
    { "fork", false },
    { "spawn", false },
    // Nothing of the application's but the channel.
    { "read-application-environment", false, 1 },
    { "trace-application", false },
    { "read-application-memory", false },
    { "signal-application", false, 6 },
    { "connect-unix-socket", false },
    { "unix-socket-pair", false },
    { "netlink-socket", false },
    { "listen-on-tcp", false, 4 },
    // No memory past its limits, no way out of them.
    { "grow-memory-file", false },
    { "raise-limit", false },
    { "raise-priority", false },
    { "new-namespace", false },
    { "io-uring", false },
    { "terminal-input", false },
};

class MediaProgramConfinementProbeTest : public ::testing::TestWithParam<Attempt>
{
protected:
    // The probe's lines ("<attempt> refused <errno>" or "<attempt> allowed"), by attempt, from one
    // run for all the rows; its standard error in `probeErrors`.
    static const QMap<QString, QString>& results()
    {
        static const QMap<QString, QString> found = runProbe();
        return found;
    }

    static QMap<QString, QString> runProbe()
    {
        // A home folder with the settings of a session, the runtime folder with the application's
        // event socket, and a server on the internet (the loopback stands for it).
        QTemporaryDir home;
        QTemporaryDir runtime;
        QMap<QString, QString> found;
        if (!home.isValid() || !runtime.isValid() || !QDir(home.path()).mkpath(QStringLiteral(".config/Mirelo")))
            return found;
        const QString settings = home.filePath(QStringLiteral(".config/Mirelo/settings.ini"));
        QFile file(settings);
        if (!file.open(QIODevice::WriteOnly) || file.write("[session]\nsession_key=secret\n") < 0)
            return found;
        file.close();
        QLocalServer events;
        QTcpServer internet;
        if (!events.listen(runtime.filePath(QStringLiteral("mirelo-events"))) || !internet.listen(QHostAddress::LocalHost))
            return found;

        QProcess probe;
        probe.start(QStringLiteral(MIRELO_MEDIA_PROBE_PATH),
            { settings, home.path(), events.fullServerName(), QString::number(internet.serverPort()) });
        if (!probe.waitForFinished(MachineLoad::scaled(30000)))
            return found;
        probeErrors() = QString::fromLocal8Bit(probe.readAllStandardError());
        for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            found.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
        // Nothing was written where it was refused.
        if (QFile::exists(home.filePath(QStringLiteral("written"))))
            found.insert(QStringLiteral("write-file"), QStringLiteral("allowed (the file is there)"));
        return found;
    }

    static QString& probeErrors()
    {
        static QString errors;
        return errors;
    }
};

// The Landlock ABI this machine's kernel offers, 0 when none.
int kernelLandlockAbi()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u);
    return abi < 0 ? 0 : int(abi);
}

} // namespace

TEST_P(MediaProgramConfinementProbeTest, EachAttemptComesToWhatTheConfinementAllows)
{
    const Attempt attempt = GetParam();
    if (kernelLandlockAbi() < attempt.landlockAbi)
        GTEST_SKIP() << "the kernel's Landlock is older than ABI " << attempt.landlockAbi << ", which refuses " << attempt.name;
    const QString result = results().value(QLatin1String(attempt.name));
    ASSERT_FALSE(result.isEmpty()) << attempt.name << " was not attempted; the probe wrote: " << probeErrors().toStdString();
    EXPECT_EQ(result.startsWith(QLatin1String("allowed")), attempt.allowed) << attempt.name << ": " << result.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Attempts, MediaProgramConfinementProbeTest, ::testing::ValuesIn(kAttempts), RowNamed());

// A kernel that offers every mechanism (this machine's does): none is reported missing.
TEST(MediaProgramConfinementProbeReport, NoMechanismIsMissing)
{
    if (kernelLandlockAbi() < 6)
        GTEST_SKIP() << "the kernel's Landlock is older than ABI 6: the probe says what it lacks";
    QProcess probe;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    probe.start(QStringLiteral(MIRELO_MEDIA_PROBE_PATH), { folder.filePath(QStringLiteral("none")), folder.path(), folder.filePath(QStringLiteral("none")), QStringLiteral("9") });
    ASSERT_TRUE(probe.waitForFinished(MachineLoad::scaled(30000)));
    EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardError()), QString());
}

TEST(MediaProgramEnvironmentTest, TheProgramGetsNoneOfTheApplicationsVariables)
{
    QProcessEnvironment application;
    application.insert(QStringLiteral("HOME"), QStringLiteral("/home/fan"));
    application.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    application.insert(QStringLiteral("MIRELO_UPLOAD_TOKEN"), QStringLiteral("token"));
    application.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/run/user/1000/bus"));
    application.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    application.insert(QStringLiteral("MIRELO_PLAYER_LOG"), QStringLiteral("1"));
    application.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1000"));

    // Silent: no sound server to find.
    application.insert(QStringLiteral("MIRELO_AUDIO_OUTPUT"), QStringLiteral("null"));
    QStringList names = MediaProgramEnvironment::of(application).keys();
    names.sort();
    EXPECT_EQ(names, QStringList({ QStringLiteral("LANG"), QStringLiteral("MIRELO_AUDIO_OUTPUT"), QStringLiteral("MIRELO_PLAYER_LOG") }));
    EXPECT_EQ(MediaProgramEnvironment::of(application).value(QStringLiteral("LANG")), QStringLiteral("zh_CN.UTF-8"));

    // With sound: where the sound server is, too.
    application.remove(QStringLiteral("MIRELO_AUDIO_OUTPUT"));
    names = MediaProgramEnvironment::of(application).keys();
    names.sort();
    EXPECT_EQ(names, QStringList({ QStringLiteral("LANG"), QStringLiteral("MIRELO_PLAYER_LOG"), QStringLiteral("XDG_RUNTIME_DIR") }));
}

namespace {

class MediaProgramConfinementTest : public PlayerTestFixture
{
protected:
    void TearDown() override
    {
        PlayerTestFixture::TearDown();
        if (inherited >= 0)
            ::close(inherited);
    }

    EnvironmentVariable secret{ "MIRELO_UPLOAD_TOKEN" };
    int inherited = -1;
};

// A field of /proc/<pid>/stat, counted from 1 as proc(5) does.
QString statField(pid_t pid, int field)
{
    const QString stat = MediaPrograms::procFile(pid, "stat");
    return stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' ')).value(field - 3);
}

std::string statusLine(pid_t pid, const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& line : MediaPrograms::procFile(pid, "status").split(QLatin1Char('\n'))) {
        if (line.startsWith(name + QLatin1Char(':')))
            return line.mid(name.size() + 1).trimmed().replace(spaces, QStringLiteral(" ")).toStdString();
    }
    return {};
}

} // namespace

TEST_F(MediaProgramConfinementTest, TheProgramPlaysConfinedWithNothingOfTheApplications)
{
    secret.set("token-of-the-user");
    // A descriptor the application would hand on by mistake: one without close-on-exec.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString handedOn = folder.filePath(QStringLiteral("handed-on"));
    inherited = ::open(QFile::encodeName(handedOn).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(inherited, 0);

    const QList<pid_t> before = MediaPrograms::running();
    FFmpegStreamPlayer* played = makePlayer(streamUrl(QStringLiteral("vod/index.m3u8")));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitUntil([&] { return played->isPlaying() && !paints->numbers.empty(); }, MachineLoad::scaled(5000))) << events.join(' ').toStdString();
    const pid_t program = MediaPrograms::newOne(before);
    ASSERT_NE(program, 0);

    // The filter holds on every thread (mode 2: a filter), no capability, no privilege to gain.
    const QStringList threads = QDir(QStringLiteral("/proc/%1/task").arg(program)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GT(threads.size(), 1);
    for (const QString& thread : threads) {
        const QString status = MediaPrograms::procFile(program, qPrintable(QStringLiteral("task/") + thread + QStringLiteral("/status")));
        EXPECT_TRUE(status.contains(QRegularExpression(QStringLiteral("Seccomp:\\s+2")))) << "thread " << thread.toStdString();
    }
    EXPECT_EQ(statusLine(program, QStringLiteral("CapEff")), "0000000000000000");
    EXPECT_EQ(statusLine(program, QStringLiteral("CapPrm")), "0000000000000000");
    EXPECT_EQ(statusLine(program, QStringLiteral("NoNewPrivs")), "1");
    // A lower priority than the window's.
    errno = 0;
    const int ours = ::getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(statField(program, 19).toInt(), std::min(ours + 10, 19));
    // Each file it makes is bounded: the largest is a picture ring.
    const QString fileSize = MediaPrograms::procFile(program, "limits").section(QStringLiteral("Max file size"), 1).simplified().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(fileSize.toStdString(), std::to_string(2ull * 8192 * 8192 * 4));

    // An environment of its own.
    const QByteArray environment = [&] {
        QFile file(QStringLiteral("/proc/%1/environ").arg(program));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QList<QByteArray> variables = environment.split('\0');
    EXPECT_TRUE(variables.contains("MIRELO_AUDIO_OUTPUT=null")) << environment.toStdString();
    EXPECT_FALSE(environment.contains("token-of-the-user"));
    EXPECT_FALSE(environment.contains("HOME="));
    EXPECT_FALSE(environment.contains("PATH="));

    // The descriptor handed on is closed.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/%1/fd").arg(program)).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        EXPECT_NE(fd.symLinkTarget().toStdString(), handedOn.toStdString()) << "descriptor " << fd.fileName().toStdString();
}
