#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <iostream>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/session/LoginInfo.h"
#include "platform/net/HttpReplyDecoder.h"
#include "platform/net/ReplySizeLimit.h"
#include "support/ApiTestFixture.h"
#include "support/FloodServer.h"
#include "support/LongestBlock.h"
#include "support/MachineLoad.h"
#include "support/ManualClock.h"
#include "support/MillionKeys.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

namespace {

// What one request ended with: which callbacks ran, how often, and with what.
struct Outcome
{
    int succeeded = 0;
    int failed = 0;
    std::optional<ApiReply> reply;
    HttpError error;
    DataTask task;

    bool done() const { return succeeded + failed > 0; }
    NetworkManager::SucceedCallback onSucceed()
    {
        return [this](const ApiReply& r) {
            ++succeeded;
            reply = r;
        };
    }
    NetworkManagerTestDoor::Failed onFail()
    {
        return [this](const HttpError& e) {
            ++failed;
            error = e;
        };
    }
};

// What no load makes a request take short of a hang: a reply at the size limit is read in seconds
// in the sanitized build, and a loaded machine takes several times that.
constexpr int kHangMs = 60000;

// Waits until the task has ended and its reply is gone: no callback can come after that. A task
// that does not end in time fails the test and is cancelled and waited for, so that its callback
// finds the outcome still there rather than a later test's memory.
void waitForEnd(Outcome& outcome)
{
    if (QTest::qWaitFor([&] { return outcome.task.isNull(); }, kHangMs))
        return;
    ADD_FAILURE() << "the request did not end";
    outcome.task.cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.task.isNull(); }, kHangMs)) << "the cancelled request did not end either";
}

ScriptedReply reply(
    const QByteArray& body, const QByteArray& contentType = "text/html", int status = 200, ScriptedReply::Drop drop = ScriptedReply::Drop::None)
{
    ScriptedReply r;
    r.body = body;
    r.contentType = contentType;
    r.status = status;
    r.drop = drop;
    return r;
}

const QByteArray kEnvelope = R"({"errorcode":0,"message":"","datastr":{"id":"7"},"relurls":"/files/7.png"})";
const QString kAction = QStringLiteral("QueryThing");
const QString kUpload = QStringLiteral("media/upload.do");
const QString kHeadFolder = QStringLiteral("vevaravur/user/headimg");

enum class Transport { Get, Post, Upload };

DataTask send(Transport transport, Outcome& outcome)
{
    const QString url = NetworkManager::urlForAction(kAction);
    switch (transport) {
    case Transport::Get:
        return NetworkManagerTestDoor::get(url, {}, outcome.onSucceed(), outcome.onFail());
    case Transport::Post:
        return NetworkManagerTestDoor::post(url, {}, outcome.onSucceed(), outcome.onFail());
    case Transport::Upload:
        return NetworkManagerTestDoor::uploadFile("img", NetworkManager::uploadUrlForFolder(kHeadFolder), outcome.onSucceed(), outcome.onFail());
    }
    return {};
}

class TransportTest : public ApiTestFixture
{
};

// Collects the lines of the HTTP log category with its debug level on, until it goes.
class HttpLogCapture
{
public:
    HttpLogCapture()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("mirelo.http.debug=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (context.category && QByteArray(context.category) == "mirelo.http")
                lines() << message;
        });
    }
    ~HttpLogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

struct FaultCase
{
    std::string name;
    ScriptedReply reply;
    bool succeeds;
    HttpError::Kind kind;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class TransportFaultTest : public ApiTestFixture, public ::testing::WithParamInterface<FaultCase>
{
};

} // namespace

// Every transport, GET, POST and the upload alike, takes an answer only as a JSON object of the
// four text types with a good status, and ends with exactly one callback.
TEST_P(TransportFaultTest, RepliesAreAcceptedOnlyAsJsonObjectsOfTheFourTextTypesWithAGoodStatus)
{
    const FaultCase& c = GetParam();
    server.setReply(kAction, c.reply);
    server.setReply(kUpload, c.reply);
    for (const Transport transport : { Transport::Get, Transport::Post, Transport::Upload }) {
        SCOPED_TRACE(transport == Transport::Get ? "GET" : transport == Transport::Post ? "POST" : "upload");
        Outcome outcome;
        outcome.task = send(transport, outcome);
        waitForEnd(outcome);
        EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
        EXPECT_EQ(outcome.succeeded == 1, c.succeeds) << outcome.error.description.toStdString();
        if (c.succeeds) {
            ASSERT_TRUE(outcome.reply.has_value());
            EXPECT_EQ(outcome.reply->data().toObject().value(QStringLiteral("id")).toString(), QStringLiteral("7"));
            EXPECT_EQ(outcome.reply->envelope().value(QStringLiteral("relurls")).toString(), QStringLiteral("/files/7.png"));
        } else {
            EXPECT_EQ(outcome.error.kind, c.kind);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, TransportFaultTest,
    ::testing::Values(FaultCase{ "TextHtml", reply(kEnvelope), true, {} }, FaultCase{ "TextPlain", reply(kEnvelope, "text/plain"), true, {} },
        FaultCase{ "TextJson", reply(kEnvelope, "text/json"), true, {} },
        FaultCase{ "TextXmlWithCharset", reply(kEnvelope, "text/xml; charset=utf-8"), true, {} },
        FaultCase{ "ApplicationJson", reply(kEnvelope, "application/json"), false, HttpError::Kind::ContentType },
        FaultCase{ "Status500", reply(kEnvelope, "text/html", 500), false, HttpError::Kind::Status },
        FaultCase{ "Status404", reply(kEnvelope, "text/html", 404), false, HttpError::Kind::Status },
        FaultCase{ "Status300", reply(kEnvelope, "text/html", 300), false, HttpError::Kind::Status },
        FaultCase{ "NotJson", reply("<html>oops</html>"), false, HttpError::Kind::Decoding },
        FaultCase{ "EmptyBody", reply(""), false, HttpError::Kind::Decoding },
        FaultCase{ "TopLevelArray", reply("[1,2]"), false, HttpError::Kind::Decoding },
        FaultCase{ "TopLevelNumber", reply("7"), false, HttpError::Kind::Decoding },
        FaultCase{ "TruncatedBody", reply(kEnvelope, "text/html", 200, ScriptedReply::Drop::MidBody), false, HttpError::Kind::Network },
        FaultCase{ "DroppedConnection", reply(kEnvelope, "text/html", 200, ScriptedReply::Drop::BeforeReply), false, HttpError::Kind::Network }),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(TransportTest, AFailureWithoutAFailureCallbackEndsQuietly)
{
    server.setReply(kAction, reply(kEnvelope, "application/json"));
    Outcome outcome;
    outcome.task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(kAction), {}, outcome.onSucceed());
    waitForEnd(outcome);
    EXPECT_EQ(server.requestCount(kAction), 1);
    EXPECT_EQ(outcome.succeeded, 0);
}

TEST_F(TransportTest, ARefusedConnectionReachesTheFailureCallback)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Outcome outcome;
    outcome.task = NetworkManagerTestDoor::get(
        QStringLiteral("http://127.0.0.1:%1/mirelo-war-2.0.0/QueryThing/index.do").arg(port), {}, outcome.onSucceed(), outcome.onFail());
    waitForEnd(outcome);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Network);
}

TEST_F(TransportTest, ACancelledTaskEndsThroughTheFailureCallbackOnly)
{
    ScriptedReply slow = reply(kEnvelope);
    slow.delayMs = 300;
    server.setReply(QStringLiteral("QuerySlow"), slow);
    Outcome outcome;
    DataTask task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(QStringLiteral("QuerySlow")), {}, outcome.onSucceed(), outcome.onFail());
    outcome.task = task;
    EXPECT_TRUE(task.isRunning());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QuerySlow"), 1));
    task.cancel();
    // Never during the cancel call itself: the owner may be cancelling from its destructor.
    EXPECT_EQ(outcome.failed, 0);
    waitForEnd(outcome);
    EXPECT_EQ(outcome.succeeded, 0);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_TRUE(outcome.error.isCancelled());
    EXPECT_FALSE(task.isRunning());
    task.cancel(); // a finished task cancels to no effect
}

// A server that takes the request and never answers: the HTTP client alone would wait forever.
TEST_F(TransportTest, AStalledReplyEndsInTheFailureCallbackAfterTheTransferTimeOut)
{
    EXPECT_EQ(NetworkManagerTestDoor::sharedHttpManager()->transferTimeout(), 60000);
    constexpr int kTimeOutMs = 300;
    NetworkManagerTestDoor::sharedHttpManager()->setTransferTimeout(kTimeOutMs);
    ScriptedReply stalled = reply(kEnvelope);
    stalled.delayMs = 60000;
    server.setReply(kAction, stalled);
    server.setReply(kUpload, stalled);
    for (const Transport transport : { Transport::Get, Transport::Post, Transport::Upload }) {
        SCOPED_TRACE(transport == Transport::Get ? "GET" : transport == Transport::Post ? "POST" : "upload");
        QElapsedTimer clock;
        clock.start();
        Outcome outcome;
        outcome.task = send(transport, outcome);
        waitForEnd(outcome);
        // The HTTP client's transfer timer is a coarse one, which may fire up to 5 % early.
        EXPECT_GE(clock.elapsed(), kTimeOutMs * 95 / 100);
        EXPECT_EQ(outcome.succeeded, 0);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.error.kind, HttpError::Kind::TimedOut);
    }
}

