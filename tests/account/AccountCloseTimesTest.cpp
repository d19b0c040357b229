// Screens of the account that close by themselves after a success: exactly at their time on the
// clock, not a moment before.
#include "account/edit/EditViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One screen under test: its display name, the action it sends, how it is built, how it is filled
// in, the toast its success shows, and how many milliseconds on the manual clock must pass after
// that toast before it is gone.
struct CloseRow
{
    const char* name;
    const char* action;
    std::function<ViewController*()> make;
    // Fills the shown screen in and returns the button that sends it.
    std::function<Button*(ViewController*)> fill;
    QString toast;
    int closeMs;
};

class AccountCloseTimeTest : public ApiTestFixture, public ::testing::WithParamInterface<CloseRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        // Both screens send with a logged-in session. Its token and user id are fixed for every
        // row.
        logIn(QStringLiteral("S-4"), QStringLiteral("u4"));
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    std::unique_ptr<AppFrame> frame;
};

TEST_P(AccountCloseTimeTest, TheScreenClosesExactlyAtItsTime)
{
    const CloseRow& row = GetParam();
    // The row's action is answered as a success, with code 0 and the message 成功.
    server.setEnvelope(QString::fromLatin1(row.action), 0, QJsonObject(), QStringLiteral("成功"));
    // The clock is made before the screen exists, so the close that follows success waits on time
    // that only moves when the test advances it.
    ManualClock clock;
    ViewController* screen = row.make();
    frame->stack(0)->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen && screen->isViewLoaded(); }));
    // Closing may delete the screen. The QPointer lets the last check count a deleted screen as
    // closed without touching freed memory.
    const QPointer<ViewController> alive(screen);
    Button* send = row.fill(screen);
    ASSERT_TRUE(send);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));

    // For the password row closeMs is 2500. The clock stands at 2499 ms here, so the screen must
    // still be on top. The next millisecond must take it off.
    clock.advance(row.closeMs - 1);
    EXPECT_EQ(frame->stack(0)->topViewController(), screen);
    clock.advance(1);
    EXPECT_TRUE(alive.isNull() || frame->stack(0)->topViewController() != screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, AccountCloseTimeTest,
    ::testing::Values(
        CloseRow{ "password change after 2.5 s", "UpdateUserPasswordByMD5", [] { return static_cast<ViewController*>(new ModifyPswViewController); },
            [](ViewController* shown) {
                auto* screen = static_cast<ModifyPswViewController*>(shown);
                screen->oldPswTF()->setText(QStringLiteral("old-pass"));
                screen->theNewPswTF()->setText(QStringLiteral("new-pass"));
                return screen->okButton();
            },
            ModifyPswViewController::succeededText(), 2500 },
        CloseRow{ "profile editor after 1.5 s", "UserUpdateInfo",
            [] {
                // The session's nickname is set before the editor is built. This row's fill types
                // nothing and only returns the editor's done button.
                LoginInfo::sharedInstance().setNickName(QStringLiteral("小叶"));
                return static_cast<ViewController*>(new EditViewController);
            },
            [](ViewController* shown) { return static_cast<EditViewController*>(shown)->doneButton(); }, EditViewController::savedText(), 1500 }),
    RowNamed());

} // namespace
