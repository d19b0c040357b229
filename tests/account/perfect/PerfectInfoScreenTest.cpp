// The registration's last step against the scripted server: the nickname check, the avatar from
// the photo picker and its upload, the registration request and its notice, and the registration
// going on without an avatar whenever the upload fails.
#include "account/perfect/PerfectInfoView.h"
#include "account/perfect/PerfectInfoViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/ScriptedCamera.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <memory>

namespace {

QImage avatar()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(QColor(200, 80, 40));
    return image;
}

// Each test gets a fresh AppFrame, an observer that records every register-succeeded notice into
// notices, and a default successful reply for the registration call, which single tests may
// override before they tap.
class PerfectInfoScreenTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        // The lambda captures this and appends to notices, so TearDown must remove the observer
        // before the fixture goes away.
        NotificationCenter::defaultCenter()->addObserver(
            &observer, PerfectInfoViewController::kRegisterSucceed, [this](const Notification& notification) { notices << notification; });
        // By default the registration answers with code 0 and a user id, so the upload tests still
        // reach exactly one notice without scripting it themselves.
        server.setEnvelope(QStringLiteral("UserRegistByMD5"), 0, QJsonObject{ { "userId", "10009" } });
    }
    void TearDown() override
    {
        // The picker's scripted result and the local camera are process-wide, so both are reset
        // here to keep one test's avatar or camera from showing up in the next.
        PhotoPicker::clearScriptedResultForTesting();
        localCamera()->reset();
        frame.reset();
        NotificationCenter::defaultCenter()->removeObserver(&observer);
        ApiTestFixture::TearDown();
    }

    // Pushes the screen with the phone, password and code that the previous step hands on, then
    // waits until its view is visible, because a tap before that would not reach the form.
    PerfectInfoViewController* pushScreen()
    {
        auto* screen = new PerfectInfoViewController;
        // These three values come back as the registration request's phone, password and code
        // parameters, as checked in the test without an avatar.
        screen->setInfoDic({ { "PhoneKey", "13900139000" }, { "PswKey", "secret1" }, { "CaptchaKey", "482913" } });
        frame->stack(0)->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([screen] { return screen->perfectInfoView() && screen->perfectInfoView()->isVisible(); }));
        return screen;
    }

    // Scripts the picker, opens the sheet, takes its first non-cancel entry, then waits twice: for
    // headImg to be set and for the sheet to leave the window, so that the next tap reaches the
    // form and not the sliding sheet.
    void pickAvatar(PerfectInfoViewController* screen)
    {
        PhotoPicker::setScriptedResultForTesting(avatar());
        ActionSheet* sheet = openSheet(screen);
        ASSERT_TRUE(sheet);
        // No camera here: the album is the first choice.
        EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "从相册选择");
        QTest::mouseClick(sheet->buttonAtIndex(sheet->firstOtherButtonIndex()), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([screen] { return !screen->headImg().isNull(); }));
        // The sheet has slid away.
        QWidget* window = screen->view()->window();
        ASSERT_TRUE(waitUntil([window] { return window->findChildren<ActionSheet*>().isEmpty(); }));
    }

    // Taps the camera button through the window and waits for the newest visible sheet to finish
    // showing; a timeout returns null so callers can stop with ASSERT_TRUE instead of crashing on
    // the sheet.
    static ActionSheet* openSheet(PerfectInfoViewController* screen)
    {
        tapThroughWindow(screen->perfectInfoView()->cameraBtn());
        const auto shown = [] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); };
        return waitUntil(shown) ? ActionSheet::visibleSheets().constLast() : nullptr;
    }

    // Sets the nickname text directly, with no typing, and then taps the done button through the
    // window as a user would.
    void registerWithNickname(PerfectInfoViewController* screen, const QString& nickname)
    {
        screen->perfectInfoView()->nickNameTF()->setText(nickname);
        tapThroughWindow(screen->perfectInfoView()->okBtn());
    }

    std::unique_ptr<AppFrame> frame;
    QObject observer;
    QList<Notification> notices;
};

} // namespace