// An envelope of exactly `bytes` bytes, its message padded.
QByteArray envelopeOfSize(qsizetype bytes)
{
    const QByteArray head = R"({"errorcode":0,"message":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(bytes - head.size() - tail.size(), 'x') + tail;
}

struct SizeCase
{
    std::string name;
    ScriptedReply reply;
    bool succeeds;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

constexpr qint64 kLimit = 64 * 1024;

ScriptedReply trickled(const QByteArray& body, int pieceBytes, bool endless)
{
    ScriptedReply r = reply(body);
    r.trickle = { pieceBytes, 5, endless };
    return r;
}

// Headers announcing `announced` bytes, then nothing: the server holds the body back.
ScriptedReply heldBody(qint64 announced)
{
    ScriptedReply r = reply({});
    r.extraHeaders = { { "Content-Length", QByteArray::number(announced) } };
    r.drop = ScriptedReply::Drop::Stall;
    return r;
}

// A body announced by no length and sent a chunk at a time, 64 KB as fast as the client takes
// them, without end.
ScriptedReply chunkedEndless()
{
    ScriptedReply r = reply(QByteArray(1024, ' '));
    r.trickle = { 64 * 1024, 1, true, true };
    return r;
}

// The most body bytes the client's reply held at any arrival, as its reader sees them once the
// session has dealt with the arrival.
class HeldBytes : public QObject
{
public:
    explicit HeldBytes(QNetworkReply* reply)
    {
        connect(reply, &QNetworkReply::readyRead, this,
            [this, reply] { m_peak = qMax(m_peak, NetworkManagerTestDoor::sharedHttpManager()->heldBytes(reply)); });
    }
    qint64 peak() const { return m_peak; }

private:
    qint64 m_peak = 0;
};

// The reply of the request started last: replies of earlier tests may still be read, and are
// older children of the session's network manager.
QNetworkReply* replyInFlight()
{
    const QList<QNetworkReply*> replies = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>(
        Qt::FindDirectChildrenOnly);
    return replies.isEmpty() ? nullptr : replies.last();
}

QString pathOf(Transport transport) { return transport == Transport::Upload ? kUpload : kAction; }

class TransportSizeTest : public ApiTestFixture, public ::testing::WithParamInterface<SizeCase>
{
protected:
    // Requests that came on the connection before the last request: a kept-alive connection
    // carries the replies of earlier ones.
    int earlierRequestsOn(int connection) const
    {
        const QList<RecordedRequest> all = server.requests();
        return int(std::count_if(all.cbegin(), all.cend() - 1, [&](const RecordedRequest& r) { return r.connection == connection; }));
    }
};

// A reply's body is held in memory until it is whole: past the session's limit the request ends
// as too large at once, the connection given up, whether the server announced the length (with
// the body or holding it back) or streams without end, all at once or a drop at a time. The
// arrival that passes the limit is the last one held, and the next request goes through.
TEST_P(TransportSizeTest, ARepliesBodyPastTheLimitEndsTheRequestAsItPasses)
{
    EXPECT_EQ(NetworkManagerTestDoor::sharedHttpManager()->maxReplyBytes(), 16 * 1024 * 1024);
    // A held body ends the request long before this, or never.
    EXPECT_EQ(NetworkManagerTestDoor::sharedHttpManager()->transferTimeout(), 60000);
    NetworkManagerTestDoor::sharedHttpManager()->setMaxReplyBytes(kLimit);
    const SizeCase& c = GetParam();
    server.setReply(kAction, c.reply);
    server.setReply(kUpload, c.reply);
    for (const Transport transport : { Transport::Get, Transport::Post, Transport::Upload }) {
        SCOPED_TRACE(transport == Transport::Get ? "GET" : transport == Transport::Post ? "POST" : "upload");
        Outcome outcome;
        outcome.task = send(transport, outcome);
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        const HeldBytes held(inFlight);
        waitForEnd(outcome);
        ASSERT_EQ(outcome.succeeded + outcome.failed, 1);
        EXPECT_EQ(outcome.succeeded == 1, c.succeeds) << outcome.error.description.toStdString();
        EXPECT_LE(held.peak(), kLimit);
        if (c.succeeds)
            continue;
        EXPECT_EQ(outcome.error.kind, HttpError::Kind::TooLarge);
        if (c.reply.trickle.bytes > 0 || c.reply.drop == ScriptedReply::Drop::Stall) {
            // Given up before the server had sent it all: nothing beyond the limit was waited for.
            const int connection = server.requests().last().connection;
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.isConnectionClosed(connection); }, 2000));
            if (c.reply.trickle.bytes > 0) {
                EXPECT_EQ(server.repliesWrittenOn(connection), earlierRequestsOn(connection));
            }
        }
        server.enqueueReply(pathOf(transport), reply(kEnvelope));
        Outcome next;
        next.task = send(transport, next);
        waitForEnd(next);
        EXPECT_EQ(next.succeeded, 1) << next.error.description.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TransportSizeTest,
    ::testing::Values(SizeCase{ "ExactlyTheLimit", reply(envelopeOfSize(kLimit)), true },
        SizeCase{ "ExactlyTheLimitTrickled", trickled(envelopeOfSize(kLimit), 4096, false), true },
        SizeCase{ "OneByteOver", reply(envelopeOfSize(kLimit + 1)), false },
        // Sixteen times the limit announced and dripped 4 KB at a time.
        SizeCase{ "AnnouncedOverTheLimitTrickled", trickled(envelopeOfSize(16 * kLimit), 4096, false), false },
        // Nothing but headers until the client goes: the length they announce is all there is to see.
        SizeCase{ "AnnouncedOneByteOverTheLimitBodyHeld", heldBody(kLimit + 1), false },
        // Past the limit at the fifth drop, long before the client's first progress report after
        // its first one.
        SizeCase{ "EndlessFastDrip", trickled(QByteArray(1024, ' '), 16 * 1024, true), false },
        SizeCase{ "EndlessWithoutLength", trickled(QByteArray(1024, ' '), 4096, true), false },
        // No length, a chunk at a time as fast as the client reads.
        SizeCase{ "EndlessChunked", chunkedEndless(), false }),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

namespace {

// A flooded request ended as too large, its connection closed by the client, and what the client
// took off it within the limit and Qt's read-ahead.
void expectEndedAtTheLimit(const Outcome& outcome, const FloodServer& flood, int connection, qint64 limit)
{
    ASSERT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::TooLarge);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flood.isConnectionClosed(connection); }, 5000));
    const qint64 taken = flood.bytesTaken(connection);
    EXPECT_LE(taken, mostTakenUnder(limit)) << taken / 1024 << " KB taken of " << flood.bodyBytesWritten(connection) / 1024 << " KB written";
}

} // namespace

// A body without a length written faster than the client reads, from a server thread of its own:
// what the client's process takes off the connection is held to the limit, not only what its
// reader sees (counted without the kernel's buffers between the two).
TEST_F(TransportTest, AChunkedReplyWrittenFasterThanTheClientReadsIsHeldToTheLimit)
{
    const qint64 limit = NetworkManagerTestDoor::sharedHttpManager()->maxReplyBytes();
    ASSERT_EQ(limit, 16 * 1024 * 1024);
    FloodServer flood;
    ASSERT_TRUE(flood.listen());
    const QString url = flood.baseUrl() + kAction;
    int connection = 0;
    for (const Transport transport : { Transport::Get, Transport::Post, Transport::Upload }) {
        SCOPED_TRACE(transport == Transport::Get ? "GET" : transport == Transport::Post ? "POST" : "upload");
        Outcome outcome;
        outcome.task = transport == Transport::Get    ? NetworkManagerTestDoor::get(url, {}, outcome.onSucceed(), outcome.onFail())
                       : transport == Transport::Post ? NetworkManagerTestDoor::post(url, {}, outcome.onSucceed(), outcome.onFail())
                                                      : NetworkManagerTestDoor::uploadFile("img", url, outcome.onSucceed(), outcome.onFail());
        waitForEnd(outcome);
        expectEndedAtTheLimit(outcome, flood, connection, limit);
        if (HasFatalFailure())
            return;
        ++connection;
    }
}

