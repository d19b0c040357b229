// From replies to a painted screen: a trail's detail screen against the all-trails list.
//
// Each iteration makes the screen afresh inside a 375 × 667 window with the timer paused (its view
// loaded, its own request sent), then, timed, hands it replies already held in memory (the bytes
// of the server's envelopes, parsed inside the iteration), lets every pending layout run and
// paints the window; the screen and the window are taken down with the timer paused again, alike
// on both sides. Nothing is logged inside the timed part (the benchmarks run with logging off). The detail screen takes its detail and its seven
// follow-up replies (3 performers, 2 channels, 2 news, a recommended trail and activity, 6 highlights and a page of 10 comments) and ends with every
// block stacked; the list takes its first page of 10 trails. Goal: the detail costs no more than 1.6 times the list.
//
// The requests the screens send on their own go to a local server that accepts and never answers,
// so nothing but the held replies reaches the screens; each iteration's requests go with its screen.
#include "core/comments/DetailCommentFlow.h"
#include "core/network/ApiReply.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "trails/detail/TraceDetailView.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/list/AllStarTrailViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTcpServer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr int kBarsHeight = 64;

QByteArray envelope(const QJsonValue& data)
{
    return QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "errorid", 0 }, { "message", "" }, { "datastr", data } }).toJson(QJsonDocument::Compact);
}

ApiReply replyFrom(const QByteArray& bytes) { return ApiReply::fromEnvelope(QJsonDocument::fromJson(bytes).object()); }

QJsonObject trail(int i)
{
    return { { "starTrailInfoId", QStringLiteral("t%1").arg(i) }, { "title", QStringLiteral("叶书遥「白鹭」广州新品发布会第%1场").arg(i) },
        { "starIds", "107,120,105" }, { "holdTime", "2026-05-01 19:30:00" }, { "city", "广州市" }, { "address", "天河路 1 号" },
        { "collectCount", 1200 + i }, { "img", "" } };
}

// The replies, as the server's bytes.
struct HeldReplies
{
    QByteArray detail;
    QByteArray performers;
    QByteArray joinWays;
    QByteArray news;
    QByteArray recTrail;
    QByteArray recActivity;
    QByteArray highlights;
    QByteArray comments;
    QByteArray trailPage;

