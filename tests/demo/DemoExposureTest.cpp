// The demo server reached from beyond this machine: it says so at start, and its admin requests
// answer only POSTs of this machine's own connections that no web page sent.
#include "DemoServerTest.h"

#include <QHostAddress>
#include <QNetworkInterface>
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
