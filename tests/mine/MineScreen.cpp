/*
 * Shared personal-centre fixture: each test gets a new application frame, and screens go on the
 * home stack, stack(0), and are waited for until visible. Chosen destinations are replaced by bare
 * pages whose routes are noted in `opened`. TearDown waits for the network to go idle before the
 * frame and the factories are released. An ASSERT inside one of these helpers returns only from
 * that helper, not from the test.
 */
#include "MineScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/scroll/ScrollView.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>

ScriptedReply MineScreen::json(const QJsonObject& body, int delayMs)
{
    // The compact JSON is the whole body; fields left out of the ScriptedReply keep their
    // defaults.
    return ScriptedReply{ .body = QJsonDocument(body).toJson(QJsonDocument::Compact), .delayMs = delayMs };
}

void MineScreen::SetUp()
{
    ApiTestFixture::SetUp();
    frame = std::make_unique<AppFrame>();
}

void MineScreen::TearDown()
{
    // Replies still on their way reach the session even after their screen has gone: none may
    // land in the next test.
    EXPECT_TRUE(waitForIdleNetwork());
    frame.reset();
    m_factories.clear();
    ApiTestFixture::TearDown();
}

void MineScreen::push(ViewController* screen)
{
    frame->stack(0)->pushViewController(screen, false);
    EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen; }));
}

void MineScreen::backTo(ViewController* screen)
{
    frame->stack(0)->popToViewController(screen, false);
    EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen; }));
}

void MineScreen::showPage(Button* tab, ScrollView* pager, int page)
{
    tapThroughWindow(tab);
    // The pager rests on a page at page times its own width. For example, page 1 of a 375-wide
    // pager rests at x 375.
    EXPECT_TRUE(waitUntil([&] { return pager->contentOffset().x() == page * pager->frameWidth(); }));
}

void MineScreen::recordRoutes(std::initializer_list<Destination> destinations)
{
    for (Destination destination : destinations) {
        m_factories.push_back(std::make_unique<ScopedScreenFactory>(destination, [this](const Route& route) {
            // Each factory is kept in m_factories until TearDown clears it, and it notes every
            // route it is asked to open.
            opened << route;
            return new ViewController;
        }));
    }
}

void MineScreen::whileAReplyIsHeldTheSessionEnds(const QString& action, const std::function<void()>& start,
    const std::function<void(bool anotherLogin)>& afterwards, const std::function<void(bool anotherLogin)>& check)
{
    for (const bool anotherLogin : { false, true }) {
        SCOPED_TRACE(anotherLogin ? "another account" : "logged out");
        logIn(QStringLiteral("S-1"), QStringLiteral("u1"));
        start();
        // Expects the first request of the action since requests were last cleared, which the end
        // of each round does.
        ASSERT_TRUE(server.waitForRequests(action, 1));
        LoginInfo::exitLogin();
        if (anotherLogin)
            logIn(QStringLiteral("S-2"), QStringLiteral("u2"));
        afterwards(anotherLogin);
        ASSERT_TRUE(waitForIdleNetwork());
        check(anotherLogin);
        // Back to the root with no recorded requests, so the second round starts as the first did.
        frame->stack(0)->popToRootViewControllerAnimated(false);
        server.clearRequests();
    }
}