// The same flood while the main thread is held up for a second, as it is while a long list is laid
// out: as the body starts, and once half the limit has come in. Qt's network thread reads on
// meanwhile, whatever the owner has seen, as far as the reply's read buffer lets it: what the
// process took off the connection stays near the limit, however long the owner is away and
// however much it has taken already. (Counted without the kernel's buffers, which can be larger
// than the limit itself.)
TEST_F(TransportTest, AFloodWhileTheMainThreadIsHeldUpIsHeldToTheLimit)
{
    const qint64 limit = NetworkManagerTestDoor::sharedHttpManager()->maxReplyBytes();
    struct Case
    {
        const char* name;
        qint64 heldUpAt;
    };
    const Case cases[] = { { "as the body starts", 0 }, { "halfway", limit / 2 } };
    FloodServer flood;
    ASSERT_TRUE(flood.listen());
    int connection = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        outcome.task = NetworkManagerTestDoor::get(flood.baseUrl() + kAction, {}, outcome.onSucceed(), outcome.onFail());
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        bool heldUp = false;
        QObject::connect(inFlight, &QNetworkReply::downloadProgress, [&](qint64 received) {
            if (heldUp || received < c.heldUpAt)
                return;
            heldUp = true;
            QThread::msleep(1000);
        });
        waitForEnd(outcome);
        EXPECT_TRUE(heldUp);
        // 41 MB and more were taken when the read buffer was not bounded at all.
        expectEndedAtTheLimit(outcome, flood, connection, limit);
        if (HasFatalFailure())
            return;
        ++connection;
    }
}

TEST_F(TransportTest, ParametersReachTheServerExactlyAndInAscendingKeyOrder)
{
    server.setJsonReply(QStringLiteral("AddStarTrail"), QJsonObject{ { QStringLiteral("errorcode"), 0 } });
    server.setJsonReply(QStringLiteral("SearchNewsByKeyword"), QJsonObject{ { QStringLiteral("errorcode"), 0 } });
    const NetworkManager::Parameters parameters{
        { QStringLiteral("se"), QStringLiteral("tok+en/=") },
        { QStringLiteral("password"), QStringLiteral("a+b&c=d e") },
        { QStringLiteral("keyWord"), QStringLiteral("星光 大道") },
        { QStringLiteral("Area"), QStringLiteral("100%") },
        { QStringLiteral("empty"), QString() },
    };
    Outcome viaGet;
    Outcome viaPost;
    viaGet.task = NetworkManagerTestDoor::get(
        NetworkManager::urlForAction(QStringLiteral("SearchNewsByKeyword")), parameters, viaGet.onSucceed(), viaGet.onFail());
    viaPost.task = NetworkManagerTestDoor::post(
        NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), parameters, viaPost.onSucceed(), viaPost.onFail());
    waitForEnd(viaGet);
    waitForEnd(viaPost);

    const RecordedRequest get = server.lastRequest(QStringLiteral("SearchNewsByKeyword"));
    const RecordedRequest post = server.lastRequest(QStringLiteral("AddStarTrail"));
    EXPECT_EQ(get.method, QByteArray("GET"));
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(get.path, QStringLiteral("/mirelo-war-2.0.0/SearchNewsByKeyword/index.do"));
    EXPECT_TRUE(post.rawQuery.isEmpty());
    EXPECT_EQ(post.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_TRUE(get.rawQuery.contains("password=a%2Bb%26c%3Dd%20e")) << get.rawQuery.toStdString();
    for (const RecordedRequest& request : { get, post }) {
        SCOPED_TRACE(request.method.toStdString());
        EXPECT_EQ(request.params, parameters);
        QStringList keys;
        for (const auto& pair : request.orderedParams)
            keys << pair.first;
        EXPECT_EQ(keys, (QStringList{ "Area", "empty", "keyWord", "password", "se" }));
        EXPECT_FALSE(request.headers.value("user-agent").isEmpty());
        EXPECT_FALSE(request.headers.value("accept-language").isEmpty());
    }
}

TEST_F(TransportTest, AcceptLanguageNamesTheFirstSixPreferredLanguagesWeightedDownToOneHalf)
{
    NetworkManagerTestDoor::sharedHttpManager()->setPreferredLanguages(
        { "zh-Hans-CN", "en-GB", "fr-FR", "de-DE", "ja-JP", "ko-KR", "es-ES", "it-IT" });
    server.setEnvelope(kAction, 0);
    for (const Transport transport : { Transport::Get, Transport::Post }) {
        Outcome outcome;
        outcome.task = send(transport, outcome);
        waitForEnd(outcome);
    }
    const QList<RecordedRequest> requests = server.requestsFor(kAction);
    ASSERT_EQ(requests.size(), 2);
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(
            request.headers.value("accept-language"), QByteArray("zh-Hans-CN;q=1, en-GB;q=0.9, fr-FR;q=0.8, de-DE;q=0.7, ja-JP;q=0.6, ko-KR;q=0.5"));
    }
}

TEST_F(TransportTest, HttpLogLinesMaskTheSessionTokenPasswordsUploadTokenAndTheApplicantsDetails)
{
    const QString session = QStringLiteral("SESSION-7f3a");
    const QString password = QStringLiteral("PLAIN-pw-19");
    const QString uploadToken = QStringLiteral("8c3a1e70b5f92d46e0a7c3b19f58d264");
    const NetworkManager::Parameters secrets{ { QStringLiteral("se"), session }, { QStringLiteral("password"), password },
        { QStringLiteral("phone"), QStringLiteral("13900000000") }, { QStringLiteral("cardId"), QStringLiteral("11010519491231002X") },
        { QStringLiteral("realName"), QStringLiteral("张小星") }, { QStringLiteral("address"), QStringLiteral("南京西路1号") } };
    server.setEnvelope(kAction, 0);
    server.setReply(QStringLiteral("QueryDropped"), reply(kEnvelope, "text/html", 200, ScriptedReply::Drop::BeforeReply));
    server.setJsonReply(kUpload, QJsonObject{ { QStringLiteral("errorid"), 0 } }, "text/plain");

    HttpLogCapture log;
    Outcome get;
    Outcome dropped;
    Outcome post;
    Outcome upload;
    get.task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(kAction), secrets, get.onSucceed(), get.onFail());
    dropped.task
        = NetworkManagerTestDoor::get(NetworkManager::urlForAction(QStringLiteral("QueryDropped")), secrets, dropped.onSucceed(), dropped.onFail());
    post.task = NetworkManagerTestDoor::post(NetworkManager::urlForAction(kAction), secrets, post.onSucceed(), post.onFail());
    upload.task = NetworkManagerTestDoor::uploadFile("img", NetworkManager::uploadUrlForFolder(kHeadFolder), upload.onSucceed(), upload.onFail());
    for (Outcome* outcome : { &get, &dropped, &post, &upload })
        waitForEnd(*outcome);
    EXPECT_EQ(dropped.failed, 1);

    const QString all = HttpLogCapture::lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("GET ")) && all.contains(QStringLiteral("POST ")) && all.contains(QStringLiteral("UPLOAD ")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("se=***"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("password=***"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("token=***"))) << all.toStdString();
    for (const char* key : { "phone", "cardId", "realName", "address" })
        EXPECT_TRUE(all.contains(QStringLiteral("%1=***").arg(QLatin1String(key)))) << key << " in " << all.toStdString();
    for (const QString& secret : { session, password, uploadToken, QStringLiteral("13900000000"), QStringLiteral("11010519491231002X"),
             QStringLiteral("张小星"), QStringLiteral("南京西路1号"), QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("张小星"))) })
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString() << " in " << all.toStdString();
}

TEST_F(TransportTest, UploadSendsOneImagePartToTheMediaServer)
{
    server.setJsonReply(
        kUpload, QJsonObject{ { QStringLiteral("errorid"), 0 }, { QStringLiteral("relurls"), QStringLiteral("/files/a.png") } }, "text/plain");
    const QByteArray image("\x89PNG\r\n\x1a\n\0\0binary", 16);
    Outcome head;
    Outcome live;
    // The upload builders are sends, started as every send is.
    RequestScope requests;
    SingleSend sends(requests);
    sends.send(
        QStringLiteral("head"), NetworkManager::uploadRequestForUserHeadWithImg(image), head.onSucceed(), RequestFailure::reporting(head.onFail()));
    sends.send(
        QStringLiteral("live"), NetworkManager::uploadRequestForLiveWithImg(image), live.onSucceed(), RequestFailure::reporting(live.onFail()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return head.done() && live.done(); }, 5000));
    ASSERT_TRUE(head.reply.has_value());
    EXPECT_EQ(head.reply->errorid(), 0);
    EXPECT_EQ(head.reply->envelope().value(QStringLiteral("relurls")).toString(), QStringLiteral("/files/a.png"));

    const QList<RecordedRequest> uploads = server.requestsFor(kUpload);
    ASSERT_EQ(uploads.size(), 2);
    QStringList folders;
    QSet<QString> ids;
    for (const RecordedRequest& upload : uploads) {
        EXPECT_EQ(upload.method, QByteArray("POST"));
        folders << upload.params.value(QStringLiteral("suburl"));
        ids << upload.params.value(QStringLiteral("uploadid"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Z]{24}$")).match(upload.params.value(QStringLiteral("uploadid"))).hasMatch());
        EXPECT_EQ(upload.params.value(QStringLiteral("token")), QStringLiteral("8c3a1e70b5f92d46e0a7c3b19f58d264"));
        ASSERT_EQ(upload.parts.size(), 1);
        EXPECT_EQ(upload.parts[0].name, QStringLiteral("file"));
        EXPECT_EQ(upload.parts[0].fileName, QStringLiteral("image.png"));
        EXPECT_EQ(upload.parts[0].contentType, QByteArray("image/*"));
        EXPECT_EQ(upload.parts[0].data, image);
    }
    folders.sort();
    EXPECT_EQ(folders, (QStringList{ "vevaravur/livepic_img", "vevaravur/user/headimg" }));
    EXPECT_EQ(ids.size(), 2);
}

