// The small pages under the settings: the notification state read both ways the system reports
// it, the about page with its version line, recommendation and navigation bar, and the user
// agreement that scrolls but cannot be edited.
#include "account/settings/AboutUsViewController.h"
#include "account/settings/NotificationSetVC.h"
#include "account/settings/UserAgreementViewController.h"
#include "core/config/AppConfig.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/style/Palette.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <memory>

namespace {

// Gives the scripting calls of the local push service through the shared instance, so what a test
// scripts is what the notification screen reads.
LocalPushService* push() { return static_cast<LocalPushService*>(PushService::shared()); }
LocalShareService* share() { return static_cast<LocalShareService*>(ShareService::shared()); }

// Each test gets a fresh AppFrame. TearDown destroys the frame first, so its screens are gone
// before the shared services are reset and the pinned system version is cleared for the next test.
class SettingsSmallPagesTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
    }
    void TearDown() override
    {
        frame.reset();
        push()->reset();
        share()->reset();
        // Without this, a version pinned by one notification row would still be in force for every
        // test that runs after it.
        SystemVersion::pinForTesting(std::nullopt);
        ApiTestFixture::TearDown();
    }

    // Pushes without animation onto the first stack and waits until the screen is on top with its
    // view loaded, so findChild on view() sees the built widgets. It uses EXPECT rather than
    // ASSERT, so on a timeout the screen is still returned and the test goes on.
    template<class Screen>
    Screen* pushScreen()
    {
        auto* screen = new Screen;
        frame->stack(0)->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen && screen->isViewLoaded(); }));
        return screen;
    }

    std::unique_ptr<AppFrame> frame;
};

// One notification case: the system version to pin, whether the app registers, what the push
// service is scripted to answer, and the UTF-8 label text expected.
struct NotificationRow
{
    const char* name;
    double systemVersion;
    bool registered;
    bool allowed;
    const char* state;
};

class NotificationStateTest : public SettingsSmallPagesTest, public testing::WithParamInterface<NotificationRow>
{
};

// Version 7.1 selects the older way of reading the state and 8.0 and 9.3 the newer one. Before
// eight, the label shows the enabled text only when the app registered and notices are allowed.
// The third row is allowed but never registered, and it still reads as not enabled.
const NotificationRow kNotificationRows[] = {
    { "before eight, allowed", 7.1, true, true, "已开启" },
    { "before eight, switched off", 7.1, true, false, "未开启" },
    { "before eight, never registered", 7.1, false, true, "未开启" },
    { "from eight on, allowed", 8.0, true, true, "已开启" },
    { "from eight on, switched off", 9.3, true, false, "未开启" },
};

} // namespace

TEST_P(NotificationStateTest, ShowsWhetherTheSystemLetsTheApplicationShowNotices)
{
    const NotificationRow& row = GetParam();
    // Clears any registration left from earlier, so the registration step below is the only one in
    // force.
    push()->reset();
    // Version, answer and registration are all set before the screen is pushed, because the state
    // is read when the screen is built.
    SystemVersion::pinForTesting(row.systemVersion);
    push()->scriptNotificationsAllowed(row.allowed);
    if (row.registered)
        push()->registerRemoteNotificationAndUserNotificationSettings(PushService::Alert | PushService::Sound);

    NotificationSetVC* screen = pushScreen<NotificationSetVC>();
    auto* state = screen->view()->findChild<Label*>(QStringLiteral("stateLabel"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), QString::fromUtf8(row.state));
    // Read once, when the screen is built.
    push()->scriptNotificationsAllowed(!row.allowed);
    EXPECT_EQ(state->text(), QString::fromUtf8(row.state));
}

INSTANTIATE_TEST_SUITE_P(Rows, NotificationStateTest, testing::ValuesIn(kNotificationRows), RowNamed());

TEST_F(SettingsSmallPagesTest, TheNoteUnderTheStateTakesTheLinesItNeeds)
{
    NotificationSetVC* screen = pushScreen<NotificationSetVC>();
    auto* note = screen->view()->findChild<Label*>(QStringLiteral("noteLabel"));
    ASSERT_TRUE(note);
    // The note sits at y 86, and a height over 40 means it wraps onto more than one line without
    // being cut short.
    EXPECT_EQ(note->top(), 86);
    EXPECT_GT(note->frameHeight(), 40); // more than one line on a phone's width
    EXPECT_FALSE(note->isTruncatingText());
}

