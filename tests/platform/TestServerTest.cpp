// The scripted test server itself, driven by a plain QNetworkAccessManager and, where the bytes on
// the wire matter, by a raw socket.
#include "support/TestServer.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Params = QList<QPair<QString, QString>>;

// What a finished reply gave. status is 0 when the reply carries no HTTP status attribute, and
// elapsedMs is counted from the start of finish.
struct Fetched
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // lower-cased names
    qint64 elapsedMs = 0;
};

class TestServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server must be listening before any URL is built from it. No proxy is used, so
        // requests go straight to the local port.
        ASSERT_TRUE(server.listen());
        nam.setProxy(QNetworkProxy::NoProxy);
    }

    // fromEncoded keeps the percent-encoding as written, so the query tests send exactly the bytes
    // their rows list.
    Fetched get(const QString& url) { return finish(nam.get(QNetworkRequest(QUrl::fromEncoded(url.toUtf8())))); }

    Fetched post(const QString& url, const QByteArray& body, const QByteArray& contentType = "application/x-www-form-urlencoded")
    {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return finish(nam.post(request, body));
    }

    // Takes ownership of the reply, waits until it finishes and copies everything out. If the wait
    // times out, the failure is recorded and whatever has arrived is still read.
    Fetched finish(QNetworkReply* sent)
    {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QNetworkReply> reply(sent);
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        Fetched fetched;
        fetched.elapsedMs = clock.elapsed();
        fetched.error = reply->error();
        fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        fetched.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            fetched.headers.insert(name.toLower(), value);
        return fetched;
    }

    // Opens a raw connection to the server.
    std::unique_ptr<QTcpSocket> connectRaw()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server.port());
        // A failed connect is recorded without stopping the test, and the socket is still
        // returned.
        EXPECT_TRUE(socket->waitForConnected(patienceMs()));
        return socket;
    }

    // Collects what the server sends until done(received) holds or the server closes.
    static QByteArray receive(QTcpSocket& socket, const std::function<bool(const QByteArray&)>& done)
    {
        QByteArray received;
        (void)waitUntil([&] {
            received += socket.readAll();
            return done(received) || socket.state() == QAbstractSocket::UnconnectedState;
        });
        return received + socket.readAll();
    }

    TestServer server;
    QNetworkAccessManager nam;
};

// The bytes include a zero, so the length is given explicitly rather than taken from the string.
const QByteArray kPngHead("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

struct ScriptedCase
{
    const char* name;
    std::function<void(TestServer&)> script;
    QString path;
    int status;
    QByteArray contentType;
    QByteArray body;
    QByteArray extraHeader;
    QByteArray extraValue;
};

class TestServerScriptTest : public TestServerTest, public ::testing::WithParamInterface<ScriptedCase>
{
};

// Each row scripts the server, fetches its path under baseUrl, and compares status, content type
// and body. A header is compared only when the row names one.
TEST_P(TestServerScriptTest, ServesScriptedBodyContentTypeAndStatus)
{
    const ScriptedCase& c = GetParam();
    c.script(server);
    const Fetched fetched = get(server.baseUrl() + c.path);
    EXPECT_EQ(fetched.status, c.status);
    EXPECT_EQ(fetched.contentType, c.contentType);
    EXPECT_EQ(fetched.body, c.body);
    if (!c.extraHeader.isEmpty()) {
        EXPECT_EQ(fetched.headers.value(c.extraHeader), c.extraValue);
    }
}

// A reply without a content type comes back as text/html. An extra content-type header replaces
// the standard one. A reply set under a file's path answers in place of the file.
INSTANTIATE_TEST_SUITE_P(Replies, TestServerScriptTest,
    ::testing::Values(ScriptedCase{ "plain text", [](TestServer& s) { s.setReply("Plain", { .body = "hello", .contentType = "text/plain" }); },
                          "mirelo-war-2.0.0/Plain/index.do", 200, "text/plain", "hello", {}, {} },
        ScriptedCase{ "error status", [](TestServer& s) { s.setReply("Broken", { .body = "oops", .status = 500 }); },
            "mirelo-war-2.0.0/Broken/index.do?x=1", 500, "text/html", "oops", {}, {} },
        ScriptedCase{ "extra headers replace standard ones",
            [](TestServer& s) {
                s.setReply("Custom", { .body = "{}", .extraHeaders = { { "content-type", "application/json" }, { "X-Trace", "42" } } });
            },
            "mirelo-war-2.0.0/Custom/index.do", 200, "application/json", "{}", "x-trace", "42" },
        ScriptedCase{
            "static file", [](TestServer& s) { s.setFile("/img/a.png", kPngHead, "image/png"); }, "img/a.png", 200, "image/png", kPngHead, {}, {} },
        ScriptedCase{ "reply replaces the file under its action name",
            [](TestServer& s) {
                s.setFile("/img/b.png", kPngHead, "image/png");
                s.setReply("img/b.png", { .body = "gone", .status = 404 });
            },
            "img/b.png", 404, "text/html", "gone", {}, {} }),
    RowNamed());

struct JsonCase
{
    const char* name;
    std::function<void(TestServer&)> script;
    QString action;
    QJsonObject expected;
};

class TestServerJsonTest : public TestServerTest, public ::testing::WithParamInterface<JsonCase>
{
};

// Every action under apiUrl answers 200 with text/html, even when the envelope carries an error
// code.
TEST_P(TestServerJsonTest, JsonRepliesEnvelopesAndUnscriptedActions)
{
    const JsonCase& c = GetParam();
    c.script(server);
    const Fetched fetched = get(server.apiUrl(c.action));
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.contentType, "text/html");
    EXPECT_EQ(QJsonDocument::fromJson(fetched.body).object(), c.expected);
}

