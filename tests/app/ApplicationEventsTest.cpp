#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/dialogs/AlertView.h"
#include "support/FileModes.h"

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
        if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000))
            return {};
        socket.write(line);
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 2000))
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
        if (!program.waitForStarted(10000))
            return -1;
        // The running instance is this test: its run loop must keep turning to answer.
        if (!QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000)) {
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !posted.isEmpty(); }, 2000));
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
