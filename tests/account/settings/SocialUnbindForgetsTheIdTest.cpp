// After an accepted unbinding the settings page holds the account's id no more: the platform's
// button shows it unbound and its next tap does not ask to unbind the old id again.
#include "account/settings/SetViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/widgets/Button.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// The request name for unbinding. The server is scripted for it and counts how many times it is
// sent.
const QString kUnbind = QStringLiteral("UserUnThirdBind");

// The last dialog in the shown list, or null when no dialog is shown.
DialogOverlay* shownDialog() { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); }

// One platform: its button selector and a pointer to the getter whose id must be cleared after
// unbinding.
struct PlatformRow
{
    const char* name;
    SetViewController::Platform platform;
    QString (SetViewController::*id)() const;
};

class SocialUnbindForgetsTheIdTest : public ApiTestFixture, public ::testing::WithParamInterface<PlatformRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn(QStringLiteral("S-5"), QStringLiteral("u5"));
    }
    void TearDown() override
    {
        frame.reset();
        static_cast<LocalShareService*>(ShareService::shared())->reset();
        ApiTestFixture::TearDown();
    }

    std::unique_ptr<AppFrame> frame;
};

TEST_P(SocialUnbindForgetsTheIdTest, TheIdIsGoneFromThePage)
{
    // Code 0 with an empty body makes the server accept the unbinding.
    server.setEnvelope(kUnbind, 0, QJsonObject());
    auto* page = new SetViewController;
    // All three ids are set, so each platform starts bound and a tap asks whether to unbind.
    page->setWeixinId(QStringLiteral("wx-1"));
    page->setWeiboId(QStringLiteral("wb-2"));
    page->setQqId(QStringLiteral("qq-3"));
    frame->stack(0)->pushViewController(page, false);
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == page && page->isViewLoaded(); }));

    Button* button = page->platformButton(GetParam().platform);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownDialog() && shownDialog()->isShown(); }));
    DialogOverlay* question = shownDialog();
    // The confirm button is found by its title, not by its position. If it is not found, confirm
    // stays -1 and the ASSERT below stops the test.
    int confirm = -1;
    for (int i = 0; i < question->numberOfButtons(); ++i) {
        if (question->buttonTitleAtIndex(i) == QStringLiteral("确定"))
            confirm = i;
    }
    ASSERT_GE(confirm, 0);
    question->clickButtonAtIndex(confirm);
    // The toast marks the accepted answer. After it, the button must be unselected and this
    // platform's id empty.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("已取消绑定")); }));
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE((page->*GetParam().id)().isEmpty());
    // The other platforms keep theirs.
    int kept = 0;
    for (const QString& id : { page->weixinId(), page->weiboId(), page->qqId() })
        kept += !id.isEmpty();
    EXPECT_EQ(kept, 2);

    // Waits for the first question to close, so a dialog from the second tap is not confused with
    // it.
    ASSERT_TRUE(waitUntil([] { return DialogOverlay::shownDialogs().isEmpty(); }));
    QTest::mouseClick(button, Qt::LeftButton);
    // Once the network is idle, any request sent by the second tap would already be counted. A
    // count of 1 means only the first tap unbound.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kUnbind), 1);
    // The second tap must not bring up the prompt that starts by saying the account is bound.
    for (DialogOverlay* dialog : DialogOverlay::shownDialogs())
        EXPECT_FALSE(dialog->message().startsWith(QStringLiteral("你已绑定了"))) << dialog->message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SocialUnbindForgetsTheIdTest,
    ::testing::Values(PlatformRow{ "wechat", SetViewController::WeChat, &SetViewController::weixinId },
        PlatformRow{ "weibo", SetViewController::Weibo, &SetViewController::weiboId },
        PlatformRow{ "qq", SetViewController::QQ, &SetViewController::qqId }),
    RowNamed());

} // namespace