    HeldReplies()
    {
        detail = envelope(QJsonObject{ { "starTrailInfoId", "t1" }, { "title", "叶书遥「白鹭」广州新品发布会" }, { "holdTime", "2026-05-01 19:30" },
            { "endTime", "2026-05-01 21:30" }, { "province", "广东省" }, { "city", "广州市" }, { "address", "广州塔" }, { "collectCount", 2627 },
            { "isCollect", 0 }, { "imgCover", "" },
            { "synopsisInfo", "品牌方邀请叶书遥、楚言希、陆云深出席新品发布活动，<br/>现场设有粉丝互动区，请有序入场。" },
            { "finderUserId", "10003" }, { "finderHeadImg", "" }, { "finderNickName", "橘子汽水" }, { "finderAwardPoint", 50 },
            { "shareUrl", "http://www.mirelo.example/trail/t1" } });
        QJsonArray list;
        for (int i = 0; i < 3; ++i)
            list.append(QJsonObject{ { "starInfoId", QString::number(101 + i) }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" } });
        performers = envelope(list);
        list = {};
        for (int i = 0; i < 2; ++i)
            list.append(QJsonObject{ { "id", QString::number(i) }, { "name", QStringLiteral("官方售票%1").arg(i) }, { "logoUrl", "" },
                { "rmb", "180" }, { "channelUrl", "http://tickets.example/" } });
        joinWays = envelope(list);
        list = {};
        for (int i = 0; i < 2; ++i)
            list.append(QJsonObject{ { "newsInfoId", QString::number(i) }, { "title", QStringLiteral("叶书遥新品发布会现场返图第%1弹").arg(i) },
                { "coverImg", "" }, { "classifyName", "娱乐" }, { "scanCount", 1024 } });
        news = envelope(list);
        recTrail = envelope(trail(9));
        recActivity = envelope(
            QJsonObject{ { "actInfoId", "a5" }, { "title", "叶书遥粉丝见面会" }, { "actInfoType", 8 }, { "actBeginTime", "05-02 10:00" } });
        list = {};
        for (int i = 0; i < 6; ++i)
            list.append(QJsonObject{ { "unionId", QString::number(i) }, { "unionType", 1 }, { "video", "" }, { "img", "" } });
        highlights = envelope(list);
        list = {};
        for (int i = 0; i < 10; ++i)
            list.append(QJsonObject{ { "userQueId", QString::number(7000 + i) }, { "userId", QString::number(10002 + i % 5) }, { "actId", "t1" },
                { "content", i % 3 == 0 ? QStringLiteral("回复<font color='#00377F'>@橘子汽水:</font>一起去呀，广州塔见！")
                                        : QStringLiteral("好期待好期待，注意安全文明追星~") },
                { "type", "1" }, { "createDate", "2026-05-01 10:00" }, { "nickName", QStringLiteral("网友%1").arg(i) }, { "headImg", "" } });
        comments = envelope(list);
        list = {};
        for (int i = 0; i < 10; ++i)
            list.append(trail(i));
        trailPage = envelope(list);
    }
};

// The server the screens' own requests go to: it takes every connection and never answers.
QTcpServer* silentApiServer()
{
    static QTcpServer* server = [] {
        auto* listener = new QTcpServer;
        listener->listen(QHostAddress::LocalHost);
        const QByteArray base = QStringLiteral("http://127.0.0.1:%1/").arg(listener->serverPort()).toUtf8();
        qputenv("MIRELO_API_BASE", base);
        qputenv("MIRELO_MEDIA_BASE", base);
        return listener;
    }();
    return server;
}

const HeldReplies& held()
{
    static const HeldReplies replies;
    return replies;
}

// Lets the posted work run (deferred layouts, coalesced reloads), then paints the whole window.
void layOutAndPaint(QWidget& window, QImage& canvas)
{
    QCoreApplication::sendPostedEvents();
    QPainter painter(&canvas);
    window.render(&painter);
}

// One screen's view inside a phone-sized window, under the 64 points of the bars.
template<typename Screen>
void placeInWindow(QWidget& window, Screen* screen)
{
    View* v = screen->view();
    v->setParent(&window);
    v->setFrame(QRectF(0, kBarsHeight, kScreenWidth, kScreenHeight - kBarsHeight));
    v->show();
}

// One iteration of a reply-to-paint run: the window and the screen are made (its view loaded and
// its own request sent) and taken down with the timer paused, the same way on both sides, so only
// the replies' handling, the layout and the paint are timed.
template<typename Screen>
void timeRepliesToPaint(benchmark::State& state, const std::function<void(Screen&)>& prepare, const std::function<void(Screen&)>& handReplies,
    const std::function<void(benchmark::State&, Screen&)>& measure = {})
{
    silentApiServer();
    QImage canvas(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<QWidget>();
        window->resize(kScreenWidth, kScreenHeight);
        auto screen = std::make_unique<Screen>();
        prepare(*screen);
        placeInWindow(*window, screen.get());
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();

        handReplies(*screen);
        layOutAndPaint(*window, canvas);
        benchmark::DoNotOptimize(canvas.constBits());

        state.PauseTiming();
        if (measure)
            measure(state, *screen);
        screen.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_TraceDetailFromRepliesToPainted(benchmark::State& state)
{
    const HeldReplies& replies = held();
    timeRepliesToPaint<TraceDetailViewController>(
        state, [](TraceDetailViewController& screen) { screen.setStarTrailID(QStringLiteral("t1")); },
        [&replies](TraceDetailViewController& screen) {
            screen.detailDidArrive(replyFrom(replies.detail));
            screen.performersDidArrive(replyFrom(replies.performers));
            screen.joinWaysDidArrive(replyFrom(replies.joinWays));
            screen.relatedNewsDidArrive(replyFrom(replies.news));
            screen.recStarTrailDidArrive(replyFrom(replies.recTrail));
            screen.recActivityDidArrive(replyFrom(replies.recActivity));
            screen.highlightsDidArrive(replyFrom(replies.highlights));
            screen.commentFlow()->commentListDidArrive(replyFrom(replies.comments), 0);
        },
        [](benchmark::State& state, TraceDetailViewController& screen) {
            // What was laid out: the whole head, and the comment table holding it and the comments.
            state.counters["head"] = screen.traceDetailView()->headView()->frameHeight();
            state.counters["content"] = screen.traceDetailView()->commentTabView()->contentSize().height();
        });
}

void BM_AllTrailsFirstPageFromReplyToPainted(benchmark::State& state)
{
    const HeldReplies& replies = held();
    timeRepliesToPaint<AllStarTrailViewController>(
        state, [](AllStarTrailViewController&) {},
        [&replies](AllStarTrailViewController& screen) { screen.starTrailListDidArrive(replyFrom(replies.trailPage), 0); });
}

BENCHMARK(BM_TraceDetailFromRepliesToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllTrailsFirstPageFromReplyToPainted)->Unit(benchmark::kMillisecond);

} // namespace
