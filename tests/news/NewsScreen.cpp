/*
 * Fixture helpers for the news screen tests. Scripted replies are built either as JSON envelopes
 * or as lost connections, and are queued per action on the shared server. SetUp builds a logged-in
 * frame with the news screens registered. Screens are pushed onto stack 0 and then driven through
 * refreshes and row taps. SetUp speeds up scroll animations, and TearDown restores the scale after
 * the frame is destroyed, so the speed-up stays inside each test.
 */
#include "NewsScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "news/NewsScreens.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/RefreshComponent.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QTest>


// datastr is left out only when it is undefined, so an explicit JSON null is still sent as
// "datastr": null.
ScriptedReply NewsScreen::envelope(const QJsonValue& datastr, int errorcode, int delayMs, const QString& message)
{
    QJsonObject object{ { "errorcode", errorcode }, { "message", message } };
    if (!datastr.isUndefined())
        object.insert("datastr", datastr);
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

ScriptedReply NewsScreen::lost()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

void NewsScreen::enqueue(const QString& action, const ScriptedReply& reply)
{
    server.enqueueReply(action, reply);
    // A BeforeReply drop is queued a second time, so two requests in a row meet the loss before
    // any reply queued after it is served.
    if (reply.drop == ScriptedReply::Drop::BeforeReply)
        server.enqueueReply(action, reply);
}

QJsonArray NewsScreen::newsItems(const QString& prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // For example, prefix "a" with count 3 gives ids and titles "a0", "a1", "a2", with
        // scanCount 10, 11, 12.
        const QString id = QStringLiteral("%1%2").arg(prefix).arg(i);
        list.append(QJsonObject{ { "newsInfoId", id }, { "title", id }, { "scanCount", 10 + i }, { "classifyName", "影视" } });
    }
    return list;
}

void NewsScreen::SetUp()
{
    // The order is: base fixture, animation scale, frame, screen registration, then logIn.
    // TearDown undoes these steps in reverse.
    ApiTestFixture::SetUp();
    // Pull-to-refresh motions twenty times faster, so that tests wait milliseconds.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    frame = std::make_unique<AppFrame>();
    registerNewsScreens();
    logIn();
}

void NewsScreen::TearDown()
{
    frame.reset();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

void NewsScreen::push(ViewController* screen)
{
    // The bottom bar setting is made before the push. The push is not animated, so the screen is
    // on top as soon as push returns.
    screen->setHidesBottomBarWhenPushed(true);
    frame->stack(0)->pushViewController(screen, false);
}

bool NewsScreen::refresh(TableView* table, RefreshComponent* control, const QString& action)
{
    // The count is read before beginRefreshing, so before + 1 waits for the request this refresh
    // sends. For example, with 2 requests already recorded, it waits for a third.
    const int before = server.requestCount(action);
    control->beginRefreshing();
    return server.waitForRequests(action, before + 1) && waitForIdleNetwork() && waitUntil([table] {
        // A table without a header or footer counts as idle on that side, and both sides must have
        // stopped refreshing.
        const auto idle = [](RefreshComponent* c) { return !c || !c->isRefreshing(); };
        return idle(table->refreshHeader()) && idle(table->refreshFooter());
    });
}

bool NewsScreen::waitForHudGone(int timeoutMs) const { return waitForSpinnerGone(frame->window(), timeoutMs); }

void NewsScreen::tapRow(TableView* table, int row)
{
    // If the spinner is still there after the patience time, the assertion fails and returns
    // before any tap is made.
    ASSERT_TRUE(waitForHudGone());
    tapRowThroughWindow(table, IndexPath(0, row));
}

ViewController* NewsScreen::topScreen() const { return frame->stack(0)->topViewController(); }

// Reads the parameter from the most recent request recorded for the action.
QString NewsScreen::lastParam(const QString& key, const QString& action) const { return server.lastRequest(action).params.value(key); }
