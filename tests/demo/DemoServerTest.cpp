/*
 * Runs a demo server for each test and lets tests call it synchronously. Setup starts the server
 * on a free loopback port and points the application's base addresses at it through the
 * environment. The JSON calls go through the application's own shared HTTP client; waitForReply
 * turns its success and failure callbacks into one blocking answer, which becomes a Reply. Raw
 * fetches skip that client and use a bare QNetworkAccessManager, so status, headers and body come
 * back undecoded. Teardown destroys the server and then runs pending deferred deletions.
 */
#include "DemoServerTest.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include "core/network/NetworkManager.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/WaitUntil.h"

const QString DemoServerTest::kDemoPhone = QStringLiteral("13800138000");
const QString DemoServerTest::kDemoPassword = QStringLiteral("mirelo123");

namespace {

// Calls `start` with a success and a failure callback, then blocks in waitUntil until one of them
// has run.
template<typename Start>
auto waitForReply(Start start)
{
    struct Outcome
    {
        bool done = false;
        bool answered = false;
        QJsonObject json;
        HttpError error;
    };
    // Shared ownership lets a callback that fires after waitUntil gives up still write into a live
    // Outcome.
    auto outcome = std::make_shared<Outcome>();
    start(
        [outcome](const QJsonValue& value, bool) {
            outcome->done = true;
            // A reply that is not an object leaves answered false and json empty, so
            // Reply::errorcode() then reads -1.
            outcome->answered = value.isObject();
            outcome->json = value.toObject();
        },
        [outcome](const HttpError& error) {
            outcome->done = true;
            outcome->error = error;
        });
    // On a timeout this only records a failure; the caller still gets the outcome, with done false
    // and every field at its default.
    EXPECT_TRUE(waitUntil([&] { return outcome->done; })) << "no answer";
    return outcome;
}

} // namespace

void DemoServerTest::SetUp()
{
    // Silences the demo's info logging so test output stays readable.
    QLoggingCategory::setFilterRules(QStringLiteral("mirelo.demo.info=false"));
    // Port 0 lets the system choose a free port; a port still 0 afterwards means listening failed.
    server = startServer();
    ASSERT_NE(server->port(), 0);
    // These are set before any request goes out, so the client reaches this server for both API
    // calls and media.
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    qputenv("MIRELO_MEDIA_BASE", server->baseUrl().toUtf8());
}

void DemoServerTest::TearDown()
{
    server.reset();
    // Runs the DeferredDelete events that deleteLater queues, so objects scheduled for deletion
    // are gone before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<DemoServer> DemoServerTest::startServer(const DemoOptions& options)
{
    auto started = std::make_unique<DemoServer>(options);
    // EXPECT is used rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void.
    EXPECT_TRUE(started->load()) << started->loadErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(started->loadErrors().isEmpty()) << started->loadErrors().join(QLatin1Char('\n')).toStdString();
    started->listen(QHostAddress::LocalHost, 0);
    return started;
}

DemoServerTest::Reply DemoServerTest::get(const QString& action, const Params& params) const
{
    return getUrl(NetworkManager::urlForAction(action), params);
}

DemoServerTest::Reply DemoServerTest::post(const QString& action, const Params& params) const
{
    const auto outcome = waitForReply([&](auto success, auto failure) {
        NetworkManagerTestDoor::sharedHttpManager()->POST(NetworkManager::urlForAction(action), params, success, failure);
    });
    return { outcome->answered, outcome->json, outcome->error };
}

DemoServerTest::Reply DemoServerTest::getUrl(const QString& url, const Params& params)
{
    const auto outcome
        = waitForReply([&](auto success, auto failure) { NetworkManagerTestDoor::sharedHttpManager()->GET(url, params, success, failure); });
    return { outcome->answered, outcome->json, outcome->error };
}

DemoServerTest::Reply DemoServerTest::postUrl(const QString& url, const Params& params)
{
    const auto outcome
        = waitForReply([&](auto success, auto failure) { NetworkManagerTestDoor::sharedHttpManager()->POST(url, params, success, failure); });
    return { outcome->answered, outcome->json, outcome->error };
}

// `method` goes out as given through sendCustomRequest, so methods other than GET work too.
DemoServerTest::Fetched DemoServerTest::fetch(const QString& url, const QByteArray& method, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkAccessManager network;
    QNetworkRequest request{ QUrl(url) };
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network.sendCustomRequest(request, method);
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    // A missing status attribute reads as 0. The body is read only after the reply has finished.
    Fetched fetched{ reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll(), reply->rawHeader("X-Content-Type-Options") };
    // The reply is freed here, before `network` goes out of scope at the end of the function.
    delete reply;
    return fetched;
}

QString DemoServerTest::logInDemoAccount() const
{
    // The password is sent in the client's transfer form, as the application sends it.
    const Reply reply = get(QStringLiteral("UserLoginByMD5"),
        { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("password"), transferForm(kDemoPassword) },
            { QStringLiteral("deviceType"), QStringLiteral("iOS") }, { QStringLiteral("deviceToken"), QStringLiteral("unknown") } });
    EXPECT_EQ(reply.errorcode(), 0) << reply.message().toStdString();
    // Returns the session token "se"; a failed login yields an empty string.
    return reply.datastr().toObject().value(QStringLiteral("se")).toString();
}

QString DemoServerTest::transferForm(const QString& password) { return NetworkManager::passwordTransferForm(password); }