// Without data, setEnvelope leaves out datastr, but an explicit null is kept. message defaults to
// an empty string, and an unscripted action gets errorcode 404 with its name in the message.
INSTANTIATE_TEST_SUITE_P(Replies, TestServerJsonTest,
    ::testing::Values(JsonCase{ "json object",
                          [](TestServer& s) {
                              s.setJsonReply("Profile", { { "name", "Ann" } });
                          },
                          "Profile", { { "name", "Ann" } } },
        JsonCase{ "envelope with data",
            [](TestServer& s) {
                s.setEnvelope("Login", 0, QJsonObject{ { "uid", "7" } }, "ok");
            },
            "Login", { { "errorcode", 0 }, { "message", "ok" }, { "datastr", QJsonObject{ { "uid", "7" } } } } },
        JsonCase{ "envelope without data", [](TestServer& s) { s.setEnvelope("Logout", 3); }, "Logout", { { "errorcode", 3 }, { "message", "" } } },
        JsonCase{ "envelope with explicit null data", [](TestServer& s) { s.setEnvelope("Feed", 0, QJsonValue::Null); }, "Feed",
            { { "errorcode", 0 }, { "message", "" }, { "datastr", QJsonValue::Null } } },
        JsonCase{ "unscripted action", [](TestServer&) {}, "Nothing", { { "errorcode", 404 }, { "message", "no reply scripted for Nothing" } } }),
    RowNamed());

struct DropCase
{
    const char* name;
    ScriptedReply::Drop drop;
};

class TestServerDropTest : public TestServerTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(TestServerDropTest, DroppedConnectionsFailTheRequestAndTheServerGoesOn)
{
    // A 4000-byte body gives a mid-body drop something to cut. The request count is only required
    // to be at least 1, and the Steady request checks that serving goes on afterwards.
    server.setReply("Flaky", { .body = QByteArray(4000, 'x'), .drop = GetParam().drop });
    EXPECT_NE(get(server.apiUrl("Flaky")).error, QNetworkReply::NoError);
    EXPECT_GE(server.requestCount("Flaky"), 1);
    server.setReply("Steady", { .body = "fine" });
    EXPECT_EQ(get(server.apiUrl("Steady")).body, "fine");
}

INSTANTIATE_TEST_SUITE_P(Drops, TestServerDropTest,
    ::testing::Values(
        DropCase{ "before the reply", ScriptedReply::Drop::BeforeReply }, DropCase{ "in the middle of the body", ScriptedReply::Drop::MidBody }),
    RowNamed());

TEST_F(TestServerTest, MidBodyDropAnnouncesTheWholeBodyAndSendsHalf)
{
    // A raw socket shows the bytes on the wire: the headers announce all 10 bytes, only the first
    // 5 follow, then the connection closes.
    server.setReply("Flaky", { .body = "0123456789", .drop = ScriptedReply::Drop::MidBody });
    const auto socket = connectRaw();
    socket->write("GET /mirelo-war-2.0.0/Flaky/index.do HTTP/1.1\r\nHost: x\r\n\r\n");
    // done never holds, so reading goes on until the server closes or the wait ends.
    const QByteArray received = receive(*socket, [](const QByteArray&) { return false; });
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(received.contains("\r\nContent-Length: 10\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n01234")) << received.constData();
}