// The check is on emptiness alone: an empty nickname stops before any request, while a single
// space is sent unchanged as the nickname.
TEST_F(PerfectInfoScreenTest, AnEmptyNicknameIsRefusedAndASingleSpaceIsNot)
{
    PerfectInfoViewController* screen = pushScreen();
    registerWithNickname(screen, QString());
    EXPECT_EQ(screen->perfectInfoView()->promptLab()->text(), "昵称不能为空");
    // The prompt fades in, so the test waits for alpha to reach 1 instead of reading it at once.
    EXPECT_TRUE(waitUntil([screen] { return screen->perfectInfoView()->promptImgView()->alpha() == 1; }));
    EXPECT_TRUE(server.requests().isEmpty());

    registerWithNickname(screen, QStringLiteral(" "));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserRegistByMD5"), 1));
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserRegistByMD5")).params.value("nickName"), " ");
}

TEST_F(PerfectInfoScreenTest, WithoutAvatarTheRegistrationCarriesAnEmptyHeadAndIsAnnounced)
{
    PerfectInfoViewController* screen = pushScreen();
    registerWithNickname(screen, QStringLiteral("新来的星迷"));
    // The notice is posted only after the reply has been handled, so once it arrives the
    // registration request is certain to be recorded.
    ASSERT_TRUE(waitUntil([this] { return notices.size() == 1; }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserRegistByMD5"));
    EXPECT_EQ(sent.params.value("phone"), "13900139000");
    EXPECT_EQ(sent.params.value("code"), "482913");
    // The first six characters of the password parameter are skipped; from the seventh on it must
    // equal the lowercase hex MD5 of the typed password, as Qt's toHex writes it.
    EXPECT_EQ(sent.params.value("password").mid(6), QString::fromLatin1(QCryptographicHash::hash("secret1", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(sent.params.value("nickName"), "新来的星迷");
    EXPECT_EQ(sent.params.value("deviceType"), "iOS");
    EXPECT_EQ(sent.params.value("deviceToken"), "unknown");
    EXPECT_EQ(sent.params.value("channel"), "AppStore");
    // With no avatar, headImg has to be sent as an empty value rather than left out, and no upload
    // request may go out at all.
    EXPECT_TRUE(sent.params.contains("headImg") && sent.params.value("headImg").isEmpty());
    EXPECT_EQ(server.requestCount(QStringLiteral("media/upload.do")), 0);

    // The notice carries the screen as its object and the same infoDic that pushScreen set as its
    // user info.
    EXPECT_EQ(notices.first().object, screen);
    EXPECT_EQ(notices.first().userInfo, screen->infoDic());
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("注册成功!"); }));
}

// The first entry of relurls in the upload reply is the value that the registration request sends
// as headImg.
TEST_F(PerfectInfoScreenTest, ThePickedAvatarIsUploadedAndItsAddressRegistered)
{
    server.setJsonReply(QStringLiteral("media/upload.do"),
        QJsonObject{ { "errorid", 0 }, { "message", "ok" }, { "relurls", QJsonArray{ "vevaravur/user/headimg/a1.png" } } });
    PerfectInfoViewController* screen = pushScreen();
    pickAvatar(screen);
    registerWithNickname(screen, QStringLiteral("小满"));
    ASSERT_TRUE(waitUntil([this] { return notices.size() == 1; }));
    const RecordedRequest upload = server.lastRequest(QStringLiteral("media/upload.do"));
    EXPECT_EQ(upload.params.value("suburl"), "vevaravur/user/headimg");
    ASSERT_EQ(upload.parts.size(), 1);
    EXPECT_EQ(upload.parts.first().name, "file");
    EXPECT_EQ(upload.parts.first().fileName, "image.png");
    // Decoding the file part as PNG and finding 40x40 shows that the picked image itself was
    // uploaded, under the part name "file".
    EXPECT_EQ(QImage::fromData(upload.parts.first().data, "PNG").size(), QSize(40, 40));
    EXPECT_EQ(server.lastRequest(QStringLiteral("UserRegistByMD5")).params.value("headImg"), "vevaravur/user/headimg/a1.png");
    // A successful upload shows no avatar-failure toast.
    EXPECT_FALSE(frame->toastTexts().contains("头像上传失败!"));
}

// One way the upload can end without a usable address; name labels the row.
struct UploadFailureRow
{
    const char* name;
    const char* reply; // empty: the connection drops
};

class UploadFailureTest : public PerfectInfoScreenTest, public testing::WithParamInterface<UploadFailureRow>
{
};

// Four endings: an error id, an accepted reply with no relurls, one with an empty relurls list,
// and a dropped connection. Each must still register, with an empty headImg.
const UploadFailureRow kUploadFailureRows[] = {
    { "refused", R"({"errorid":3,"message":"token","relurls":["x.png"]})" },
    { "accepted without an address", R"({"errorid":0,"message":"ok"})" },
    { "accepted with an empty list", R"({"errorid":0,"message":"ok","relurls":[]})" },
    { "connection dropped", "" },
};

TEST_P(UploadFailureTest, TheUserIsRegisteredWithoutAvatar)
{
    const UploadFailureRow& row = GetParam();
    ScriptedReply reply;
    // The test reads only the first character, so an empty string picks the dropped connection and
    // any other string becomes the reply body.
    if (*row.reply)
        reply.body = row.reply;
    else
        reply.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(QStringLiteral("media/upload.do"), reply);
    PerfectInfoViewController* screen = pushScreen();
    pickAvatar(screen);
    registerWithNickname(screen, QStringLiteral("小满"));
    ASSERT_TRUE(waitUntil([this] { return notices.size() == 1; }));
    // The failure toast appears next to the success notice: a failed upload does not stop the
    // registration.
    EXPECT_TRUE(waitUntil([this] { return frame->toastTexts().contains("头像上传失败!"); }));
    const RecordedRequest sent = server.lastRequest(QStringLiteral("UserRegistByMD5"));
    EXPECT_TRUE(sent.params.contains("headImg") && sent.params.value("headImg").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, UploadFailureTest, testing::ValuesIn(kUploadFailureRows), RowNamed());

TEST_F(PerfectInfoScreenTest, ARefusedOrFailedRegistrationSaysSoAndAnnouncesNothing)
{
    PerfectInfoViewController* screen = pushScreen();
    // A refusal with code 2 and a message from the server: the screen shows its own generic
    // failure toast, not the server's message.
    server.setEnvelope(QStringLiteral("UserRegistByMD5"), 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("该手机号已注册"));
    registerWithNickname(screen, QStringLiteral("小满"));
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("注册失败!"); }));
    EXPECT_FALSE(frame->toastTexts().contains("该手机号已注册"));

    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(QStringLiteral("UserRegistByMD5"), dropped);
    registerWithNickname(screen, QStringLiteral("小满"));
    // Two registration requests in all: the refused one and then the dropped one.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("UserRegistByMD5"), 2));
    // Waiting for the network to go idle makes sure the dropped request has been fully handled
    // before the test checks that no notice was posted and the screen is still on top.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(frame->stack(0)->topViewController(), screen);
}

TEST_F(PerfectInfoScreenTest, TheSheetOffersTheCameraOnlyWhereThereIsOne)
{
    PerfectInfoViewController* screen = pushScreen();
    // With a camera reported, the sheet lists three buttons in this order: camera, album, cancel.
    localCamera()->setCameraAvailable(true);
    ActionSheet* sheet = openSheet(screen);
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        titles << sheet->buttonTitleAtIndex(i);
    EXPECT_EQ(titles, (QStringList{ "拍照", "从相册选择", "取消" }));
    // Cancelling keeps the placeholder and picks nothing.
    sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
    EXPECT_TRUE(screen->headImg().isNull());
}