TEST_F(TransportTest, AFailedUploadNeverReachesTheSuccessCallback)
{
    server.setReply(kUpload, reply("{}", "text/plain", 500));
    Outcome withFailure;
    Outcome withoutFailure;
    const QString url = NetworkManager::uploadUrlForFolder(kHeadFolder);
    withFailure.task = NetworkManagerTestDoor::uploadFile("x", url, withFailure.onSucceed(), withFailure.onFail());
    withoutFailure.task = NetworkManagerTestDoor::uploadFile("x", url, withoutFailure.onSucceed());
    waitForEnd(withFailure);
    waitForEnd(withoutFailure);
    EXPECT_EQ(server.requestCount(kUpload), 2);
    EXPECT_EQ(withFailure.failed, 1);
    EXPECT_EQ(withFailure.succeeded, 0);
    EXPECT_EQ(withoutFailure.succeeded, 0);
}

TEST_F(TransportTest, TheUploadTokenComesFromTheEnvironmentWhenSet)
{
    qputenv("MIRELO_UPLOAD_TOKEN", "0123456789abcdef0123456789abcdef");
    const QString url = NetworkManager::uploadUrlForFolder(QStringLiteral("vevaravur/user/headimg"));
    qunsetenv("MIRELO_UPLOAD_TOKEN");
    EXPECT_TRUE(url.endsWith(QStringLiteral("&token=0123456789abcdef0123456789abcdef")));
    EXPECT_TRUE(url.startsWith(server.mediaBase() + QStringLiteral("media/upload.do?suburl=vevaravur/user/headimg&uploadid=")));
}

TEST(PasswordFormTest, SixFreshCharactersThenTheMd5OfTheUtf8Bytes)
{
    const QString first = NetworkManager::passwordTransferForm(QStringLiteral("密码+pass"));
    const QString second = NetworkManager::passwordTransferForm(QStringLiteral("密码+pass"));
    const QRegularExpression form(QStringLiteral("^[0-9a-z]{6}[0-9a-f]{32}$"));
    EXPECT_TRUE(form.match(first).hasMatch());
    EXPECT_TRUE(form.match(second).hasMatch());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.mid(6), second.mid(6));
    // md5 of the UTF-8 bytes of "密码+pass"
    EXPECT_EQ(first.mid(6), QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("密码+pass").toUtf8(), QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(NetworkManager::passwordTransferForm(QStringLiteral("abc")).mid(6), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

// A content type is the server's to choose, and a refused one is logged: its control characters
// reach the log escaped, so that it can neither drive the terminal the log is read in nor forge or
// hide a line.
TEST_F(TransportTest, AServersContentTypeReachesTheLogEscaped)
{
    struct Case
    {
        const char* name;
        QByteArray contentType;
        QString logged;
    };
    const Case cases[] = {
        { "an escape", "text/x\x1b[2J\x1b[31mred\x07", QStringLiteral("text/x\\x1b[2j\\x1b[31mred\\x07") },
        { "a carriage return", "text/x\rforged line", QStringLiteral("text/x\\rforged line") },
        { "a nul", QByteArray("text/x\0y", 8), QStringLiteral("text/x\\x00y") },
        { "a backslash", "text/x\\x1b", QStringLiteral("text/x\\\\x1b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(kAction, reply(kEnvelope, c.contentType));
        HttpLogCapture log;
        Outcome outcome;
        outcome.task = send(Transport::Get, outcome);
        waitForEnd(outcome);
        ASSERT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.error.kind, HttpError::Kind::ContentType);
        const QStringList failures = HttpLogCapture::lines().filter(QStringLiteral("failed:"));
        ASSERT_EQ(failures.size(), 1) << HttpLogCapture::lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(failures.first().endsWith(c.logged)) << failures.first().toStdString();
        static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"));
        EXPECT_FALSE(failures.first().contains(control)) << failures.first().toStdString();
    }
}

namespace {

const QString kKeysAction = QStringLiteral("QueryKeys");

// What one reply may hold the main thread up for in the sanitized test build on a loaded machine,
// with the test server writing the reply from the same thread: well under the seconds the parse
// itself takes, which used to be spent on the main thread.
constexpr qint64 kUiBudgetMs = 1000;

} // namespace

// The reply is read off the main thread: the UI goes on while a reply at the size limit is parsed.
TEST_F(TransportTest, AReplyAtTheSizeLimitIsReadOffTheMainThread)
{
    const QByteArray keys = millionKeysReply();
    ASSERT_LE(keys.size(), NetworkManagerTestDoor::sharedHttpManager()->maxReplyBytes());
    server.setReply(kKeysAction, reply(keys));
    Outcome big;
    const LongestBlock block;
    big.task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(kKeysAction), {}, big.onSucceed(), big.onFail());
    waitForEnd(big);
    const qint64 longest = block.longestMs();
    ASSERT_EQ(big.succeeded, 1) << big.error.description.toStdString();
    EXPECT_GE(big.reply->data().toObject().size(), 1'000'000);
    EXPECT_LT(longest, kUiBudgetMs) << "the UI thread was held " << longest << " ms";
}

namespace {

// A reader that holds its thread until the test lets it go, as a long parse does: what the test
// does meanwhile happens while the body is being read, on any machine. Let go when it goes, so
// that no thread stays held after a test that failed.
class HeldReading
{
public:
    ~HeldReading() { release(); }

    HttpSessionManager::Reader reader() const
    {
        return [state = m_state](const QByteArray& body, int status) {
            state->started.release();
            state->gate.acquire();
            return HttpReplyDecoder::decodeJson(body, status);
        };
    }
    [[nodiscard]] bool waitForStart() const { return waitUntil([&] { return hasStarted(); }, kHangMs); }
    bool hasStarted() const { return m_state->started.available() > 0; }
    void release()
    {
        if (!std::exchange(m_released, true))
            m_state->gate.release();
    }
    // Never let go, not even when this goes.
    void keepHeld() { m_released = true; }

private:
    struct State
    {
        QSemaphore started;
        QSemaphore gate;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    bool m_released = false;
};

} // namespace

// A failure and a small reply are delivered while a reply at the size limit is read: neither
// waits behind its reading, which ends after them.
TEST_F(TransportTest, AFailureAndASmallReplyAreDeliveredWhileAReplyAtTheSizeLimitIsRead)
{
    const qint64 limit = NetworkManagerTestDoor::sharedHttpManager()->maxReplyBytes();
    server.setReply(kKeysAction, reply(envelopeOfSize(limit)));
    QStringList order;
    HeldReading held;
    Outcome big;
    big.task = NetworkManagerTestDoor::getReading(
        NetworkManager::urlForAction(kKeysAction), held.reader(), [&](const QJsonValue&, bool) { order << QStringLiteral("big"); },
        big.onFail());
    ASSERT_TRUE(held.waitForStart());

    struct Case
    {
        QString action;
        ScriptedReply reply;
        bool succeeds;
    };
    const Case cases[] = {
        { QStringLiteral("QueryFailing"), reply(kEnvelope, "text/html", 500), false },
        { QStringLiteral("QuerySmall"), reply(kEnvelope), true },
    };
    std::array<Outcome, std::size(cases)> outcomes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        server.setReply(cases[i].action, cases[i].reply);
        outcomes[i].task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(cases[i].action), {}, outcomes[i].onSucceed(),
            [&order, &outcome = outcomes[i], action = cases[i].action](const HttpError& error) {
                order << action;
                outcome.onFail()(error);
            });
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].action.toStdString());
        waitForEnd(outcomes[i]);
        EXPECT_EQ(outcomes[i].succeeded, cases[i].succeeds ? 1 : 0);
        EXPECT_EQ(outcomes[i].failed, cases[i].succeeds ? 0 : 1);
    }
    EXPECT_FALSE(order.contains(QStringLiteral("big")));
    EXPECT_TRUE(big.task.isRunning());
    held.release();
    waitForEnd(big);
    EXPECT_EQ(order.value(order.size() - 1), QStringLiteral("big")) << order.join(',').toStdString();
}

