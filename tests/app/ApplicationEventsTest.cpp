#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "platform/foundation/LocalSocketPeer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/dialogs/AlertView.h"
#include "support/FileModes.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

namespace {

class ApplicationEventsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        name = QStringLiteral("mirelo-test-events-") + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_EQ(events.listen(name), ApplicationEvents::Listen::Listening);
        frame = std::make_unique<AppFrame>();
        frame->delegate()->attachApplicationEvents(&events);
    }
    void TearDown() override
    {
        closeAlerts();
        frame.reset();
        events.close();
        ShellFixture::TearDown();
    }

    // Writes one line to the running instance the way another process would, and answers the
    // reply it got ("ok", "refused"), or an empty text when none came.
    QByteArray exchange(const QByteArray& line)
    {
        QLocalSocket socket;
        socket.connectToServer(ApplicationEvents::socketPath(name));
        if (!waitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }))
            return {};
        socket.write(line);
        if (!waitUntil([&] { return socket.canReadLine(); }))
            return {};
        return socket.readLine().trimmed();
    }

    // Runs the program as a second start with `arguments`; its exit code, or -1 when it hangs.
    // Without a channel name the program takes its default.
    int runProgram(const QStringList& arguments, const std::optional<QString>& channel = std::nullopt)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("MIRELO_APP_EVENTS_NAME"));
        if (const QString named = channel.value_or(name); !named.isEmpty())
            environment.insert(QStringLiteral("MIRELO_APP_EVENTS_NAME"), named);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(MIRELO_APP_PATH), arguments);
        if (!program.waitForStarted(patienceMs()))
            return -1;
        // The running instance is this test: its run loop must keep turning to answer.
        if (!waitUntil([&] { return program.state() == QProcess::NotRunning; }, MachineLoad::scaled(60000))) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    QString name;
    ApplicationEvents events;
    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(ApplicationEventsTest, ASecondStartHandsAPushAndAnAddressToTheRunningInstanceAndEnds)
{
    const QVariantMap payload = pushPayload({ { "type", 2 }, { "content", "n-31" } });
    const QString payloadText = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
    ASSERT_EQ(runProgram({ QStringLiteral("--push"), payloadText }), 0);
    AlertView* alert = waitForAlert(AppDelegate::kPushAlertTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(frame->delegate()->pushDic(), payload);

    ASSERT_EQ(
        PaymentClient::shared()->startPayment(QStringLiteral(R"(out_trade_no="ORD-77"&sign="x")"), AppConfig::urlScheme()), QStringLiteral("ORD-77"));
    QList<QVariantMap> posted;
    QObject observer;
    NotificationCenter::defaultCenter()->addObserver(
        &observer, QStringLiteral("PAY_FINISH"), [&](const Notification& note) { posted.append(note.userInfo); });
    const QUrl result = LocalPaymentClient::resultURL(AppConfig::urlScheme(), QStringLiteral("ORD-77"), QStringLiteral("9000"));
    ASSERT_EQ(runProgram({ QStringLiteral("--open-url"), result.toString() }), 0);
    ASSERT_TRUE(waitUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(posted, (QList<QVariantMap>{ { { "responseCode", "9000" } } }));

    // A payload that is not a JSON object is refused before anything is sent.
    EXPECT_EQ(runProgram({ QStringLiteral("--push"), QStringLiteral("{not json") }), 2);
}

TEST_F(ApplicationEventsTest, TheRunningInstanceTakesKnownMessagesAndRefusesTheRest)
{
    QList<QVariantMap> pushes;
    QList<QUrl> urls;
    QObject::connect(&events, &ApplicationEvents::pushReceived, &events, [&](const QVariantMap& payload) { pushes << payload; });
    QObject::connect(&events, &ApplicationEvents::urlOpened, &events, [&](const QUrl& url) { urls << url; });
    struct Case
    {
        const char* name;
        QByteArray line;
        QByteArray answer;
        int pushes;
        int urls;
    };
    const Case cases[] = {
        { "a push",
            R"({"push":{"custom":"{\"type\":6,\"content\":\"x\"}"}})"
            "\n",
            "ok", 1, 0 },
        { "an address",
            R"({"openURL":"wx3d5f7a9b1c2e4f60://oauth?code=1"})"
            "\n",
            "ok", 1, 1 },
        { "not JSON", "hello\n", "refused", 1, 1 },
        { "a push that is no object",
            R"({"push":"text"})"
            "\n",
            "refused", 1, 1 },
        { "an empty address",
            R"({"openURL":""})"
            "\n",
            "refused", 1, 1 },
        { "neither", "{}\n", "refused", 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchange(c.line), c.answer);
        EXPECT_EQ(pushes.size(), c.pushes);
        EXPECT_EQ(urls.size(), c.urls);
    }
    closeAlerts();

    // The name stays with the instance that holds it.
    ApplicationEvents second;
    EXPECT_EQ(second.listen(name), ApplicationEvents::Listen::InstanceRunning);
}

