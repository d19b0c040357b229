#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "support/ApiTestFixture.h"

namespace {

// What one request ended with: which callbacks ran, how often, and with what.
struct Outcome
{
    int succeeded = 0;
    int failed = 0;
    std::optional<QJsonObject> reply;
    HttpError error;

    bool done() const { return succeeded + failed > 0; }
    NetworkManager::SucceedCallback onSucceed()
    {
        return [this](const std::optional<QJsonObject>& r) {
            ++succeeded;
            reply = r;
        };
    }
    NetworkManager::FailedCallback onFail()
    {
        return [this](const HttpError& e) {
            ++failed;
            error = e;
        };
    }
};

void waitFor(const Outcome& outcome)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done(); }, 5000));
    QTest::qWait(30); // room for a wrong second callback to show up
}

ScriptedReply reply(const QByteArray& body, const QByteArray& contentType = "text/html", int status = 200,
    ScriptedReply::Drop drop = ScriptedReply::Drop::None)
{
    ScriptedReply r;
    r.body = body;
    r.contentType = contentType;
    r.status = status;
    r.drop = drop;
    return r;
}

struct FaultCase
{
    const char* name;
    ScriptedReply reply;
    bool succeeds;
    HttpError::Kind kind;
};

const QByteArray kEnvelope = R"({"errorcode":0,"message":"","datastr":{"id":"7"}})";

class TransportTest : public ApiTestFixture
{
};

}

TEST_F(TransportTest, RepliesAreAcceptedOnlyAsJsonObjectsOfTheFourTextTypesWithAGoodStatus)
{
    const FaultCase cases[] = {
        { "text/html", reply(kEnvelope), true, {} },
        { "text/plain", reply(kEnvelope, "text/plain"), true, {} },
        { "text/json", reply(kEnvelope, "text/json"), true, {} },
        { "text/xml with charset", reply(kEnvelope, "text/xml; charset=utf-8"), true, {} },
        { "application/json", reply(kEnvelope, "application/json"), false, HttpError::Kind::ContentType },
        { "status 500", reply(kEnvelope, "text/html", 500), false, HttpError::Kind::Status },
        { "status 404", reply(kEnvelope, "text/html", 404), false, HttpError::Kind::Status },
        { "not JSON", reply("<html>oops</html>"), false, HttpError::Kind::Decoding },
        { "empty body", reply(""), false, HttpError::Kind::Decoding },
        { "top-level array", reply("[1,2]"), false, HttpError::Kind::Decoding },
        { "truncated body", reply(kEnvelope, "text/html", 200, ScriptedReply::Drop::MidBody), false, HttpError::Kind::Network },
        { "dropped connection", reply(kEnvelope, "text/html", 200, ScriptedReply::Drop::BeforeReply), false, HttpError::Kind::Network },
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(QStringLiteral("QueryThing"), c.reply);
        for (const bool viaPost : { false, true }) {
            Outcome outcome;
            const QString url = NetworkManager::urlForAction(QStringLiteral("QueryThing"));
            if (viaPost)
                NetworkManager::post(url, {}, outcome.onSucceed(), outcome.onFail());
            else
                NetworkManager::get(url, {}, outcome.onSucceed(), outcome.onFail());
            waitFor(outcome);
            EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
            EXPECT_EQ(outcome.succeeded == 1, c.succeeds) << outcome.error.description.toStdString();
            if (c.succeeds) {
                ASSERT_TRUE(outcome.reply.has_value());
                EXPECT_EQ(outcome.reply->value(QStringLiteral("datastr")).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("7"));
            } else {
                EXPECT_EQ(outcome.error.kind, c.kind);
            }
        }
    }
}

TEST_F(TransportTest, AFailureWithoutAFailureCallbackEndsQuietly)
{
    server.setReply(QStringLiteral("QueryThing"), reply(kEnvelope, "application/json"));
    Outcome outcome;
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QueryThing")), {}, outcome.onSucceed());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryThing"), 1));
    QTest::qWait(100);
    EXPECT_EQ(outcome.succeeded, 0);
}

TEST_F(TransportTest, ARefusedConnectionReachesTheFailureCallback)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Outcome outcome;
    NetworkManager::get(QStringLiteral("http://127.0.0.1:%1/mirelo-war-2.0.0/QueryThing/index.do").arg(port), {}, outcome.onSucceed(), outcome.onFail());
    waitFor(outcome);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Network);
}

