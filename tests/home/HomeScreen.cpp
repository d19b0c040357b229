/*
 * Scripts the server replies for the home screen's feeds and drives a home screen inside a fresh
 * application frame. The static builders make JSON lists with numbered ids and titles, and
 * `envelope` wraps each list in the reply body the client reads. `SetUp` registers a screen
 * factory for every destination except Home and Login, so each screen the home opens is recorded
 * in `opened` as a plain named `ViewController`. `open` must run after the replies are scripted,
 * because the view starts its loads as soon as it appears. The tap helpers wait for pending queued
 * calls after each tap, so the next assertion sees the result.
 */
#include "HomeScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "home/HomeViewController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QTest>


const QStringList& HomeScreen::starTrailActions()
{
    // The three "QueryRecToApp" entries are the three banner positions, sent before the other
    // three actions.
    static const QStringList actions{ "QueryRecToApp", "QueryRecToApp", "QueryRecToApp", "QueryLatestStarJourneyByUser", "QueryTodayRecStarTrailList",
        "QueryHeatStarTrailList" };
    return actions;
}

ScriptedReply HomeScreen::envelope(const QJsonValue& datastr, int errorcode, int delayMs, const QJsonObject& extra)
{
    // Extra keys are inserted after the three standard ones and replace any key of the same name.
    // For example, {count: 7} gives {"errorcode":0,"message":"","datastr":[…],"count":7}.
    QJsonObject object{ { "errorcode", errorcode }, { "message", "" }, { "datastr", datastr } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

QJsonArray HomeScreen::recommendations(const QString& prefix, int count, const QString& relevanceType)
{
    QJsonArray list;
    // Titles read "<prefix>标题<i>", so recommendations("b", 3) yields b标题0 to b标题2, and the first
    // is the banner's opening title.
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "image", "" }, { "title", QStringLiteral("%1标题%2").arg(prefix).arg(i) }, { "relevanceType", relevanceType },
            { "relevanceId", QStringLiteral("%1%2").arg(prefix).arg(i) }, { "relevanceUrl", "http://web.example/" + prefix } });
    return list;
}

QJsonArray HomeScreen::stars(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "starInfoId", QStringLiteral("s%1").arg(i) }, { "starName", QStringLiteral("星%1").arg(i) }, { "headImg", "" },
            { "trailCount", 10 + i } });
    return list;
}

QJsonObject HomeScreen::trail(const QString& id)
{
    // The starId "s9" and starIds "叶书遥" are the values the card's taps pass on to the routes they
    // open.
    return { { "starTrailInfoId", id }, { "title", QStringLiteral("行程") + id }, { "viceTitle", "副标题" }, { "starIds", "叶书遥" },
        { "starId", "s9" }, { "holdTime", "2026-05-01 19:30" }, { "city", "广州" }, { "headImg", "" }, { "img", "" }, { "collectCount", 12 } };
}

QJsonArray HomeScreen::trails(const QString& prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(trail(QStringLiteral("%1%2").arg(prefix).arg(i)));
    return list;
}

QJsonArray HomeScreen::channels(int count, int recommended)
{
    QJsonArray list;
    // Only the first `recommended` channels are marked "1". For example, channels(5, 3) marks c0
    // to c2 as "1" and c3 and c4 as "0".
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "imageUrl", "" }, { "newsTypeId", QStringLiteral("c%1").arg(i) },
            { "newsTypeName", QStringLiteral("频道%1").arg(i) }, { "isRecommend", i < recommended ? "1" : "0" } });
    return list;
}

QJsonArray HomeScreen::news(int from, int count)
{
    QJsonArray list;
    // Ids start at `from`, so a second page continues the numbering. For example, news(10, 5)
    // gives n10 to n14.
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{ { "newsInfoId", QStringLiteral("n%1").arg(i) }, { "title", QStringLiteral("新闻%1").arg(i) }, { "coverImg", "" } });
    return list;
}

QJsonArray HomeScreen::activities(int from, int count)
{
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(QJsonObject{ { "actInfoId", QStringLiteral("a%1").arg(i) }, { "title", QStringLiteral("活动%1").arg(i) } });
    return list;
}

void HomeScreen::SetUp()
{
    ApiTestFixture::SetUp();
    // The scale is a static setting, which makes scroll animations finish quickly. TearDown
    // restores it so later suites run at normal speed.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    frame = std::make_unique<AppFrame>();
    for (Destination destination : allDestinations()) {
        if (destination == Destination::Home || destination == Destination::Login)
            continue;
        // The object name lets tests find an opened screen by its destination.
        m_factories.push_back(std::make_unique<ScopedScreenFactory>(destination, [this](const Route& route) {
            opened.append(route);
            auto* screen = new ViewController;
            screen->setObjectName(destinationName(route.destination));
            return screen;
        }));
    }
}

void HomeScreen::TearDown()
{
    frame.reset();
    m_factories.clear();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

void HomeScreen::scriptStarTrailFeed()
{
    server.setReply(QStringLiteral("QueryRecToApp"), envelope(recommendations("b", 3)));
    server.setReply(QStringLiteral("QueryLatestStarJourneyByUser"), envelope(trail("late")));
    server.setReply(QStringLiteral("QueryTodayRecStarTrailList"), envelope(trails("today", 2), 0, 0, { { "count", 7 } }));
    server.setReply(QStringLiteral("QueryHeatStarTrailList"), envelope(trails("hot", 3)));
}

void HomeScreen::scriptNewsFeed(int channelCount, int recommended, int newsCount)
{
    server.setReply(QStringLiteral("QueryRecToApp"), envelope(recommendations("d", 2, "2")));
    server.setReply(QStringLiteral("QueryNewsTypeList"), envelope(channels(channelCount, recommended)));
    server.setReply(QStringLiteral("QueryAllNewsList"), envelope(news(0, newsCount)));
}

void HomeScreen::open()
{
    auto* screen = new HomeViewController;
    home = screen;
    // ASSERT macros here only return from this helper. A caller that must stop on failure has to
    // check for a fatal failure itself.
    frame->stack(0)->setViewControllers({ screen }, false);
    ASSERT_TRUE(waitUntil([&] { return home && home->isViewLoaded() && home->bgScrollView() && home->bgScrollView()->isVisible(); }));
    ASSERT_TRUE(waitForQueuedCalls());
}

void HomeScreen::tapTitle(int tag)
{
    Button* button = home->titleButton(tag);
    ASSERT_NE(button, nullptr);
    tap(button);
}

void HomeScreen::tap(QWidget* widget)
{
    // The spinner wait covers only widget taps. tapRow does not wait for the spinner.
    ASSERT_NE(widget, nullptr);
    // A fading spinner still takes touches: wait until it has gone.
    ASSERT_TRUE(waitForSpinnerGone(frame->window()));
    tapThroughWindow(widget);
    ASSERT_TRUE(waitForQueuedCalls());
}

void HomeScreen::tapRow(TableView* table, int section, int row)
{
    tapRowThroughWindow(table, IndexPath(section, row));
    ASSERT_TRUE(waitForQueuedCalls());
}

// Queued calls are waited for only after the network goes idle. A failed network wait returns
// false at once.
bool HomeScreen::settle() { return waitForIdleNetwork() && waitForQueuedCalls(); }
