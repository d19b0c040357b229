// The follow guide's way back to the login screen: a new login screen presented over the guide in
// a stack of its own, its bar hidden.
#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "stars/guide/StarGuideVC.h"
#include "support/ApiTestFixture.h"
#include "support/ScopedScreenFactory.h"
#include "support/WaitUntil.h"

#include <QJsonArray>

#include <memory>

namespace {

class StarGuideLoginTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        logIn(QStringLiteral("SE-G"), QStringLiteral("u1"));
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(StarGuideLoginTest, ToLoginPresentsANewLoginScreenInAStackWithItsBarHidden)
{
    QPointer<ViewController> login;
    ScopedScreenFactory loginScreen(Destination::Login, [&login](const Route&) {
        login = new ViewController;
        return login.data();
    });
    server.setEnvelope(QStringLiteral("QueryGuideStarList"), 0, QJsonArray());
    // The guide on a presented stack, as the login screen pushes it.
    auto* stack = new BaseNavigationController(new ViewController);
    stack->setNavigationBarHidden(true);
    frame->tabs()->presentViewController(stack, false);
    auto* guide = new StarGuideVC;
    stack->pushViewController(guide, false);
    ASSERT_TRUE(waitUntil([&] { return stack->topViewController() == guide && guide->isViewLoaded(); }));

    guide->toLoginClick();
    ASSERT_FALSE(login.isNull());
    auto* presented = qobject_cast<NavigationController*>(stack->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->topViewController(), login.data());
    EXPECT_TRUE(presented->isNavigationBarHidden());
    EXPECT_EQ(frame->window()->topPresentedViewController(), presented);
}
