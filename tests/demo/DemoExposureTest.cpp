// The demo server reached from beyond this machine: it says so at start, and its admin requests
// answer only POSTs of this machine's own connections that no web page sent. Its API answers no
// web page either.
#include "DemoServerTest.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <optional>

#include "demo/server/DemoLaunch.h"

#include <cstdio>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// What the process writes to its standard error while it lives, in place of printing it.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// An address of this machine that is not a loopback one, or a null address where it has none.
QHostAddress outwardAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    return {};
}

DemoRequest adminRequest(const QString& peer, const QByteArray& method = "POST")
{
    DemoRequest request;
    request.method = method;
    request.path = u"/admin/expire-sessions"_s;
    request.peer = QHostAddress(peer);
    return request;
}

} // namespace

TEST_F(DemoServerTest, BoundBeyondThisMachineItWarnsAtStartThatAnyoneCanTakeOverTheAccounts)
{
    struct Case
    {
        QString host;
        bool warns;
    };
    QList<Case> cases = { { u"127.0.0.1"_s, false }, { u"127.0.0.2"_s, false }, { u"0.0.0.0"_s, true } };
    // One address of this machine's own, which others on its network reach as well as the wildcard.
    const QHostAddress outward = outwardAddress();
    if (!outward.isNull())
        cases.append({ outward.toString(), true });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        QString said;
        {
            StderrCapture capture;
            DemoLaunch::Started started = DemoLaunch::start({ u"mirelo-demo-server"_s, u"--no-streams"_s, u"--host"_s, c.host }, QString());
            said = capture.text();
            ASSERT_NE(started.server, nullptr) << said.toStdString();
        }
        EXPECT_EQ(said.contains(u"warning: listening on "_s + QHostAddress(c.host).toString()), c.warns) << said.toStdString();
        EXPECT_EQ(said.contains(u"reset the password of any demo account"_s), c.warns) << said.toStdString();
    }
    if (outward.isNull())
        GTEST_SKIP() << "this machine has no address but the loopback: the warning for one such address was not seen";
}

TEST_F(DemoServerTest, TheAdminRequestsAnswerOnlyThisMachine)
{
    struct Case
    {
        const char* peer;
        int status;
    };
    const Case cases[] = {
        { "127.0.0.1", 200 }, { "::1", 200 }, { "::ffff:127.0.0.1", 200 }, { "192.0.2.7", 403 }, { "2001:db8::7", 403 }, { "::ffff:192.0.2.7", 403 },
        { "", 403 }, // a connection whose peer is not known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        const QString session = logInDemoAccount();
        const DemoResponse response = server->handle(adminRequest(QString::fromLatin1(c.peer)));
        EXPECT_EQ(response.status, c.status) << response.body.toStdString();
        // A refused request ends nobody's session.
        const int expected = c.status == 200 ? 1 : 0;
        EXPECT_EQ(get(u"QueryUserInfoDetails"_s, { { "se", session }, { "userId", "" }, { "userInfoId", "" } }).errorcode(), expected);
    }
}