TEST_F(SettingsSmallPagesTest, TheAgreementLineStartsWithTheVersionInGrey)
{
    const AttributedString line = AboutUsViewController::agreementLine(QStringLiteral("2.1"));
    EXPECT_EQ(line.text(), QStringLiteral("V2.1《澜叶》用户协议"));
    // "V2.1" is four characters, so indices 0 to 3 must carry the version colour and every later
    // index the agreement colour. The index is streamed so a failure names the character.
    for (int i = 0; i < line.text().size(); ++i)
        EXPECT_EQ(line.attributesAt(i).color, i < 4 ? Palette::kAboutVersionText : Palette::kAboutAgreementText) << i;
}

TEST_F(SettingsSmallPagesTest, TheAboutPageHidesTheBarWhileItShowsAndRecommendsTheApplication)
{
    AboutUsViewController* about = pushScreen<AboutUsViewController>();
    EXPECT_TRUE(frame->stack(0)->isNavigationBarHidden());

    auto* shareButton = about->view()->findChild<Button*>(QStringLiteral("shareButton"));
    ASSERT_TRUE(shareButton);
    EXPECT_EQ(shareButton->currentTitle(), QStringLiteral("分享给好友"));
    // A single tap must present exactly one share sheet carrying the page's share text, which ends
    // in the product site, the five targets in this order, and an image.
    QTest::mouseClick(shareButton, Qt::LeftButton);
    ASSERT_EQ(share()->presentedSheets().size(), 1);
    const ShareSheetRequest request = share()->presentedSheets().first();
    EXPECT_EQ(request.text, AboutUsViewController::shareText());
    EXPECT_TRUE(request.text.endsWith(AppConfig::productSite()));
    EXPECT_EQ(request.targets, QStringList({ "sina", "wxsession", "wxtimeline", "qq", "qzone" }));
    EXPECT_FALSE(request.image.isNull());
    // Whatever the sheet answers, the page shows nothing of its own.
    ASSERT_TRUE(share()->chooseTarget(QStringLiteral("qq")));
    EXPECT_TRUE(frame->toastTexts().isEmpty());

    // Back on the page below, its bar is there again.
    frame->stack(0)->popViewControllerAnimated(false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() != about; }));
    EXPECT_FALSE(frame->stack(0)->isNavigationBarHidden());
}

TEST_F(SettingsSmallPagesTest, TheAgreementOpensFromTheAboutPageWithItsBarShown)
{
    AboutUsViewController* about = pushScreen<AboutUsViewController>();
    auto* line = about->view()->findChild<Button*>(QStringLiteral("agreementButton"));
    ASSERT_TRUE(line);
    QTest::mouseClick(line, Qt::LeftButton);
    // qobject_cast yields null until the agreement controller is the visible one, so this waits
    // for the push that the button starts.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<UserAgreementViewController*>(frame->stack(0)->visibleViewController()); }));
    EXPECT_FALSE(frame->stack(0)->isNavigationBarHidden());
}

TEST_F(SettingsSmallPagesTest, TheAgreementScrollsThroughItsNineChaptersAndCannotBeEdited)
{
    UserAgreementViewController* screen = pushScreen<UserAgreementViewController>();
    auto* text = screen->view()->findChild<TextView*>(QStringLiteral("agreementTextView"));
    ASSERT_TRUE(text);
    int searchFrom = 0;
    // Each chapter marker must be found strictly after the previous one, so the order is checked.
    // If a marker is missing, indexOf gives -1 and std::max keeps searchFrom where it was.
    for (const char* chapter : { "一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、", "九、" }) {
        const int at = text->text().indexOf(QString::fromUtf8(chapter), searchFrom);
        EXPECT_GT(at, searchFrom) << chapter;
        searchFrom = std::max(at, searchFrom);
    }
    // Content more than twice the frame's height shows the text has to scroll.
    EXPECT_GT(text->contentHeight(), text->frameHeight() * 2);
    // The view refuses focus, so the text cannot be edited.
    EXPECT_FALSE(text->becomeFirstResponder());
    EXPECT_FALSE(text->isFirstResponder());
}