// A reader that throws (out of memory, as Qt's JSON reader does with too little address space left)
// fails its own request, and the replies after it are delivered.
TEST_F(TransportTest, AReaderThatThrowsFailsItsOwnRequestAndTheNextIsDelivered)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrown;
        HttpError::Kind kind;
    };
    const Case cases[] = {
        { "out of memory", [] { throw std::bad_alloc(); }, HttpError::Kind::TooLarge },
        { "anything else", [] { throw std::runtime_error("unreadable"); }, HttpError::Kind::Decoding },
    };
    server.setReply(kKeysAction, reply(kEnvelope));
    server.setReply(kAction, reply(kEnvelope));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome thrower;
        int succeeded = 0;
        thrower.task = NetworkManagerTestDoor::getReading(
            NetworkManager::urlForAction(kKeysAction),
            [thrown = c.thrown](const QByteArray&, int) -> HttpSessionManager::Outcome {
                thrown();
                return QJsonValue();
            },
            [&](const QJsonValue&, bool) { ++succeeded; }, thrower.onFail());
        waitForEnd(thrower);
        EXPECT_EQ(succeeded, 0);
        ASSERT_EQ(thrower.failed, 1);
        EXPECT_EQ(thrower.error.kind, c.kind);

        Outcome next;
        next.task = send(Transport::Get, next);
        waitForEnd(next);
        EXPECT_EQ(next.succeeded, 1) << next.error.description.toStdString();
    }
}

namespace {

// A record of a list made with its reply.
struct Thing
{
    QString id;
    static Thing instanceFromDict(const QJsonValue& value) { return { value.toObject().value(QStringLiteral("id")).toString() }; }
};

// The three ways a read takes its reply: decoded plainly, decoded with its list's records made
// where it is read, and read from its raw body by a reader of the caller's own (`reader`; by
// default one that leaves every body to the client's decoding).
enum class Read { Plain, RecordsMade, RawBody };

const char* nameOf(Read read) { return read == Read::Plain ? "plain" : read == Read::RecordsMade ? "records made" : "raw body"; }

NetworkManager::EnvelopeReader leavesTheBody()
{
    return { [](const QByteArray&) { return std::optional<QJsonObject>(); } };
}

DataTask startRead(Read read, const QString& action, Outcome& outcome, const NetworkManager::Parameters& parameters = {},
    const NetworkManager::EnvelopeReader& reader = leavesTheBody())
{
    const QString url = NetworkManager::urlForAction(action);
    switch (read) {
    case Read::Plain:
        return NetworkManagerTestDoor::get(url, parameters, outcome.onSucceed(), outcome.onFail());
    case Read::RecordsMade:
        return NetworkManagerTestDoor::getMaking(url, parameters, NetworkManager::listOf<Thing>(), outcome.onSucceed(), outcome.onFail());
    case Read::RawBody:
        return NetworkManagerTestDoor::getRead(url, parameters, reader, outcome.onSucceed(), outcome.onFail());
    }
    return {};
}

} // namespace

namespace {

// Requests whose bodies are read by held readers, and what became of each; ended when it goes.
struct HeldRequests
{
    ~HeldRequests() { end(); }

    std::vector<std::unique_ptr<HeldReading>> readings;
    std::vector<std::unique_ptr<Outcome>> outcomes;
    QStringList delivered;

    void start(const QString& action, const QString& name)
    {
        readings.push_back(std::make_unique<HeldReading>());
        outcomes.push_back(std::make_unique<Outcome>());
        Outcome& outcome = *outcomes.back();
        outcome.task = NetworkManagerTestDoor::getReading(
            NetworkManager::urlForAction(action), readings.back()->reader(),
            [this, name, &outcome](const QJsonValue&, bool) {
                delivered << name;
                ++outcome.succeeded;
            },
            outcome.onFail());
    }
    [[nodiscard]] bool waitForAnyStart() const
    {
        return waitUntil([&] { return std::any_of(readings.cbegin(), readings.cend(), [](const auto& r) { return r->hasStarted(); }); }, kHangMs);
    }
    // Lets every reading go and waits for the requests to end.
    void end()
    {
        for (const auto& reading : readings)
            reading->release();
        for (const auto& outcome : outcomes)
            waitForEnd(*outcome);
    }
};

// Every reply of the session has come in: none is still on its way.
bool allRepliesIn(int count)
{
    return waitUntil(
        [count] {
            const QList<QNetworkReply*> replies
                = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
            return replies.size() == count && std::all_of(replies.cbegin(), replies.cend(), [](const QNetworkReply* r) { return r->isFinished(); });
        },
        kHangMs);
}

// What a small reply may take from its arrival to its callback: a moment to read it, and the hops
// between the threads, on a machine whose load stretches both.
constexpr int kSmallReplyDeliveryMs = 50;

} // namespace

// A reply of a few KB is delivered as soon as it has come, whatever else is being read: four
// readings that never end (every thread of the reading budget taken), two bodies of 10 MiB (the
// budget full), four lists at the size limit (one read, three waiting for room).
TEST_F(TransportTest, ASmallReplyIsDeliveredAsItComesWhateverElseIsRead)
{
    struct Case
    {
        const char* name;
        int large;
        qsizetype bytes;
    };
    const Case cases[] = {
        { "four readings that never end", HttpSessionManager::kReadingThreads, 4 * 1024 * 1024 },
        { "two bodies of 10 MiB", 2, 10 * 1024 * 1024 },
        { "four lists at the size limit", 4, HttpSessionManager::kDefaultMaxReplyBytes },
    };
    const QString small = QStringLiteral("QuerySmall");
    server.setReply(small, reply(envelopeOfSize(4 * 1024)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitForIdleNetwork(kHangMs));
        server.setReply(kKeysAction, reply(envelopeOfSize(c.bytes)));
        HeldRequests held;
        for (int i = 0; i < c.large; ++i)
            held.start(kKeysAction, QStringLiteral("large"));
        ASSERT_TRUE(held.waitForAnyStart());
        ASSERT_TRUE(allRepliesIn(c.large));

        Outcome outcome;
        QElapsedTimer sinceArrival;
        qint64 deliveredAfter = -1;
        QStringList deliveredBefore;
        outcome.task = NetworkManagerTestDoor::get(
            NetworkManager::urlForAction(small), {},
            [&](const ApiReply& r) {
                deliveredAfter = sinceArrival.elapsed();
                deliveredBefore = held.delivered;
                outcome.onSucceed()(r);
            },
            outcome.onFail());
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        QObject::connect(inFlight, &QNetworkReply::finished, [&] { sinceArrival.start(); });
        const bool delivered = waitUntil([&] { return outcome.done(); }, kHangMs / 4);
        held.end();
        waitForEnd(outcome);
        ASSERT_TRUE(delivered) << "the small reply waited for the large ones";
        EXPECT_EQ(outcome.succeeded, 1) << outcome.error.description.toStdString();
        EXPECT_TRUE(deliveredBefore.isEmpty()) << "delivered before the small reply: " << deliveredBefore.join(',').toStdString();
        EXPECT_LE(deliveredAfter, MachineLoad::scaled(kSmallReplyDeliveryMs)) << "delivered " << deliveredAfter << " ms after it came";
    }
}

// A body waiting for room in the reading budget holds up no smaller one behind it: with a large
// body read and a second waiting, a body of 1 MiB that fits beside the first is read and delivered
// before either.
TEST_F(TransportTest, ABodyWaitingForRoomHoldsUpNoSmallerOneBehindIt)
{
    constexpr qsizetype kLarge = 12 * 1024 * 1024;
    static_assert(2 * kLarge > HttpSessionManager::kReadingBudgetBytes);
    static_assert(kLarge + 1024 * 1024 <= HttpSessionManager::kReadingBudgetBytes);
    static_assert(1024 * 1024 > HttpSessionManager::kSmallBodyBytes);
    server.setReply(kKeysAction, reply(envelopeOfSize(kLarge)));
    const QString medium = QStringLiteral("QueryMedium");
    server.setReply(medium, reply(envelopeOfSize(1024 * 1024)));
    HeldRequests held;
    held.start(kKeysAction, QStringLiteral("first"));
    ASSERT_TRUE(held.readings.front()->waitForStart());
    held.start(kKeysAction, QStringLiteral("second"));
    ASSERT_TRUE(allRepliesIn(2));
    held.start(medium, QStringLiteral("medium"));
    ASSERT_TRUE(held.readings.back()->waitForStart()) << "the smaller body waited behind the one waiting for room";
    held.readings.back()->release();
    const bool delivered = waitUntil([&] { return held.delivered.contains(QStringLiteral("medium")); }, kHangMs / 4);
    held.end();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(held.delivered.value(0), QStringLiteral("medium")) << held.delivered.join(',').toStdString();
}

namespace {

// Where each copy of a callback's captures ended: a capture that notes the thread it is destroyed on.
struct EndsLog
{
    std::mutex mutex;
    QList<QThread*> threads;
};

class NotesItsEnd
{
public:
    explicit NotesItsEnd(std::shared_ptr<EndsLog> log)
        : m_log(std::move(log))
    {
    }
    NotesItsEnd(const NotesItsEnd&) = default;
    NotesItsEnd& operator=(const NotesItsEnd&) = default;
    ~NotesItsEnd()
    {
        if (!m_log)
            return;
        const std::lock_guard lock(m_log->mutex);
        m_log->threads << QThread::currentThread();
    }

private:
    std::shared_ptr<EndsLog> m_log;
};

} // namespace