// A page shown in a browser of this machine reaches the loopback too: its links and pictures send
// GETs, its forms and scripts send their Origin. Only a POST that no page sent ends the sessions.
TEST_F(DemoServerTest, TheAdminRequestsAnswerOnlyAPostThatNoWebPageSent)
{
    struct Case
    {
        const char* name;
        QByteArray method;
        std::optional<QByteArray> origin;
        int status;
    };
    const Case cases[] = {
        { "a POST of its own", "POST", std::nullopt, 200 },
        { "a link's or a picture's GET", "GET", std::nullopt, 405 },
        { "a HEAD", "HEAD", std::nullopt, 405 },
        { "a form's POST", "POST", "http://127.0.0.1:8000", 403 },
        { "a sandboxed page's POST", "POST", "null", 403 },
        { "a script's GET", "GET", "http://pages.example", 403 },
        { "a POST with an empty Origin", "POST", "", 403 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString session = logInDemoAccount();
        DemoRequest request = adminRequest(u"127.0.0.1"_s, c.method);
        if (c.origin)
            request.headers.insert("origin", *c.origin);
        const DemoResponse response = server->handle(request);
        EXPECT_EQ(response.status, c.status) << response.body.toStdString();
        EXPECT_EQ(response.allow, c.status == 405 ? QByteArray("POST") : QByteArray());
        const int expected = c.status == 200 ? 1 : 0;
        EXPECT_EQ(get(u"QueryUserInfoDetails"_s, { { "se", session }, { "userId", "" }, { "userInfoId", "" } }).errorcode(), expected);
    }

    // Over a real connection, as a browser would send them.
    const QString address = server->baseUrl() + u"admin/expire-sessions"_s;
    EXPECT_EQ(fetch(address).status, 405);
    EXPECT_EQ(fetch(address, "POST", { { "Origin", "http://pages.example" } }).status, 403);
    EXPECT_EQ(fetch(address, "POST").status, 200);
}

// Over real connections to a server bound to every address: the request that arrives on this
// machine's outward address is refused, the one on the loopback answered.
TEST_F(DemoServerTest, AnAdminRequestArrivingFromAnOutwardAddressIsRefused)
{
    const QHostAddress outward = outwardAddress();
    if (outward.isNull())
        GTEST_SKIP() << "this machine has no address but the loopback";
    server.reset();
    server = std::make_unique<DemoServer>();
    ASSERT_TRUE(server->load());
    const quint16 port = server->listen(QHostAddress::AnyIPv4, 0);
    ASSERT_NE(port, 0);

    const Fetched far = fetch(u"http://%1:%2/admin/expire-sessions"_s.arg(outward.toString()).arg(port), "POST");
    EXPECT_EQ(far.status, 403) << far.body.toStdString();
    const Fetched near = fetch(u"http://127.0.0.1:%1/admin/expire-sessions"_s.arg(port), "POST");
    EXPECT_EQ(near.status, 200) << near.body.toStdString();
}

namespace {

DemoRequest codeRequest(const QByteArray& method, const QString& phone, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    DemoRequest request;
    request.method = method;
    request.path = u"/mirelo-war-2.0.0/UserSendCode/index.do"_s;
    request.params = { { u"phone"_s, phone }, { u"type"_s, u"0"_s } };
    request.peer = QHostAddress(QHostAddress::LocalHost);
    for (const auto& [name, value] : headers)
        request.headers.insert(name, value);
    return request;
}

} // namespace

// A web page reaches no action: not under a name of its own that it turns to lead here (DNS
// rebinding), not with its Origin (a script's request, a form's POST, text/plain or not, a CORS
// preflight), and no method but the application's two runs one. The application's requests (an
// address or localhost, no Origin, GET or POST) are answered.
TEST_F(DemoServerTest, TheApiAnswersTheApplicationAndNoWebPage)
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Case
    {
        const char* name;
        QByteArray method;
        Headers headers;
        int status;
    };
    const QByteArray here = "127.0.0.1:8080";
    const Case cases[] = {
        { "the application's GET", "GET", { { "host", here } }, 200 },
        { "the application's POST", "POST", { { "host", here }, { "content-type", "application/x-www-form-urlencoded" } }, 200 },
        { "as localhost", "GET", { { "host", "LocalHost:8080" } }, 200 },
        { "as localhost without a port", "GET", { { "host", "localhost" } }, 200 },
        { "by an IPv6 address", "GET", { { "host", "[::1]:8080" } }, 200 },
        { "by another address, through a forwarded port", "GET", { { "host", "10.0.2.2:8080" } }, 200 },
        { "naming no host", "GET", {}, 200 },
        { "under a rebinding name", "GET", { { "host", "rebind.pages.example:8080" } }, 403 },
        { "under a name beneath localhost", "GET", { { "host", "pages.localhost:8080" } }, 403 },
        { "under localhost with a final dot", "GET", { { "host", "localhost.:8080" } }, 403 },
        { "under a bracketed name", "GET", { { "host", "[pages.example]:8080" } }, 403 },
        { "under an empty host", "GET", { { "host", "" } }, 403 },
        { "under a host with two ports", "GET", { { "host", "127.0.0.1:80:80" } }, 403 },
        { "a script's GET", "GET", { { "host", here }, { "origin", "http://pages.example" } }, 403 },
        { "a text/plain POST", "POST", { { "host", here }, { "origin", "http://pages.example" }, { "content-type", "text/plain" } }, 403 },
        { "a sandboxed page's POST", "POST", { { "host", here }, { "origin", "null" } }, 403 },
        { "a page of the server's own", "GET", { { "host", here }, { "origin", "http://127.0.0.1:8080" } }, 403 },
        { "a CORS preflight", "OPTIONS", { { "host", here }, { "origin", "http://pages.example" }, { "access-control-request-method", "POST" } },
            403 },
        { "an OPTIONS of no page", "OPTIONS", { { "host", here } }, 405 },
        { "a HEAD", "HEAD", { { "host", here } }, 405 },
        { "a PUT", "PUT", { { "host", here } }, 405 },
    };
    QSignalSpy told(server.get(), &DemoServer::codeIssued);
    int phone = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A phone of its own for each: no row waits for the next code another row asked.
        const DemoResponse response = server->handle(codeRequest(c.method, u"1370000%1"_s.arg(++phone, 4, 10, QLatin1Char('0')), c.headers));
        EXPECT_EQ(response.status, c.status) << response.body.toStdString();
        EXPECT_EQ(response.allow, c.status == 405 ? QByteArray("GET, POST") : QByteArray());
        EXPECT_EQ(told.size(), c.status == 200 ? 1 : 0) << "codes sent";
        told.clear();
    }
}

// Over real connections, as a browser sends them: the preflight, a page's text/plain POST and a
// request under a rebinding name send no code; the application's own request does.
TEST_F(DemoServerTest, NoCodeIsSentForAWebPageOverARealConnection)
{
    QSignalSpy told(server.get(), &DemoServer::codeIssued);
    const QString address = server->baseUrl() + u"mirelo-war-2.0.0/UserSendCode/index.do?phone=13700004001&type=0"_s;
    EXPECT_EQ(fetch(address, "OPTIONS", { { "Origin", "http://pages.example" }, { "Access-Control-Request-Method", "GET" } }).status, 403);
    EXPECT_EQ(fetch(address, "POST", { { "Origin", "http://pages.example" }, { "Content-Type", "text/plain" } }).status, 403);
    EXPECT_EQ(fetch(address, "GET", { { "Host", "rebind.pages.example" } }).status, 403);
    EXPECT_EQ(told.size(), 0);
    const Fetched own = fetch(address);
    EXPECT_EQ(own.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(own.body).object().value(u"errorcode"_s).toInt(-1), 0) << own.body.toStdString();
    EXPECT_EQ(told.size(), 1);
}