// Another local user who took the channel's old name in the shared temporary folder before the
// application started: the application does not take that socket for a running instance of its
// own, and a second start hands its push to the real one, never to the stranger.
TEST_F(ApplicationEventsTest, AStrangersSocketInTheSharedTemporaryFolderIsNoRunningInstance)
{
    // Taken here unless someone has taken it already.
    QLocalServer stranger;
    const QString oldName = QDir::tempPath() + QStringLiteral("/mirelo-events-%1").arg(::getuid());
    const bool taken = stranger.listen(oldName);
    ASSERT_TRUE(QFileInfo::exists(oldName)) << stranger.errorString().toStdString();
    // The default channel, in a runtime folder of this test's own.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    setEnv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    setEnv("MIRELO_APP_EVENTS_NAME", {});
    EXPECT_EQ(ApplicationEvents::socketPath(ApplicationEvents::defaultServerName()), runtime.filePath(QStringLiteral("mirelo-events")));
    ASSERT_EQ(events.listen(), ApplicationEvents::Listen::Listening);

    const QVariantMap payload = pushPayload({ { "type", 1 }, { "content", "t-9" } });
    const QString payloadText = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact));
    ASSERT_EQ(runProgram({ QStringLiteral("--push"), payloadText }, QString()), 0);
    ASSERT_NE(waitForAlert(AppDelegate::kPushAlertTag), nullptr);
    EXPECT_EQ(frame->delegate()->pushDic(), payload);
    if (taken) {
        EXPECT_FALSE(stranger.hasPendingConnections());
    }
}

// A channel named by a full path whose folder is not the user's alone could have been made by
// anyone: nothing listens there, and nothing is handed to what answers there.
TEST_F(ApplicationEventsTest, ASocketWhoseFolderIsNotTheUsersAloneIsNeitherListenedOnNorTalkedTo)
{
    struct Case
    {
        const char* name;
        int mode;
        bool otherOwner;
    };
    const Case cases[] = {
        { "open to everyone", 0777, false },
        { "readable by everyone", 0755, false },
        { "open to the group", 0770, false },
        { "another user's", 0700, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0)
            continue; // only the superuser can give a folder away
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        const QString path = shared.filePath(QStringLiteral("mirelo-events"));
        QLocalServer stranger;
        ASSERT_TRUE(stranger.listen(path)) << stranger.errorString().toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), mode_t(c.mode)), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(shared.path()).constData(), 65534, 65534), 0);
        }

        EXPECT_FALSE(ApplicationEvents::isPrivateLocation(path));
        ApplicationEvents other;
        EXPECT_EQ(other.listen(path), ApplicationEvents::Listen::NotPrivate);
        EXPECT_FALSE(other.isListening());
        EXPECT_EQ(
            ApplicationEvents::sendPush(pushPayload({ { "type", 6 }, { "content", "x" } }), path, 300), ApplicationEvents::Delivery::NotPrivate);
        EXPECT_EQ(ApplicationEvents::sendOpenURL(QUrl(QStringLiteral("VevaraVur://safepay/?resultStatus=9000")), path, 300),
            ApplicationEvents::Delivery::NotPrivate);
        QCoreApplication::processEvents();
        EXPECT_FALSE(stranger.hasPendingConnections());
        // The stranger's socket is still there: not removed to make way.
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