// A callback ends on the thread that made it, whatever the size of its reply: the captures of the
// owner's callbacks, its failure callback's included, are destroyed on the main thread; only what
// was read from the reply is freed on a pool thread.
TEST_F(TransportTest, CallbacksEndOnTheThreadThatMadeThem)
{
    struct Case
    {
        const char* name;
        ScriptedReply reply;
        Read read;
    };
    const QByteArray large = envelopeOfSize(2 * 1024 * 1024);
    const Case cases[] = {
        { "a plain read", reply(large), Read::Plain },
        { "records made", reply(large), Read::RecordsMade },
        { "a raw body", reply(large), Read::RawBody },
        { "a refusal", reply(large, "text/html", 500), Read::Plain },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(kAction, c.reply);
        auto log = std::make_shared<EndsLog>();
        Outcome outcome;
        {
            const NotesItsEnd noted(log);
            const QString url = NetworkManager::urlForAction(kAction);
            NetworkManager::SucceedCallback succeed = [&outcome, noted](const ApiReply& r) { outcome.onSucceed()(r); };
            NetworkManagerTestDoor::Failed failed = [&outcome, noted](const HttpError& e) { outcome.onFail()(e); };
            switch (c.read) {
            case Read::Plain:
                outcome.task = NetworkManagerTestDoor::get(url, {}, std::move(succeed), std::move(failed));
                break;
            case Read::RecordsMade:
                outcome.task = NetworkManagerTestDoor::getMaking(url, {}, NetworkManager::listOf<Thing>(), std::move(succeed), std::move(failed));
                break;
            case Read::RawBody:
                outcome.task = NetworkManagerTestDoor::getRead(url, {}, leavesTheBody(), std::move(succeed), std::move(failed));
                break;
            }
        }
        waitForEnd(outcome);
        EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kHangMs));
        const std::lock_guard lock(log->mutex);
        ASSERT_FALSE(log->threads.isEmpty());
        EXPECT_EQ(log->threads.count(QCoreApplication::instance()->thread()), log->threads.size())
            << log->threads.size() - log->threads.count(QCoreApplication::instance()->thread()) << " ended on another thread";
    }
}

// The star directory's reader, or the client's decoding where it leaves a body, fails its own
// request when it throws (out of memory, as the reading of a list at the size limit may), where
// the body is read: the application goes on, and the next request is read.
TEST_F(TransportTest, AThrowingDirectoryReaderFailsItsOwnRequest)
{
    struct Case
    {
        const char* name;
        NetworkManager::EnvelopeReader reader;
        HttpError::Kind kind;
    };
    const Case cases[] = {
        { "the reader out of memory", { [](const QByteArray&) -> std::optional<QJsonObject> { throw std::bad_alloc(); } }, HttpError::Kind::TooLarge },
        { "the decoded list's taking throws",
            { [](const QByteArray&) { return std::optional<QJsonObject>(); }, [](QJsonObject&) { throw std::runtime_error("unreadable"); } },
            HttpError::Kind::Decoding },
    };
    const QString list = QStringLiteral("QueryAllStarList");
    server.setJsonReply(list, QJsonObject{ { "errorcode", 0 }, { "datastr", QJsonArray{ QJsonObject{ { "starInfoId", 1 } } } } });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome thrower;
        thrower.task = NetworkManager::getRequestAllStarWithSe(QString(), QStringLiteral("0"), QStringLiteral("3000"), QString(), QString(),
            c.reader, thrower.onSucceed(), RequestFailure([] {}, thrower.onFail()))
                           .task();
        waitForEnd(thrower);
        EXPECT_EQ(thrower.succeeded, 0);
        ASSERT_EQ(thrower.failed, 1);
        EXPECT_EQ(thrower.error.kind, c.kind);

        Outcome next;
        int taken = 0;
        next.task = NetworkManager::getRequestAllStarWithSe(QString(), QStringLiteral("0"), QStringLiteral("3000"), QString(), QString(),
            { [](const QByteArray&) { return std::optional<QJsonObject>(); }, [&taken](QJsonObject&) { ++taken; } }, next.onSucceed(),
            RequestFailure([] {}, next.onFail()))
                        .task();
        waitForEnd(next);
        EXPECT_EQ(next.succeeded, 1) << next.error.description.toStdString();
        EXPECT_EQ(taken, 1);
    }
}

// A task cancelled after its reply has come in, while its body is read, ends as cancelled: its
// success never comes, and a scope that let it go hears nothing at all. (Cancelled as the reply
// finishes: the session reads it only after that.)
TEST_F(TransportTest, ATaskCancelledWhileItsReplyIsReadEndsCancelled)
{
    server.setReply(kKeysAction, reply(kEnvelope));
    Outcome outcome;
    outcome.task = NetworkManagerTestDoor::get(NetworkManager::urlForAction(kKeysAction), {}, outcome.onSucceed(), outcome.onFail());
    QNetworkReply* inFlight = replyInFlight();
    ASSERT_NE(inFlight, nullptr);
    bool runningWhenIn = false;
    QObject::connect(inFlight, &QNetworkReply::finished, [&] {
        // In, and not yet delivered: the task still runs.
        runningWhenIn = outcome.task.isRunning();
        outcome.task.cancel();
    });
    waitForEnd(outcome);
    EXPECT_TRUE(runningWhenIn);
    EXPECT_EQ(outcome.succeeded, 0);
    ASSERT_EQ(outcome.failed, 1);
    EXPECT_TRUE(outcome.error.isCancelled());

    server.setReply(QStringLiteral("QueryRecToApp"), reply(kEnvelope));
    RequestScope scope;
    const RequestTicket banner = scope.renew(QStringLiteral("banner"));
    int heard = 0;
    const DataTask task = banner.keep(NetworkManager::getRequestForRecommendPositionWithPositionID(QStringLiteral("2"),
        banner.guard([&](const ApiReply&) { ++heard; }), banner.guardFailure([&] { ++heard; }, [&](const HttpError&) { ++heard; })));
    QNetworkReply* kept = replyInFlight();
    ASSERT_NE(kept, nullptr);
    bool keptWhenIn = false;
    QObject::connect(kept, &QNetworkReply::finished, [&] {
        keptWhenIn = scope.isRunning(QStringLiteral("banner"));
        scope.cancel(QStringLiteral("banner"));
    });
    ASSERT_TRUE(waitUntil([&] { return task.isNull(); }, kHangMs));
    EXPECT_TRUE(keptWhenIn);
    EXPECT_EQ(heard, 0);
}


// A reply that reports an expired session is read for the session whether or not its owner still
// wants it, whichever way its read takes it: an owner that cancelled as it came (its screen gone,
// a pull-down renewing its slot) hears of the cancel alone, and the session ends all the same,
// with one notice.
TEST_F(TransportTest, AnExpiredReplyWhoseOwnerCancelledAsItCameStillEndsTheSession)
{
    struct Case
    {
        bool cancelled;
        HttpError::Kind kind;
    };
    const Case cases[] = { { false, HttpError::Kind::SessionExpired }, { true, HttpError::Kind::Cancelled } };
    server.setJsonReply(kAction, QJsonObject{ { "errorcode", 1 }, { "datastr", QJsonArray{ QJsonObject{ { "id", "7" } } } } });
    for (const Read read : { Read::Plain, Read::RecordsMade, Read::RawBody })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(read)) + (c.cancelled ? ", cancelled" : ", kept"));
            const AppFrame frame;
            logIn();
            QSignalSpy expired(NetworkManager::events(), &ApiEvents::sessionExpired);
            Outcome outcome;
            outcome.task = startRead(read, kAction, outcome, { { QStringLiteral("se"), QStringLiteral("SESSION-TOKEN") } });
            QNetworkReply* inFlight = replyInFlight();
            ASSERT_NE(inFlight, nullptr);
            if (c.cancelled)
                QObject::connect(inFlight, &QNetworkReply::finished, [&] { outcome.task.cancel(); });
            waitForEnd(outcome);
            EXPECT_EQ(outcome.succeeded, 0);
            ASSERT_EQ(outcome.failed, 1);
            EXPECT_EQ(outcome.error.kind, c.kind);
            EXPECT_EQ(expired.count(), 1);
            EXPECT_FALSE(LoginInfo::isLogin());
            EXPECT_EQ(frame.toastTexts().count(QStringLiteral("请重新登录")), 1) << frame.toastTexts().join(',').toStdString();
        }
}

