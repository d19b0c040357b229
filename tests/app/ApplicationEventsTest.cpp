#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/dialogs/AlertView.h"

namespace {

class ApplicationEventsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        name = QStringLiteral("mirelo-test-events-") + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(events.listen(name));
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
        socket.connectToServer(name);
        if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000))
            return {};
        socket.write(line);
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 2000))
            return {};
        return socket.readLine().trimmed();
    }

    // Runs the program as a second start with `arguments`; its exit code, or -1 when it hangs.
    int runProgram(const QStringList& arguments)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MIRELO_APP_EVENTS_NAME"), name);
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
    EXPECT_FALSE(second.listen(name));
}