// Another local user plants the runtime folder's name in the shared temporary folder as a link to
// one of the user's own folders: a private one passes any check made through the link, which can
// then be turned to the stranger's own folder before the socket is reached. A link is no runtime
// folder: nothing listens or is sent there, what it leads to keeps its mode, and an address to
// open (a payment result) is not handed to a new instance that knows no payment.
TEST_F(ApplicationEventsTest, ARuntimeFolderThatIsALinkIsNeitherUsedNorTightened)
{
    struct Case
    {
        const char* name;
        int mode;
    };
    const Case cases[] = {
        { "a link to a private folder of the user's", 0700 },
        { "a link to a folder of the user's open to others", 0755 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        setEnv("TMPDIR", QFile::encodeName(temporary.path()));
        setEnv("XDG_RUNTIME_DIR", {});
        setEnv("MIRELO_APP_EVENTS_NAME", {});
        const QString usersFolder = temporary.filePath(QStringLiteral("documents"));
        ASSERT_TRUE(QDir().mkdir(usersFolder));
        ASSERT_EQ(::chmod(QFile::encodeName(usersFolder).constData(), mode_t(c.mode)), 0);
        const QString planted = temporary.filePath(QStringLiteral("mirelo-runtime-%1").arg(::geteuid()));
        ASSERT_TRUE(QFile::link(usersFolder, planted));
        // What answers behind the link once it is turned.
        QLocalServer behind;
        ASSERT_TRUE(behind.listen(usersFolder + QStringLiteral("/mirelo-events"))) << behind.errorString().toStdString();
        const QString path = ApplicationEvents::socketPath(ApplicationEvents::defaultServerName());
        ASSERT_EQ(path, planted + QStringLiteral("/mirelo-events"));

        EXPECT_FALSE(ApplicationEvents::isPrivateLocation(path));
        ApplicationEvents other;
        EXPECT_EQ(other.listen(), ApplicationEvents::Listen::NotPrivate);
        EXPECT_EQ(ApplicationEvents::sendPush(pushPayload({ { "type", 6 }, { "content", "x" } }), ApplicationEvents::defaultServerName(), 300),
            ApplicationEvents::Delivery::NotPrivate);
        EXPECT_EQ(ApplicationEvents::sendOpenURL(
                      QUrl(QStringLiteral("VevaraVur://safepay/?resultStatus=9000")), ApplicationEvents::defaultServerName(), 300),
            ApplicationEvents::Delivery::NotPrivate);
        const QUrl result = LocalPaymentClient::resultURL(AppConfig::urlScheme(), QStringLiteral("ORD-5"), QStringLiteral("9000"));
        EXPECT_EQ(runProgram({ QStringLiteral("--open-url"), result.toString() }, QString()), 1);

        QCoreApplication::processEvents();
        EXPECT_FALSE(behind.hasPendingConnections());
        EXPECT_EQ(fileMode(usersFolder), c.mode);
        EXPECT_TRUE(QFileInfo(planted).isSymLink());
    }
}

// The runtime folder was left open to everyone, and another user put something under the
// channel's name before the application tightened the folder: the folder is the user's alone now,
// but what it holds is not the user's own socket. Nothing listens or is sent there, nor is the
// thing removed; an address to open (a payment result) is not handed on.
TEST_F(ApplicationEventsTest, WhatAnotherUserLeftInTheRuntimeFolderIsNeitherListenedOnNorTalkedTo)
{
    struct Case
    {
        const char* name;
        bool link; // a link of the user's own to the stranger's socket, else the socket itself
    };
    const Case cases[] = {
        { "another user's socket", false },
        { "a link to a socket", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.link && ::geteuid() != 0) {
            std::cerr << "[ SKIP ROW ] " << c.name << ": only the superuser can give a socket to another user\n";
            continue;
        }
        QTemporaryDir temporary;
        ASSERT_TRUE(temporary.isValid());
        setEnv("TMPDIR", QFile::encodeName(temporary.path()));
        setEnv("XDG_RUNTIME_DIR", {});
        setEnv("MIRELO_APP_EVENTS_NAME", {});
        const QString runtime = temporary.filePath(QStringLiteral("mirelo-runtime-%1").arg(::geteuid()));
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_TRUE(setFileMode(runtime, 0777));
        const QString planted = runtime + QStringLiteral("/mirelo-events");
        // The stranger listens in this process: only what is in the folder can tell it apart.
        QLocalServer stranger;
        if (c.link) {
            ASSERT_TRUE(stranger.listen(temporary.filePath(QStringLiteral("elsewhere")))) << stranger.errorString().toStdString();
            ASSERT_TRUE(QFile::link(stranger.fullServerName(), planted));
        } else {
            ASSERT_TRUE(stranger.listen(planted)) << stranger.errorString().toStdString();
            ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        }

        const QString path = ApplicationEvents::socketPath(ApplicationEvents::defaultServerName());
        ASSERT_EQ(path, planted);
        EXPECT_EQ(fileMode(runtime), 0700);
        EXPECT_TRUE(ApplicationEvents::isPrivateLocation(path));
        ApplicationEvents other;
        EXPECT_EQ(other.listen(), ApplicationEvents::Listen::NotPrivate);
        EXPECT_EQ(ApplicationEvents::sendPush(pushPayload({ { "type", 6 }, { "content", "x" } }), ApplicationEvents::defaultServerName(), 300),
            ApplicationEvents::Delivery::NotPrivate);
        const QUrl result = LocalPaymentClient::resultURL(AppConfig::urlScheme(), QStringLiteral("ORD-8"), QStringLiteral("9000"));
        EXPECT_EQ(ApplicationEvents::sendOpenURL(result, ApplicationEvents::defaultServerName(), 300), ApplicationEvents::Delivery::NotPrivate);
        EXPECT_EQ(runProgram({ QStringLiteral("--open-url"), result.toString() }, QString()), 1);

        QCoreApplication::processEvents();
        EXPECT_FALSE(stranger.hasPendingConnections());
        EXPECT_TRUE(QFileInfo(planted).isSymLink() || QFileInfo(planted).exists());
    }
}

namespace {

// A child process that runs `work` as `user` in `group` (the superuser may become anyone) and
// ends with its status. The child only makes system calls: nothing of this process's threads is
// safe to use.
template<typename Work>
pid_t runAs(uid_t user, gid_t group, Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if ((group != ::getegid() && ::setgid(group) != 0) || (user != ::geteuid() && ::setuid(user) != 0))
            ::_exit(90);
        ::_exit(work());
    }
    return child;
}

// The child's exit status, with the event loop turning meanwhile; -1 when it does not end.
int exitStatusOf(pid_t child)
{
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits at most `timeoutMs` for `descriptor` to have something to read (or its end).
bool readable(int descriptor, int timeoutMs)
{
    pollfd waited{ descriptor, POLLIN, 0 };
    return ::poll(&waited, 1, timeoutMs) == 1;
}

sockaddr_un socketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof(address.sun_path) - 1));
    return address;
}

