// A second tap on "完成" while the registration (or the avatar's upload before it) is still on
// its way registers the phone once.
#include "account/perfect/PerfectInfoView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// One name per action, used both to script the reply and to count requests, so both always refer
// to the same endpoint.
const QString kRegister = QStringLiteral("UserRegistByMD5");
const QString kUpload = QStringLiteral("media/upload.do");

// withAvatar decides which request the second tap overlaps: the upload when true, the registration
// itself when false.
struct SecondTapRow
{
    const char* name;
    bool withAvatar;
};

class PerfectInfoSecondTapTest : public ApiTestFixture, public ::testing::WithParamInterface<SecondTapRow>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        NotificationCenter::defaultCenter()->addObserver(
            &observer, PerfectInfoViewController::kRegisterSucceed, [this](const Notification&) { ++notices; });
    }
    void TearDown() override
    {
        PhotoPicker::clearScriptedResultForTesting();
        frame.reset();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    std::unique_ptr<AppFrame> frame;
    QObject observer;
    int notices = 0;
};

TEST_P(PerfectInfoSecondTapTest, RegistersOnce)
{
    ScriptedReply registered;
    registered.body = R"({"errorcode":0,"datastr":{"userId":"10009"}})";
    // Both replies are held for 300 ms, so the second tap is sure to land while the first request
    // is still unanswered.
    registered.delayMs = 300;
    server.setReply(kRegister, registered);
    ScriptedReply uploaded;
    // The upload reply has errorid 0 and one relurls entry, so the registration that follows it
    // goes ahead with an avatar.
    uploaded.body = QJsonDocument(QJsonObject{ { "errorid", 0 }, { "relurls", QJsonArray{ "head/a1.png" } } }).toJson(QJsonDocument::Compact);
    uploaded.delayMs = 300;
    server.setReply(kUpload, uploaded);

    auto* screen = new PerfectInfoViewController;
    screen->setInfoDic({ { "PhoneKey", "13900139000" }, { "PswKey", "secret1" }, { "CaptchaKey", "482913" } });
    frame->stack(0)->pushViewController(screen, false);
    ASSERT_TRUE(waitUntil([screen] { return screen->perfectInfoView() && screen->perfectInfoView()->isVisible(); }));
    // Same avatar path as pickAvatar in the screen test, with the sheet clicked directly; the wait
    // for the sheet to leave keeps it from covering the done button.
    if (GetParam().withAvatar) {
        QImage avatar(40, 40, QImage::Format_ARGB32);
        avatar.fill(QColor(200, 80, 40));
        PhotoPicker::setScriptedResultForTesting(avatar);
        tapThroughWindow(screen->perfectInfoView()->cameraBtn());
        ASSERT_TRUE(waitUntil([] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); }));
        ActionSheet* sheet = ActionSheet::visibleSheets().constLast();
        sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex());
        ASSERT_TRUE(waitUntil([screen] { return !screen->headImg().isNull(); }));
        QWidget* window = screen->view()->window();
        ASSERT_TRUE(waitUntil([window] { return window->findChildren<ActionSheet*>().isEmpty(); }));
    }
    screen->perfectInfoView()->nickNameTF()->setText(QStringLiteral("小满"));
    Button* done = screen->perfectInfoView()->okBtn();
    QTest::mouseClick(done, Qt::LeftButton);
    // With an avatar the upload goes out first, so that is the request that has to be on its way
    // before the second tap.
    const QString first = GetParam().withAvatar ? kUpload : kRegister;
    ASSERT_TRUE(server.waitForRequests(first, 1));
    // Again while the first request is still on its way.
    QTest::mouseClick(done, Qt::LeftButton);

    // First the single notice, then an idle network, so that any registration or upload the second
    // tap had started is recorded before the counts are read.
    ASSERT_TRUE(waitUntil([this] { return notices == 1; }));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kRegister), 1);
    // With an avatar exactly one upload; without one, none.
    EXPECT_EQ(server.requestCount(kUpload), GetParam().withAvatar ? 1 : 0);
    EXPECT_EQ(notices, 1);
}

// Two rows, one for each request that a second tap can overlap.
INSTANTIATE_TEST_SUITE_P(Steps, PerfectInfoSecondTapTest,
    ::testing::Values(SecondTapRow{ "while registering", false }, SecondTapRow{ "while the avatar uploads", true }), RowNamed());

} // namespace
