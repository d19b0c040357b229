// The demo server reached from beyond this machine: it says so at start, and its admin requests
// answer only this machine's own connections.
#include "DemoServerTest.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryFile>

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

DemoRequest adminRequest(const QString& peer)
{
    DemoRequest request;
    request.method = "GET";
    request.path = u"/admin/expire-sessions"_s;
    request.peer = QHostAddress(peer);
    return request;
}

} // namespace

TEST_F(DemoServerTest, BoundBeyondThisMachineItWarnsAtStartThatAnyoneCanTakeOverTheAccounts)
{
    struct Case
    {
        const char* host;
        bool warns;
    };
    const Case cases[] = { { "127.0.0.1", false }, { "127.0.0.2", false }, { "0.0.0.0", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        QString said;
        {
            StderrCapture capture;
            DemoLaunch::Started started
                = DemoLaunch::start({ u"mirelo-demo-server"_s, u"--no-streams"_s, u"--host"_s, QString::fromLatin1(c.host) }, QString());
            said = capture.text();
            ASSERT_NE(started.server, nullptr) << said.toStdString();
        }
        EXPECT_EQ(said.contains(u"warning: listening on "_s + QHostAddress(QString::fromLatin1(c.host)).toString()), c.warns) << said.toStdString();
        EXPECT_EQ(said.contains(u"reset the password of any demo account"_s), c.warns) << said.toStdString();
    }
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

    const Fetched far = fetch(u"http://%1:%2/admin/expire-sessions"_s.arg(outward.toString()).arg(port));
    EXPECT_EQ(far.status, 403) << far.body.toStdString();
    const Fetched near = fetch(u"http://127.0.0.1:%1/admin/expire-sessions"_s.arg(port));
    EXPECT_EQ(near.status, 200) << near.body.toStdString();
}
