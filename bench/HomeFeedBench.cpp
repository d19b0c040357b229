// The home screen's feeds, from the load to the painted page, against the same requests alone.
//
// The star-trail page's load sends six requests at once (three recommendation positions, the
// user's latest trip, today's trails and the hot trails) joined in one dispatch group whose
// completion fills and redraws the page once; the news page's load sends three (a recommendation
// position, the channels and the first page). The server is the scripted test server on loopback,
// answering each request at once with the demo server's reply to it (asked once, logged in as the
// demo account, then held), so both sides below wait on the same replies.
//
//   - feed: a home screen inside a 375 × 667 window (made while the timer is paused), its load
//     asked, the run loop run until the group's completion has run, the window painted;
//   - requests alone: the same requests through NetworkManager, no screen, until every reply has
//     been delivered.
//
// The feed side also reports `last reply to paint` (ms): from the last reply's end on the network
// to the painted page; the completion redraws once, so the goal is one frame, 16 ms. The pictures
// the rows ask for are not served (they fail at once, after the paint); each iteration's requests
// end, with the timer paused, before the next begins.
// The application's clock is manual during the run: the title's switching animation never ends,
// so no load starts but the one timed.
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/session/LoginInfo.h"
#include "demo/server/DemoRequest.h"
#include "demo/server/DemoResponse.h"
#include "demo/server/DemoServer.h"
#include "home/HomeViewController.h"
#include "platform/foundation/Clock.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr int kBarsHeight = 64;
const QString kDemoPhone = QStringLiteral("13800138000");
const QString kDemoPassword = QStringLiteral("mirelo123");
const QStringList kFeedActions = { "QueryRecToApp", "QueryLatestStarJourneyByUser", "QueryTodayRecStarTrailList", "QueryHeatStarTrailList",
    "QueryNewsTypeList", "QueryAllNewsList" };

DemoRequest demoRequestFor(const RecordedRequest& request, const QString& baseUrl)
{
    DemoRequest demo;
    demo.method = request.method;
    demo.path = request.path;
    demo.params = request.params;
    demo.headers = request.headers;
    demo.body = request.body;
    // Pictures are asked of the scripted server too, which has none: they fail at once.
    demo.baseUrl = baseUrl;
    return demo;
}

// The scripted server holding the demo server's replies, and the demo account logged in.
class FeedServer
{
public:
    FeedServer()
    {
        m_demo.load();
        m_server.listen();
        qputenv("MIRELO_API_BASE", m_server.baseUrl().toUtf8());
        qputenv("MIRELO_MEDIA_BASE", m_server.baseUrl().toUtf8());
        logIn();
        for (const QString& action : kFeedActions)
            m_server.setResponder(action, [this](const RecordedRequest& request) { return heldReply(request); });
    }

private:
    void logIn()
    {
        DemoRequest login;
        login.method = "POST";
        login.path = QStringLiteral("/%1/UserLoginByMD5/index.do").arg(DemoServer::kApiSegment);
        login.params = { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("password"), NetworkManager::passwordTransferForm(kDemoPassword) },
            { QStringLiteral("deviceType"), QStringLiteral("iOS") }, { QStringLiteral("deviceToken"), QStringLiteral("unknown") } };
        const QJsonObject data = QJsonDocument::fromJson(m_demo.handle(login).body).object().value(QStringLiteral("datastr")).toObject();
        LoginInfo::sharedInstance().setSession(data.value(QStringLiteral("se")).toString());
        LoginInfo::sharedInstance().setUserID(data.value(QStringLiteral("userId")).toVariant().toString());
    }

    // The demo server answers a request the first time it is seen; the same request is then
    // answered with the same bytes, so the server's own work stays out of the timed runs.
    ScriptedReply heldReply(const RecordedRequest& request)
    {
        const QByteArray key = request.path.toUtf8() + '?' + request.rawQuery + '\n' + request.body;
        auto held = m_held.constFind(key);
        if (held == m_held.cend()) {
            const DemoResponse response = m_demo.handle(demoRequestFor(request, m_server.baseUrl()));
            ScriptedReply reply;
            reply.body = response.body;
            reply.contentType = response.contentType;
            reply.status = response.status;
            held = m_held.insert(key, reply);
        }
        return *held;
    }

    DemoServer m_demo;
    TestServer m_server;
    QHash<QByteArray, ScriptedReply> m_held;
};

void ensureServer() { static FeedServer server; }

// The end of the latest reply on the application's network, for the "last reply to paint" figure.
class LastReplyClock
{
public:
    LastReplyClock()
    {
        m_clock.start();
        m_connection = QObject::connect(NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager(), &QNetworkAccessManager::finished,
            [this](QNetworkReply*) { m_lastReply = m_clock.nsecsElapsed(); });
    }
    ~LastReplyClock() { QObject::disconnect(m_connection); }
    LastReplyClock(const LastReplyClock&) = delete;
    LastReplyClock& operator=(const LastReplyClock&) = delete;