TEST_F(TestServerTest, DelayedReplyArrivesAfterTheDelayAndTheRequestIsRecordedAtOnce)
{
    // Longer than the machine keeps the test from looking, however busy it is.
    const int delayMs = MachineLoad::scaled(1000);
    server.setReply("Slow", { .body = "late", .delayMs = delayMs });
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(server.apiUrl("Slow")))));
    ASSERT_TRUE(server.waitForRequests("Slow", 1));
    // The request is recorded when it arrives, so no reply has yet been written on its connection.
    EXPECT_EQ(server.repliesWrittenOn(server.lastRequest("Slow").connection), 0) << "recorded before its reply is written";
    EXPECT_FALSE(reply->isFinished());
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_GE(clock.elapsed(), delayMs);
    EXPECT_EQ(reply->readAll(), "late");
}

struct ParameterCase
{
    const char* name;
    QByteArray encoded;
    Params expected;
};

class TestServerParameterTest : public TestServerTest, public ::testing::WithParamInterface<ParameterCase>
{
};

TEST_P(TestServerParameterTest, DecodesQueryAndFormParameters)
{
    const ParameterCase& c = GetParam();
    get(server.apiUrl("Query") + "?" + QString::fromLatin1(c.encoded));
    const RecordedRequest query = server.lastRequest("Query");
    EXPECT_EQ(query.method, "GET");
    EXPECT_EQ(query.rawQuery, c.encoded);
    EXPECT_EQ(query.orderedParams, c.expected);
    // params keeps the later value of a repeated key, so "a=1&&a=2" gives a = 2.
    EXPECT_EQ(query.params.value(c.expected.last().first), c.expected.last().second);

    post(server.apiUrl("Form"), c.encoded);
    const RecordedRequest form = server.lastRequest("Form");
    EXPECT_EQ(form.method, "POST");
    EXPECT_EQ(form.body, c.encoded);
    EXPECT_EQ(form.orderedParams, c.expected);
    EXPECT_EQ(form.params.value(c.expected.last().first), c.expected.last().second);
}

// A plus decodes to a space but %2B to a plus. A key without = gets an empty value, only the first
// = splits key from value, and the empty pair between && is skipped.
INSTANTIATE_TEST_SUITE_P(Encodings, TestServerParameterTest,
    ::testing::Values(ParameterCase{ "plus is a space", "q=a+b", { { "q", "a b" } } }, ParameterCase{ "encoded plus", "q=a%2Bb", { { "q", "a+b" } } },
        ParameterCase{ "encoded ampersand and equals", "q=%26%3D&r=1", { { "q", "&=" }, { "r", "1" } } },
        ParameterCase{ "encoded spaces in key and value", "q=x%20y%20z&key%20name=v", { { "q", "x y z" }, { "key name", "v" } } },
        ParameterCase{ "utf8", "name=%E4%B8%AD%E6%96%87%E5%90%8D", { { "name", QStringLiteral(u"中文名") } } },
        ParameterCase{ "valueless empty and equals in value", "flag&empty=&eq=a=b", { { "flag", "" }, { "empty", "" }, { "eq", "a=b" } } },
        ParameterCase{ "repeated key and empty pair", "a=1&&a=2", { { "a", "1" }, { "a", "2" } } }),
    RowNamed());