// The other user, and groups whose numbers are not their users' own: the user's own process runs
// in the other user's group, the other user's in the group numbered as the user (the superuser's,
// 0), so that a peer check that compared the group with the user's id would take the other user
// for the user and refuse the user's own.
constexpr uid_t kAnotherUser = 65534;
constexpr gid_t kAnotherUsersGroup = 65534;
gid_t groupNumberedAsTheUser() { return gid_t(::geteuid()); }

} // namespace

// Whoever could reach the socket's file (the superuser, a folder that was open to others), the
// running instance takes no message from a process of another user: the connection is closed
// unanswered.
TEST_F(ApplicationEventsTest, TheRunningInstanceTakesNoMessageFromAnotherUsersProcess)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can run a process as another user";
    struct Case
    {
        const char* name;
        uid_t user;
        gid_t group;
        int status; // the sender's: 0 answered "ok", 10 closed unanswered
        int pushes;
    };
    const Case cases[] = {
        { "the user's own process", ::geteuid(), kAnotherUsersGroup, 0, 1 },
        { "another user's process", kAnotherUser, groupNumberedAsTheUser(), 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ApplicationEvents instance;
        const QString path = folder.filePath(QStringLiteral("events"));
        ASSERT_EQ(instance.listen(path), ApplicationEvents::Listen::Listening);
        int pushes = 0;
        QObject::connect(&instance, &ApplicationEvents::pushReceived, &instance, [&] { ++pushes; });
        // Opened up after listening, so that the other user reaches the socket at all.
        ASSERT_TRUE(setFileMode(folder.path(), 0711));
        ASSERT_TRUE(setFileMode(path, 0777));

        const sockaddr_un address = socketAddress(QFile::encodeName(path));
        const QByteArray line = R"({"push":{"custom":"{\"type\":6,\"content\":\"x\"}"}})"
                                "\n";
        const pid_t sender = runAs(c.user, c.group, [&] {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
                return 91;
            if (::write(socket, line.constData(), size_t(line.size())) != line.size())
                return 92;
            char answer[8] = {};
            if (!readable(socket, 10000))
                return 93;
            const ssize_t read = ::read(socket, answer, sizeof(answer) - 1);
            return read <= 0 ? 10 : std::strcmp(answer, "ok\n") == 0 ? 0 : 11;
        });
        ASSERT_GT(sender, 0);
        EXPECT_EQ(exitStatusOf(sender), c.status);
        QCoreApplication::processEvents();
        EXPECT_EQ(pushes, c.pushes);
        closeAlerts();
    }
}