TEST_F(TransportTest, ACancelledTaskEndsThroughTheFailureCallbackOnly)
{
    ScriptedReply slow = reply(kEnvelope);
    slow.delayMs = 300;
    server.setReply(QStringLiteral("QuerySlow"), slow);
    Outcome outcome;
    DataTask task = NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("QuerySlow")), {}, outcome.onSucceed(), outcome.onFail());
    EXPECT_TRUE(task.isRunning());
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QuerySlow"), 1));
    task.cancel();
    // Never during the cancel call itself: the owner may be cancelling from its destructor.
    EXPECT_EQ(outcome.failed, 0);
    waitFor(outcome);
    QTest::qWait(400);
    EXPECT_EQ(outcome.succeeded, 0);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_TRUE(outcome.error.isCancelled());
    EXPECT_FALSE(task.isRunning());
    task.cancel(); // a finished task cancels to no effect
}

TEST_F(TransportTest, ParametersReachTheServerExactlyAndInAscendingKeyOrder)
{
    server.setJsonReply(QStringLiteral("AddStarTrail"), QJsonObject { { QStringLiteral("errorcode"), 0 } });
    server.setJsonReply(QStringLiteral("SearchNewsByKeyword"), QJsonObject { { QStringLiteral("errorcode"), 0 } });
    const NetworkManager::Parameters parameters {
        { QStringLiteral("se"), QStringLiteral("tok+en/=") },
        { QStringLiteral("password"), QStringLiteral("a+b&c=d e") },
        { QStringLiteral("keyWord"), QStringLiteral("星光 大道") },
        { QStringLiteral("Area"), QStringLiteral("100%") },
        { QStringLiteral("empty"), QString() },
    };
    Outcome viaGet;
    Outcome viaPost;
    NetworkManager::get(NetworkManager::urlForAction(QStringLiteral("SearchNewsByKeyword")), parameters, viaGet.onSucceed(), viaGet.onFail());
    NetworkManager::post(NetworkManager::urlForAction(QStringLiteral("AddStarTrail")), parameters, viaPost.onSucceed(), viaPost.onFail());
    waitFor(viaGet);
    waitFor(viaPost);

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
        EXPECT_EQ(keys, (QStringList { "Area", "empty", "keyWord", "password", "se" }));
        EXPECT_FALSE(request.headers.value("user-agent").isEmpty());
        EXPECT_FALSE(request.headers.value("accept-language").isEmpty());
    }
}

TEST_F(TransportTest, UploadSendsOneImagePartToTheMediaServer)
{
    server.setJsonReply(QStringLiteral("media/upload.do"),
        QJsonObject { { QStringLiteral("errorid"), 0 }, { QStringLiteral("relurls"), QStringLiteral("/files/a.png") } }, "text/plain");
    const QByteArray image("\x89PNG\r\n\x1a\n\0\0binary", 16);
    Outcome head;
    Outcome live;
    NetworkManager::uploadRequestForUserHeadWithImg(image, head.onSucceed(), head.onFail());
    NetworkManager::uploadRequestForLiveWithImg(image, live.onSucceed(), live.onFail());
    waitFor(head);
    waitFor(live);
    ASSERT_TRUE(head.reply.has_value());
    EXPECT_EQ(head.reply->value(QStringLiteral("relurls")).toString(), QStringLiteral("/files/a.png"));

    const QList<RecordedRequest> uploads = server.requestsFor(QStringLiteral("media/upload.do"));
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
    EXPECT_EQ(folders, (QStringList { "vevaravur/livepic_img", "vevaravur/user/headimg" }));
    EXPECT_EQ(ids.size(), 2);
}

TEST_F(TransportTest, AFailedUploadNeverReachesTheSuccessCallback)
{
    server.setReply(QStringLiteral("media/upload.do"), reply("{}", "text/plain", 500));
    Outcome withFailure;
    Outcome withoutFailure;
    NetworkManager::uploadRequestForUserHeadWithImg("x", withFailure.onSucceed(), withFailure.onFail());
    NetworkManager::uploadRequestForUserHeadWithImg("x", withoutFailure.onSucceed());
    waitFor(withFailure);
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("media/upload.do"), 2));
    QTest::qWait(100);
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