TEST_F(TestServerTest, ParsesMultipartUploadAndMergesItsQuery)
{
    // The file body mixes zero bytes, CR LF and a double dash, and must come back byte for byte.
    const QByteArray image("\x89PNG\0\0\r\n--\0\xff\xfe tail", 18);
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="file"; filename="image.png")");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/*");
    file.setBody(image);
    QHttpPart token;
    token.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="token")");
    token.setBody("from-form");
    QHttpPart note;
    note.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="note")");
    note.setBody(QStringLiteral(u"中文 a+b%2B").toUtf8());
    multiPart->append(file);
    multiPart->append(token);
    multiPart->append(note);

    // The upload goes to mediaBase, and its query is percent-decoded: avatar%2Fsmall becomes
    // avatar/small and t%2Bk becomes t+k.
    const QUrl url = QUrl::fromEncoded((server.mediaBase() + "media/upload.do?suburl=avatar%2Fsmall&uploadid=12&token=t%2Bk").toUtf8());
    std::unique_ptr<QNetworkReply> sent(nam.post(QNetworkRequest(url), multiPart));
    // The multipart is parented to the reply so it is deleted with it. release hands the reply to
    // finish, which owns it from there.
    multiPart->setParent(sent.get());
    EXPECT_EQ(finish(sent.release()).status, 200);

    const RecordedRequest upload = server.lastRequest("media/upload.do");
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.path, "/media/upload.do");
    EXPECT_TRUE(upload.headers.value("content-type").startsWith("multipart/form-data"));
    ASSERT_EQ(upload.parts.size(), 3);
    EXPECT_EQ(upload.parts[0].name, "file");
    EXPECT_EQ(upload.parts[0].fileName, "image.png");
    EXPECT_EQ(upload.parts[0].contentType, "image/*");
    EXPECT_EQ(upload.parts[0].data, image);
    EXPECT_EQ(upload.parts[1].fileName, "");
    // Query pairs come first in URL order, then form parts in part order, and the file part adds
    // no pair. Form values are kept as sent, so a+b%2B is not decoded.
    const Params expected{ { "suburl", "avatar/small" }, { "uploadid", "12" }, { "token", "t+k" }, { "token", "from-form" },
        { "note", QStringLiteral(u"中文 a+b%2B") } };
    EXPECT_EQ(upload.orderedParams, expected);
    // token appears twice, and params keeps the form's later value.
    EXPECT_EQ(upload.params.value("token"), "from-form");
    EXPECT_EQ(upload.params.value("suburl"), "avatar/small");
}

TEST_F(TestServerTest, EnqueuedRepliesComeFirstInOrderThenTheStandingOne)
{
    // Queued replies are used once each, in order, before the standing reply. Queues are kept per
    // action, so Other's queued reply waits untouched, and setReply replaces the standing reply.
    server.setReply("Feed", { .body = "standing" });
    server.enqueueReply("Feed", { .body = "first" });
    server.enqueueReply("Feed", { .body = "second", .status = 500 });
    server.enqueueReply("Other", { .body = "other" });

    EXPECT_EQ(get(server.apiUrl("Feed")).body, "first");
    const Fetched second = get(server.apiUrl("Feed"));
    EXPECT_EQ(second.body, "second");
    EXPECT_EQ(second.status, 500);
    EXPECT_EQ(get(server.apiUrl("Feed")).body, "standing");
    server.setReply("Feed", { .body = "replaced" });
    EXPECT_EQ(get(server.apiUrl("Feed")).body, "replaced");
    EXPECT_EQ(get(server.apiUrl("Other")).body, "other");
}