// A server that another user made listen, under a socket file of the user's own in a folder of
// the user's own: it is taken for no running instance of the user's, and the sender finds out who
// answers before it sends, and sends nothing.
TEST_F(ApplicationEventsTest, NothingIsHandedToAServerAnotherUserMadeListen)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can run a process as another user";
    struct Case
    {
        const char* name;
        uid_t user;
        gid_t group;
        ApplicationEvents::Listen listen;
        ApplicationEvents::Delivery delivery;
        bool received;
    };
    const Case cases[] = {
        { "the user's own server", ::geteuid(), kAnotherUsersGroup, ApplicationEvents::Listen::InstanceRunning, ApplicationEvents::Delivery::Taken,
            true },
        { "another user's server", kAnotherUser, groupNumberedAsTheUser(), ApplicationEvents::Listen::NotPrivate,
            ApplicationEvents::Delivery::NotPrivate, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Open while the server makes its socket.
        ASSERT_TRUE(setFileMode(folder.path(), 0777));
        const QString path = folder.filePath(QStringLiteral("events"));
        const sockaddr_un address = socketAddress(QFile::encodeName(path));
        int ready[2] = { -1, -1 };
        int told[2] = { -1, -1 };
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(told), 0);
        const pid_t server = runAs(c.user, c.group, [&] {
            const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (listening < 0 || ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listening, 1) != 0)
                return 91;
            if (::write(ready[1], "r", 1) != 1)
                return 92;
            // Two connections: the would-be instance's question whether anyone listens, then the
            // sender's.
            ssize_t total = 0;
            for (int connections = 0; connections < 2; ++connections) {
                if (!readable(listening, 10000))
                    return 93;
                const int connection = ::accept(listening, nullptr, nullptr);
                if (connection < 0)
                    return 93;
                // Everything written until the line ends or the connection closes.
                char received[256];
                ssize_t line = 0;
                while (line < ssize_t(sizeof(received)) && readable(connection, 10000)) {
                    const ssize_t read = ::read(connection, received + line, sizeof(received) - size_t(line));
                    if (read <= 0)
                        break;
                    line += read;
                    if (received[line - 1] == '\n')
                        break;
                }
                if (line > 0 && ::write(connection, "ok\n", 3) != 3)
                    return 94;
                ::close(connection);
                total += line;
            }
            const unsigned char count = total > 0 ? 1 : 0;
            return ::write(told[1], &count, 1) == 1 ? 0 : 95;
        });
        ASSERT_GT(server, 0);
        ::close(ready[1]);
        ::close(told[1]);
        char signal = 0;
        ASSERT_TRUE(readable(ready[0], 10000));
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        // Then the folder is closed and the socket's file given to the user: only the peer can
        // tell.
        ASSERT_TRUE(setFileMode(folder.path(), 0700));
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), ::geteuid(), ::getegid()), 0);

        ApplicationEvents instance;
        EXPECT_EQ(instance.listen(path), c.listen);
        EXPECT_EQ(ApplicationEvents::sendPush(pushPayload({ { "type", 6 }, { "content", "x" } }), path, 2000), c.delivery);
        unsigned char received = 0;
        ASSERT_TRUE(readable(told[0], 10000));
        ASSERT_EQ(::read(told[0], &received, 1), 1);
        EXPECT_EQ(received != 0, c.received);
        EXPECT_EQ(exitStatusOf(server), 0);
        ::close(ready[0]);
        ::close(told[0]);
    }
}