// An owner that cancelled once its reply had come in hears of the cancel, and of nothing else,
// however the reply then fails: refused by its status, no JSON, or a reader that throws.
TEST_F(TransportTest, AnOwnerThatCancelledAsAFailingReplyCameHearsOfTheCancelAlone)
{
    struct Case
    {
        const char* name;
        ScriptedReply reply;
        Read read;
        NetworkManager::EnvelopeReader reader;
    };
    const NetworkManager::EnvelopeReader throws{ [](const QByteArray&) -> std::optional<QJsonObject> { throw std::runtime_error("unreadable"); } };
    const Case cases[] = {
        { "status 500", reply(kEnvelope, "text/html", 500), Read::Plain, leavesTheBody() },
        { "no JSON", reply("<html>busy</html>"), Read::Plain, leavesTheBody() },
        { "no JSON, records made", reply("<html>busy</html>"), Read::RecordsMade, leavesTheBody() },
        { "a reader that throws", reply(kEnvelope), Read::RawBody, throws },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(kAction, c.reply);
        for (const bool cancelled : { false, true }) {
            SCOPED_TRACE(cancelled ? "cancelled" : "kept");
            Outcome outcome;
            outcome.task = startRead(c.read, kAction, outcome, {}, c.reader);
            QNetworkReply* inFlight = replyInFlight();
            ASSERT_NE(inFlight, nullptr);
            if (cancelled)
                QObject::connect(inFlight, &QNetworkReply::finished, [&] { outcome.task.cancel(); });
            waitForEnd(outcome);
            EXPECT_EQ(outcome.succeeded, 0);
            ASSERT_EQ(outcome.failed, 1);
            EXPECT_EQ(outcome.error.isCancelled(), cancelled) << outcome.error.description.toStdString();
        }
    }
}

// A transfer that moves slower than the floor for a stretch ends, however its bytes trickle: a
// byte every ten seconds never lets the transfer time-out end it, the low-speed limit does, a
// stretch of 30 s on the clock after the answer began, with the client's usual failure.
TEST_F(TransportTest, ADripBelowTheFloorEndsAStretchAfterTheAnswerBegan)
{
    ManualClock clock;
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    ASSERT_EQ(http->lowSpeedBytesPerSecond(), 1024);
    ASSERT_EQ(http->lowSpeedTime(), 30000);
    ASSERT_EQ(http->transferTimeout(), 60000);
    ScriptedReply drip = reply(QByteArray(1024, ' '));
    drip.trickle = { 1, 10, true };
    server.setReply(kAction, drip);
    server.setReply(kUpload, drip);
    for (const Transport transport : { Transport::Get, Transport::Post, Transport::Upload }) {
        SCOPED_TRACE(transport == Transport::Get ? "GET" : transport == Transport::Post ? "POST" : "upload");
        Outcome outcome;
        outcome.task = send(transport, outcome);
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        qint64 held = 0;
        const auto nextByte = [&] {
            const bool moved = waitUntil([&] { return http->heldBytes(inFlight) > held; });
            held = http->heldBytes(inFlight);
            return moved;
        };
        // The clock stands still while the answer begins.
        ASSERT_TRUE(nextByte());
        const qint64 begun = clock.now();
        for (int step = 0; step < 2; ++step) {
            clock.advance(10000);
            ASSERT_TRUE(nextByte());
        }
        clock.advance(9999);
        QCoreApplication::processEvents();
        EXPECT_FALSE(outcome.done()) << "ended " << clock.now() - begun << " ms after the answer began";
        clock.advance(1);
        waitForEnd(outcome);
        EXPECT_EQ(clock.now() - begun, 30000);
        ASSERT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.error.kind, HttpError::Kind::TimedOut);
        EXPECT_EQ(outcome.error.description, QStringLiteral("The request timed out"));
    }
}

// A transfer that keeps moving is cut by no deadline: a body of no end dripped faster than the
// floor runs for minutes on the clock and ends at the size limit, within its memory.
TEST_F(TransportTest, ADripAboveTheFloorRunsForMinutesAndEndsAtTheSizeLimit)
{
    ManualClock clock;
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    constexpr qint64 kLimit = 512 * 1024;
    constexpr int kPieceBytes = 4096;
    http->setMaxReplyBytes(kLimit);
    ScriptedReply drip = reply(QByteArray(kPieceBytes, ' '));
    drip.trickle = { kPieceBytes, 2, true };
    server.setReply(kAction, drip);
    Outcome outcome;
    outcome.task = send(Transport::Get, outcome);
    QNetworkReply* inFlight = replyInFlight();
    ASSERT_NE(inFlight, nullptr);
    const HeldBytes held(inFlight);
    const qint64 start = clock.now();
    // 4 KB a second on the clock, four times the floor, as the bytes come.
    qint64 counted = 0;
    while (!outcome.done()) {
        ASSERT_TRUE(waitUntil([&] { return outcome.done() || http->heldBytes(inFlight) >= counted + kPieceBytes; }, kHangMs));
        if (outcome.done())
            break;
        const qint64 now = http->heldBytes(inFlight);
        clock.advance((now - counted) * 1000 / kPieceBytes);
        counted = now;
    }
    waitForEnd(outcome);
    ASSERT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::TooLarge) << outcome.error.description.toStdString();
    EXPECT_GE(clock.now() - start, 120000);
    EXPECT_LE(held.peak(), kLimit);
}

// Only the API client reaches the transport: the session is no child of the application object,
// where any file could find it and send past the client's builders.
TEST_F(TransportTest, TheSessionIsNotOnTheApplicationsTreeOfObjects)
{
    HttpSessionManager* session = NetworkManagerTestDoor::sharedHttpManager();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(qApp->findChild<HttpSessionManager*>(), nullptr);
    // Other parts (the picture loader) keep network managers of their own in the tree; the
    // session's must not be one of them.
    EXPECT_FALSE(qApp->findChildren<QNetworkAccessManager*>().contains(session->networkAccessManager()));
}

namespace {

// A media server that takes an upload's body only as fast as the test lets it and answers once it
// has it all: an upload over a slow link, on any machine. Its socket holds at most a small piece,
// so the kernel's buffers fill and the client's sending waits for the test.
class SlowReadingServer
{
public:
    SlowReadingServer()
    {
        QObject::connect(&m_listener, &QTcpServer::newConnection, [this] {
            m_socket = m_listener.nextPendingConnection();
            m_socket->setReadBufferSize(kPieceBytes);
        });
    }
    bool listen() { return m_listener.listen(QHostAddress::LocalHost); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/media/upload.do").arg(m_listener.serverPort()); }

    // Takes a piece of what has come, and answers once the whole request is in.
    void takeAPiece()
    {
        if (!m_socket || m_answered)
            return;
        m_received += m_socket->read(kPieceBytes);
        const qsizetype headersEnd = m_received.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        static const QRegularExpression length(QStringLiteral("content-length:\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const qint64 bodyBytes = length.match(QString::fromLatin1(m_received.left(headersEnd))).captured(1).toLongLong();
        if (m_received.size() < headersEnd + 4 + bodyBytes)
            return;
        m_answered = true;
        const QByteArray body = R"({"errorid":0,"relurls":"/files/slow.png"})";
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body);
    }

private:
    static constexpr qint64 kPieceBytes = 64 * 1024;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_received;
    bool m_answered = false;
};

} // namespace

// An upload that moves faster than the floor runs as long as it moves, past minutes on the clock,
// and completes; one that stops moving ends by the low-speed limit, within a stretch.
TEST_F(TransportTest, AnUploadThatMovesRunsForMinutesAndOneThatStallsTimesOut)
{
    ManualClock clock;
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    ASSERT_EQ(http->lowSpeedTime(), 30000);
    struct Case
    {
        const char* name;
        bool stalls;
    };
    const Case cases[] = { { "moving", false }, { "stalled", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlowReadingServer media;
        ASSERT_TRUE(media.listen());
        Outcome outcome;
        outcome.task = NetworkManagerTestDoor::uploadFile(QByteArray(32 * 1024 * 1024, 'p'), media.url(), outcome.onSucceed(), outcome.onFail());
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        qint64 sent = 0;
        QObject::connect(inFlight, &QNetworkReply::uploadProgress, [&](qint64 bytes) { sent = std::max(sent, bytes); });
        ASSERT_TRUE(waitUntil([&] { return sent > 0; }, kHangMs));
        // 32 KB or more every 10 s, three times the floor, 150 s in all.
        for (int move = 0; move < 15; ++move) {
            const qint64 before = sent;
            ASSERT_TRUE(waitUntil(
                [&] {
                    media.takeAPiece();
                    return sent >= before + 32 * 1024 || outcome.done();
                },
                kHangMs));
            ASSERT_FALSE(outcome.done()) << "ended after " << move * 10 << " s: " << outcome.error.description.toStdString();
            clock.advance(10000);
        }
        ASSERT_FALSE(outcome.done()) << outcome.error.description.toStdString();
        if (c.stalls) {
            // Nothing taken any more: the upload ends as the stretch under way ends, or the next.
            const qint64 stalledAt = clock.now();
            ASSERT_TRUE(clock.advanceUntil([&] { return outcome.done(); }, 2 * 60000));
            waitForEnd(outcome);
            ASSERT_EQ(outcome.failed, 1);
            EXPECT_EQ(outcome.error.kind, HttpError::Kind::TimedOut);
            EXPECT_LE(clock.now() - stalledAt, 2 * 30000);
            continue;
        }
        ASSERT_TRUE(waitUntil(
            [&] {
                media.takeAPiece();
                return outcome.done();
            },
            kHangMs));
        waitForEnd(outcome);
        ASSERT_EQ(outcome.succeeded, 1) << outcome.error.description.toStdString();
        EXPECT_EQ(outcome.reply->envelope().value(QStringLiteral("relurls")).toString(), QStringLiteral("/files/slow.png"));
    }
}

// As each arrival is taken, Qt's read-ahead is narrowed to the room left under the limit: with
// arrivals larger than that room, Qt would otherwise take another whole buffer past it. (The
// cap of 64 KB on the read-ahead hides this for a limit larger than that.)
TEST_F(TransportTest, TheReadAheadIsNarrowedToTheRoomLeftAsEachArrivalIsTaken)
{
    HttpSessionManager* http = NetworkManagerTestDoor::sharedHttpManager();
    http->setMaxReplyBytes(kLimit);
    // Pieces of three quarters of the limit: the second is larger than the room the first left.
    constexpr int kPieceBytes = int(kLimit * 3 / 4);
    struct Case
    {
        const char* name;
        ScriptedReply reply;
        bool succeeds;
    };
    const Case cases[] = {
        { "the limit", trickled(envelopeOfSize(kLimit), kPieceBytes, false), true },
        { "without end or length", trickled(QByteArray(1024, ' '), kPieceBytes, true), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(kAction, c.reply);
        Outcome outcome;
        outcome.task = send(Transport::Get, outcome);
        QNetworkReply* inFlight = replyInFlight();
        ASSERT_NE(inFlight, nullptr);
        int taken = 0;
        QObject::connect(inFlight, &QNetworkReply::readyRead, [&] {
            ++taken;
            const qint64 room = std::max<qint64>(0, kLimit - http->heldBytes(inFlight));
            EXPECT_LE(inFlight->readBufferSize(), room + 1) << "after " << http->heldBytes(inFlight) << " bytes";
        });
        waitForEnd(outcome);
        EXPECT_GT(taken, 0);
        EXPECT_EQ(outcome.succeeded, c.succeeds ? 1 : 0) << outcome.error.description.toStdString();
        if (!c.succeeds) {
            EXPECT_EQ(outcome.error.kind, HttpError::Kind::TooLarge);
        }
    }
}

// Arrivals larger than the room left: a first piece of three quarters of the limit is taken, then
// the server writes as fast as the connection takes it. Qt's network thread hands over no more
// than the read buffer, narrowed as the piece was taken to the quarter left and a byte, so the
// arrival that passes the limit passes it by that byte: a buffer left at the limit would let in
// the piece and the whole limit besides.
TEST_F(TransportTest, AnArrivalLargerThanTheRoomLeftPassesTheLimitByOneByte)
{
    constexpr qint64 kFirstPiece = kLimit * 3 / 4;
    FloodServer flood;
    flood.holdAfterFirstPiece(kFirstPiece);
    ASSERT_TRUE(flood.listen());
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(flood.baseUrl() + kAction)));
    qint64 heldWhenPassed = -1;
    ReplySizeLimit::apply(reply, kLimit, [&] { heldWhenPassed = ReplySizeLimit::heldBytes(reply); });
    // Once the limit has taken the whole piece and narrowed the read buffer to the room it left.
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        if (ReplySizeLimit::heldBytes(reply) >= kFirstPiece)
            flood.release();
    });
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_GT(heldWhenPassed, kLimit);
    EXPECT_LE(heldWhenPassed, kLimit + 1) << "held " << heldWhenPassed << " bytes, " << flood.bodyBytesWritten(0) << " written";
    EXPECT_TRUE(waitUntil([&] { return flood.isConnectionClosed(0); }));
}