TEST_F(TestServerTest, SequentialRequestsShareOneKeptAliveConnection)
{
    server.setReply("Ping", { .body = "pong" });
    // Each of the three replies announces keep-alive and a length of 4, and every recorded request
    // carries connection number 1.
    for (int i = 0; i < 3; ++i) {
        const Fetched fetched = get(server.apiUrl("Ping") + "?n=" + QString::number(i));
        EXPECT_EQ(fetched.body, "pong");
        EXPECT_EQ(fetched.headers.value("connection"), "keep-alive");
        EXPECT_EQ(fetched.headers.value("content-length"), "4");
    }
    const QList<RecordedRequest> pings = server.requestsFor("Ping");
    ASSERT_EQ(pings.size(), 3);
    for (const RecordedRequest& ping : pings)
        EXPECT_EQ(ping.connection, 1);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(TestServerTest, AnswersPipelinedRequestsArrivingInPiecesInOrder)
{
    // Held long enough for the pieces after it to come in, however busy the machine.
    server.setReply("Slow", { .body = "slow-reply", .delayMs = MachineLoad::scaled(1000) });
    server.setReply("Fast", { .body = "fast-reply" });
    const auto socket = connectRaw();
    // The first piece cuts the path mid-word. The second finishes the GET and starts a POST with
    // Content-Length 8, of which only the 5 bytes b=1+2 arrive. The third piece adds the remaining
    // 3 bytes, %3D.
    const QByteArray pieces[] = {
        "GET /mirelo-war-2.0.0/Sl",
        "ow/index.do?a=%2B HTTP/1.1\r\nHost: x\r\n\r\n"
        "POST /mirelo-war-2.0.0/Fast/index.do HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 8\r\n\r\nb=1+2",
        "%3D",
    };
    // Each piece is read by the server before the next is sent.
    qint64 sent = 0;
    for (const QByteArray& piece : pieces) {
        socket->write(piece);
        sent += piece.size();
        // The server's received total must reach the bytes sent so far before the next piece is
        // written.
        ASSERT_TRUE(waitUntil([&] { return server.bytesReceived() == sent; }));
    }
    // Both are recorded while the first reply is still held back.
    ASSERT_TRUE(server.waitForRequests("Fast", 1));
    // Fast is parsed while Slow's reply is still delayed, and nothing has been written on the
    // shared connection yet.
    EXPECT_EQ(server.repliesWrittenOn(server.lastRequest("Fast").connection), 0);
    EXPECT_EQ(server.lastRequest("Slow").params.value("a"), "+");
    // b=1+2%3D decodes to "1 2=".
    EXPECT_EQ(server.lastRequest("Fast").params.value("b"), "1 2=");

    // Reading stops once the fast reply shows, and the slow reply must come before it.
    const QByteArray received = receive(*socket, [](const QByteArray& r) { return r.contains("fast-reply"); });
    EXPECT_EQ(received.count("HTTP/1.1 200 OK"), 2);
    EXPECT_LT(received.indexOf("slow-reply"), received.indexOf("fast-reply"));
    EXPECT_NE(received.indexOf("slow-reply"), -1);
}

struct MalformedCase
{
    const char* name;
    QByteArray request;
};

class TestServerMalformedTest : public TestServerTest, public ::testing::WithParamInterface<MalformedCase>
{
};

TEST_P(TestServerMalformedTest, MalformedRequestGets400AndACloseWhileOthersAreServed)
{
    server.setReply("Steady", { .body = "fine" });
    const auto socket = connectRaw();
    socket->write(GetParam().request);
    // The server answers 400 and closes the connection, and a later request on a new connection is
    // still served.
    const QByteArray received = receive(*socket, [](const QByteArray&) { return false; });
    EXPECT_TRUE(received.startsWith("HTTP/1.1 400 ")) << received.constData();
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(get(server.apiUrl("Steady")).body, "fine");
}

// A chunked body counts as malformed here, as do a missing request line, a length that is not a
// number, and a header line without a colon.
INSTANTIATE_TEST_SUITE_P(Requests, TestServerMalformedTest,
    ::testing::Values(MalformedCase{ "no request line", "NONSENSE\r\n\r\n" },
        MalformedCase{ "unreadable length", "GET /a HTTP/1.1\r\nContent-Length: lots\r\n\r\n" },
        MalformedCase{ "header without colon", "GET /a HTTP/1.1\r\nno colon here\r\n\r\n" },
        MalformedCase{ "chunked body", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n" }),
    RowNamed());

TEST_F(TestServerTest, ClientLeavingDuringADelayedReplyIsHarmless)
{
    server.setReply("Slow", { .body = "late", .delayMs = 100 });
    auto socket = connectRaw();
    socket->write("GET /mirelo-war-2.0.0/Slow/index.do HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests("Slow", 1));
    // The client aborts while its reply is still delayed. The server must let the connection go
    // and still answer the action later with its new reply.
    socket->abort();
    socket.reset();
    // The server lets the connection go with its reply still held back.
    ASSERT_TRUE(waitUntil([&] { return server.openConnectionCount() == 0; }));

    server.setReply("Slow", { .body = "now" });
    EXPECT_EQ(get(server.apiUrl("Slow")).body, "now");
}

TEST_F(TestServerTest, DestroyingTheServerDropsPendingReplies)
{
    auto doomed = std::make_unique<TestServer>();
    ASSERT_TRUE(doomed->listen());
    doomed->setReply("Slow", { .body = "late", .delayMs = 100 });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, doomed->port());
    ASSERT_TRUE(socket.waitForConnected(patienceMs()));
    socket.write("GET /mirelo-war-2.0.0/Slow/index.do HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(doomed->waitForRequests("Slow", 1));

    // Destroying the server while a delayed reply is pending closes the client's socket without
    // sending any bytes.
    doomed.reset();
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(socket.readAll().isEmpty());
}

// ---- a folder served as it is on disk, with byte ranges, stalls and cuts

struct RangeRow
{
    const char* name;
    QByteArray range; // the Range header; empty: none
    int status;
    QByteArray body;
    QByteArray contentRange;
};

class TestServerFolderTest : public TestServerTest, public ::testing::WithParamInterface<RangeRow>
{
protected:
    // Writes a 10-byte seg0.ts into a temporary folder, which is served under streams/.
    void SetUp() override
    {
        TestServerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("seg0.ts")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
        file.close();
        server.serveFolder(QStringLiteral("streams/"), folder.path());
    }

    QTemporaryDir folder;
};

TEST_P(TestServerFolderTest, ServesTheFileOrTheRangeAsked)
{
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("streams/seg0.ts")));
    if (!GetParam().range.isEmpty())
        request.setRawHeader("Range", GetParam().range);
    const Fetched fetched = finish(nam.get(request));
    EXPECT_EQ(fetched.status, GetParam().status);
    // A 416 row checks only Content-Range, not a body or content type.
    if (GetParam().status != 416) {
        EXPECT_EQ(fetched.body, GetParam().body);
        EXPECT_EQ(fetched.contentType, "video/mp2t");
    }
    EXPECT_EQ(fetched.headers.value("content-range"), GetParam().contentRange);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TestServerFolderTest,
    ::testing::Values(RangeRow{ "whole file", {}, 200, "0123456789", {} }, RangeRow{ "first bytes", "bytes=0-3", 206, "0123", "bytes 0-3/10" },
        RangeRow{ "from an offset to the end", "bytes=4-", 206, "456789", "bytes 4-9/10" },
        RangeRow{ "the last bytes", "bytes=-2", 206, "89", "bytes 8-9/10" }, RangeRow{ "end past the file", "bytes=8-99", 206, "89", "bytes 8-9/10" },
        RangeRow{ "start past the file", "bytes=10-", 416, {}, "bytes */10" }),
    RowNamed());

TEST_F(TestServerFolderTest, ReadsEachRequestAfreshAndKeepsToItsFolder)
{
    // The file is read on each request, so rewriting it changes the next reply, and an unknown
    // name under the folder gives 404.
    EXPECT_EQ(get(server.baseUrl() + QStringLiteral("streams/seg0.ts")).body, "0123456789");
    QFile file(folder.filePath(QStringLiteral("seg0.ts")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("rewritten");
    file.close();
    EXPECT_EQ(get(server.baseUrl() + QStringLiteral("streams/seg0.ts")).body, "rewritten");
    EXPECT_EQ(get(server.baseUrl() + QStringLiteral("streams/missing.ts")).status, 404);

    // "..", sent as it is (a client would resolve it).
    const auto socket = connectRaw();
    socket->write("GET /streams/../streams/seg0.ts HTTP/1.1\r\nHost: x\r\n\r\n");
    // Only the headers are awaited; the check is that the rewritten content is not served for a
    // path containing "..".
    const QByteArray received = receive(*socket, [](const QByteArray& bytes) { return bytes.contains("\r\n\r\n"); });
    EXPECT_FALSE(received.contains("rewritten"));
}

TEST_F(TestServerFolderTest, AStalledFileSendsHalfAndHoldsTheConnection)
{
    // A stalled file sends headers with the full length and half the body, then holds the
    // connection open.
    server.setFileFault(QStringLiteral("streams/seg0.ts"), ScriptedReply::Drop::Stall);
    const auto socket = connectRaw();
    socket->write("GET /streams/seg0.ts HTTP/1.1\r\nHost: x\r\n\r\n");
    const QByteArray received = receive(*socket, [](const QByteArray& bytes) { return bytes.endsWith("01234"); });
    EXPECT_TRUE(received.contains("\r\nContent-Length: 10\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n01234"));
    // A 300 ms wait must time out, meaning no more bytes arrive and the connection does not close.
    EXPECT_FALSE(waitUntil([&] { return socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0; }, 300))
        << "nothing more, and the connection stays open";

    // Setting the fault to None serves the whole file again on a new request.
    server.setFileFault(QStringLiteral("streams/seg0.ts"), ScriptedReply::Drop::None);
    EXPECT_EQ(get(server.baseUrl() + QStringLiteral("streams/seg0.ts")).body, "0123456789");
}

} // namespace