namespace {

// True when a descriptor of this process leads to `folder`.
bool heldOpen(const QString& folder)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(entry)) == folder)
            return true;
    }
    return false;
}

} // namespace

// The socket is made in the folder that was checked, held open from the check: another folder
// put in its place under the same name meanwhile gets nothing. The name holds a socket of the
// user's whose queue is full, so that the instance's question whether anyone answers there waits,
// and the folder is swapped as soon as it is held.
TEST_F(ApplicationEventsTest, TheChannelListensInTheFolderItCheckedWhateverItsNameLeadsToAfterwards)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString checked = QDir(root.path()).canonicalPath() + QStringLiteral("/runtime");
    const QString movedAway = QDir(root.path()).canonicalPath() + QStringLiteral("/checked");
    ASSERT_EQ(::mkdir(QFile::encodeName(checked).constData(), 0700), 0);
    const QString path = checked + QStringLiteral("/events");
    const sockaddr_un address = socketAddress(QFile::encodeName(path));
    const int full = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(full, 0);
    ASSERT_EQ(::bind(full, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    // Connections that nobody accepts, until the queue takes no more.
    std::vector<int> queued;
    bool queueFull = false;
    while (!queueFull && queued.size() < 64) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(connection, 0);
        queued.push_back(connection);
        queueFull = ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno == EAGAIN;
    }
    ASSERT_TRUE(queueFull);

    std::atomic<bool> swapped = false;
    std::thread swapper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!heldOpen(checked) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        swapped = ::rename(QFile::encodeName(checked).constData(), QFile::encodeName(movedAway).constData()) == 0
                  && ::mkdir(QFile::encodeName(checked).constData(), 0700) == 0;
    });
    ApplicationEvents instance;
    const ApplicationEvents::Listen listened = instance.listen(path);
    swapper.join();
    ASSERT_TRUE(swapped);
    EXPECT_EQ(listened, ApplicationEvents::Listen::Listening);
    EXPECT_FALSE(QFileInfo::exists(path)) << "a socket in the folder put in the checked one's place";
    QLocalSocket socket;
    socket.connectToServer(movedAway + QStringLiteral("/events"));
    EXPECT_TRUE(socket.waitForConnected(patienceMs())) << "nobody listens in the folder that was checked";
    socket.abort();
    instance.close();
    for (const int descriptor : queued)
        ::close(descriptor);
    ::close(full);
}

// The check itself, on a pair of connected sockets made by this process, and on what is no
// socket.
TEST_F(ApplicationEventsTest, ThePeerCheckTellsTheUserAtTheOtherEndOfALocalSocket)
{
    int pair[2] = { -1, -1 };
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    int pipeEnds[2] = { -1, -1 };
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_EQ(LocalSocketPeer::userOf(pair[0]), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(LocalSocketPeer::isUsersOwn(pair[1]));
    EXPECT_EQ(LocalSocketPeer::userOf(pipeEnds[0]), std::nullopt);
    EXPECT_FALSE(LocalSocketPeer::isUsersOwn(pipeEnds[0]));
    EXPECT_FALSE(LocalSocketPeer::isUsersOwn(-1));
    for (const int descriptor : { pair[0], pair[1], pipeEnds[0], pipeEnds[1] })
        ::close(descriptor);
}

// A push's texts are its sender's: what the application logs of a push handed over reaches the
// log with their control characters escaped.
TEST_F(ApplicationEventsTest, APushsTextsReachTheLogEscaped)
{
    LogCapture log;
    EXPECT_EQ(exchange(R"({"push":{"custom":"{\"type\":6,\"content\":\"x\"}","alert":"\u001b[2Jpaid\rforged"}})"
                       "\n"),
        "ok");
    ASSERT_NE(waitForAlert(AppDelegate::kPushAlertTag), nullptr);
    const QStringList lines = log.lines();
    const QStringList pushLines = lines.filter(QStringLiteral("paid"));
    ASSERT_FALSE(pushLines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"));
    for (const QString& line : pushLines)
        EXPECT_FALSE(line.contains(control)) << line.toStdString();
}