namespace {

const char* const kQuitChild = "MIRELO_TRANSPORT_QUIT_CHILD";

} // namespace

// Run by the test below in a process of its own: five replies of 16 MB come in, whose readers
// never end on their own (a parse that takes however long), one read and the others waiting for
// room; then the program quits.
TEST(TransportQuitChild, QuitsWhileRepliesAreRead)
{
    if (qEnvironmentVariableIsEmpty(kQuitChild))
        GTEST_SKIP() << "run in a process of its own by TransportTest.QuittingWhileRepliesAreReadEndsPromptlyAndCleanly";
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(kKeysAction, reply(envelopeOfSize(HttpSessionManager::kDefaultMaxReplyBytes)));
    HeldReading held;
    int ended = 0;
    QList<DataTask> tasks;
    for (int i = 0; i < 5; ++i)
        tasks << NetworkManagerTestDoor::getReading(
            server.apiBase() + kKeysAction + QStringLiteral("/index.do"), held.reader(), [&](const QJsonValue&, bool) { ++ended; },
            [&](const HttpError&) { ++ended; });
    ASSERT_TRUE(held.waitForStart());
    // All five in, one read and four waiting for room: none has ended.
    ASSERT_TRUE(waitUntil(
        [] {
            const QList<QNetworkReply*> replies = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>();
            return replies.size() == 5 && std::all_of(replies.cbegin(), replies.cend(), [](const QNetworkReply* r) { return r->isFinished(); });
        },
        kHangMs));
    EXPECT_EQ(ended, 0);
    std::cout << "quitting" << std::endl;
    // The reader stays held as the program quits: quitting must not wait for it.
    held.keepHeld();
}

// Quitting while replies are read ends at once and cleanly: the bodies waiting to be read are
// dropped, the one being read is left to itself, and the network thread ends before the
// application object (a session that outlived it crashed at exit on that thread).
TEST_F(TransportTest, QuittingWhileRepliesAreReadEndsPromptlyAndCleanly)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kQuitChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=TransportQuitChild.QuitsWhileRepliesAreRead") });
    ASSERT_TRUE(child.waitForStarted(kHangMs));
    QByteArray output;
    const bool ended = waitUntil(
        [&] {
            output += child.readAllStandardOutput();
            return child.state() == QProcess::NotRunning;
        },
        2 * kHangMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    output += child.readAllStandardOutput();
    ASSERT_TRUE(ended) << "the program did not end: " << output.toStdString();
    EXPECT_TRUE(output.contains("quitting")) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

namespace {

const char* const kQuitBeforeReadingEndsChild = "MIRELO_TRANSPORT_QUIT_BEFORE_READING_ENDS_CHILD";

// A reading held past the quit: let go only once the application object, and the session with it,
// are gone, as the program's statics go; then the reading's outcome is handed over, to nobody.
struct ReadingLetGoAtExit
{
    struct State
    {
        QSemaphore started;
        QSemaphore gate;
        QSemaphore returned;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    ~ReadingLetGoAtExit()
    {
        state->gate.release();
        state->returned.acquire();
        // The hand-over follows the reader's return at once: a moment for it to run (into freed
        // memory, were the session still named there).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::cout << "the reading ended after the quit" << std::endl;
    }
};

} // namespace

// Run by the test below in a process of its own: a reply is read by a reader that ends on its own
// only after the program has quit.
TEST(TransportQuitChild, AReadingEndsAfterTheQuit)
{
    if (qEnvironmentVariableIsEmpty(kQuitBeforeReadingEndsChild))
        GTEST_SKIP() << "run in a process of its own by TransportTest.AReadingThatEndsAfterTheQuitHandsItsOutcomeToNobody";
    TestServer server;
    ASSERT_TRUE(server.listen());
    server.setReply(kKeysAction, reply(kEnvelope));
    static ReadingLetGoAtExit reading;
    const DataTask task = NetworkManagerTestDoor::getReading(
        server.apiBase() + kKeysAction + QStringLiteral("/index.do"),
        [state = reading.state](const QByteArray& body, int status) {
            state->started.release();
            state->gate.acquire();
            HttpSessionManager::Outcome outcome = HttpReplyDecoder::decodeJson(body, status);
            state->returned.release();
            return outcome;
        },
        [](const QJsonValue&, bool) { ADD_FAILURE() << "delivered after the quit"; }, [](const HttpError&) { ADD_FAILURE() << "failed after the quit"; });
    ASSERT_TRUE(waitUntil([&] { return reading.state->started.available() > 0; }, kHangMs));
    std::cout << "quitting" << std::endl;
}

// A reading that ends after the program quit hands its outcome to nobody: the session it would
// have gone to is gone, and the reading threads no longer name it.
TEST_F(TransportTest, AReadingThatEndsAfterTheQuitHandsItsOutcomeToNobody)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kQuitBeforeReadingEndsChild), QStringLiteral("1"));
    // Under the address sanitizer, freed memory is written over, so that a use after free inside
    // Qt, whose code the sanitizer does not watch, crashes rather than reads what was left there.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("max_free_fill_size=4096"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=TransportQuitChild.AReadingEndsAfterTheQuit") });
    ASSERT_TRUE(child.waitForStarted(kHangMs));
    const bool ended = child.waitForFinished(2 * kHangMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAllStandardOutput();
    ASSERT_TRUE(ended) << "the program did not end: " << output.toStdString();
    EXPECT_TRUE(output.contains("quitting")) << output.toStdString();
    EXPECT_TRUE(output.contains("the reading ended after the quit")) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}