    double msSinceLastReply() const { return double(m_clock.nsecsElapsed() - m_lastReply) / 1e6; }

private:
    QElapsedTimer m_clock;
    qint64 m_lastReply = 0;
    QMetaObject::Connection m_connection;
};

// Runs the loop until the group has no work inside, then the completion it queued.
void runUntilFinished(const std::function<std::shared_ptr<DispatchGroup>()>& group)
{
    while (group() && !group()->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}

// Lets the posted work run (deferred layouts, coalesced reloads), then paints the whole window.
void layOutAndPaint(QWidget& window, QImage& canvas)
{
    QCoreApplication::sendPostedEvents();
    QPainter painter(&canvas);
    window.render(&painter);
}

// Lets the requests of the last screen end (its cancelled ones, its pictures' refusals) before
// the next iteration, so that none of them holds a connection the next one needs.
void settleNetwork()
{
    QNetworkAccessManager* network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (!network->findChildren<QNetworkReply*>().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
}

struct Feed
{
    std::function<void(HomeViewController&)> load;
    std::function<std::shared_ptr<DispatchGroup>(const HomeViewController&)> group;
};

void runFeed(benchmark::State& state, const Feed& feed)
{
    ensureServer();
    Clock::setManual(true);
    QImage canvas(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    double lastReplyToPaint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget window;
        window.resize(kScreenWidth, kScreenHeight);
        auto screen = std::make_unique<HomeViewController>();
        View* v = screen->view();
        v->setParent(&window);
        v->setFrame(QRectF(0, kBarsHeight, kScreenWidth, kScreenHeight - kBarsHeight));
        v->show();
        QCoreApplication::sendPostedEvents();
        LastReplyClock lastReply;
        state.ResumeTiming();

        feed.load(*screen);
        runUntilFinished([&] { return feed.group(*screen); });
        layOutAndPaint(window, canvas);
        benchmark::DoNotOptimize(canvas.constBits());

        state.PauseTiming();
        lastReplyToPaint += lastReply.msSinceLastReply();
        screen.reset();
        settleNetwork();
        state.ResumeTiming();
    }
    Clock::setManual(false);
    state.counters["last reply to paint ms"] = benchmark::Counter(lastReplyToPaint, benchmark::Counter::kAvgIterations);
}

using Sender = std::function<ReadTask(NetworkManager::SucceedCallback, NetworkManager::FailedCallback)>;

void runRequestsAlone(benchmark::State& state, const QList<Sender>& senders)
{
    ensureServer();
    for (auto _ : state) {
        RequestScope scope;
        qsizetype pending = senders.size();
        for (const Sender& send : senders)
            scope.keep(send([&pending](const ApiReply&) { --pending; }, RequestFailure::ending([&pending] { --pending; })));
        while (pending > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        settleNetwork();
        state.ResumeTiming();
    }
}

Sender position(const QString& id)
{
    return [id](auto ok, auto failed) { return NetworkManager::getRequestForRecommendPositionWithPositionID(id, ok, failed); };
}

void BM_HomeStarTrailFeedToPainted(benchmark::State& state)
{
    runFeed(state,
        { [](HomeViewController& home) { home.loadStarTrailData(); }, [](const HomeViewController& home) { return home.starTrailLoadGroup(); } });
}

void BM_HomeStarTrailRequestsAlone(benchmark::State& state)
{
    runRequestsAlone(state, { position(QStringLiteral("2")), position(QStringLiteral("6")), position(QStringLiteral("3")),
                                [](auto ok, auto failed) {
                                    return NetworkManager::getRequestForLatelySatrTrailWithSession(LoginInfo::sharedInstance().session(), ok, failed);
                                },
                                [](auto ok, auto failed) {
                                    return NetworkManager::getRequestForTodaySatrTrailWithPage(QStringLiteral("0"), QStringLiteral("3"), ok, failed);
                                },
                                [](auto ok, auto failed) {
                                    return NetworkManager::getRequestForHotSatrTrailWithPage(QStringLiteral("0"), QStringLiteral("3"), ok, failed);
                                } });
}

void BM_HomeNewsFeedToPainted(benchmark::State& state)
{
    runFeed(state, { [](HomeViewController& home) { home.loadNewsData(); }, [](const HomeViewController& home) { return home.newsLoadGroup(); } });
}

void BM_HomeNewsRequestsAlone(benchmark::State& state)
{
    runRequestsAlone(state,
        { position(QStringLiteral("5")), [](auto ok, auto failed) { return NetworkManager::getRequestForNewsTypeWithSucceedCallback(ok, failed); },
            [](auto ok, auto failed) {
                return NetworkManager::getRequestForNewsListWithPage(QStringLiteral("0"), QStringLiteral("10"), ok, failed);
            } });
}

BENCHMARK(BM_HomeStarTrailFeedToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeStarTrailRequestsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeNewsFeedToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeNewsRequestsAlone)->Unit(benchmark::kMillisecond);

} // namespace
