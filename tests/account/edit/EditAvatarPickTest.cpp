// The profile editor's avatar when the user picks a photo while the stored avatar is still
// downloading: the picked photo stays, and the save uploads it.
#include "account/edit/EditViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// The upload endpoint that the save posts a newly picked avatar to.
const QString kUpload = QStringLiteral("media/upload.do");
// The full-size address the editor downloads. The session holds the same name with _preview, and
// the editor removes it to get this path.
const QString kStoredPath = QStringLiteral("img/stored-head.png");

// Encodes a 20 by 20 image of one colour as PNG, to serve as the stored avatar's body. Its size
// and colour differ from those of the picked 30 by 30 blue photo.
QByteArray png(const QColor& color)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

class EditAvatarPickTest : public ApiTestFixture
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
        // A scripted pick result would otherwise answer the next test's picker.
        PhotoPicker::clearScriptedResultForTesting();
        ApiTestFixture::TearDown();
    }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(EditAvatarPickTest, APhotoPickedWhileTheStoredAvatarLoadsStaysAndIsUploaded)
{
    logIn(QStringLiteral("S-9"), QStringLiteral("u9"));
    // The stored avatar arrives well after the pick.
    server.setReply(kStoredPath, ScriptedReply{ png(Qt::red), "image/png", 200, 1000 });
    server.setJsonReply(kUpload, QJsonObject{ { "errorid", 0 }, { "relurls", "/up/head.png" } });
    server.setEnvelope(QStringLiteral("UserUpdateInfo"), 0, QJsonObject(), QStringLiteral("成功"));
    // The session's address carries _preview; the editor strips it and asks for kStoredPath, which
    // the wait below confirms.
    LoginInfo::sharedInstance().setHeadImgUrl(server.baseUrl() + QStringLiteral("img/stored-head_preview.png"));

    auto* editor = new EditViewController;
    frame->stack(0)->pushViewController(editor, false);
    ASSERT_TRUE(waitUntil([&] { return editor->isViewLoaded() && frame->stack(0)->visibleViewController() == editor; }));
    // Waiting for the request ensures the pick happens while the download is underway, which is
    // the case under test.
    ASSERT_TRUE(server.waitForRequests(kStoredPath, 1));

    // A witness of the same address shares the download and hears of its end after the avatar.
    auto* witness = new ImageView(editor->view());
    bool witnessDone = false;
    witness->setImageWithURL(server.baseUrl() + kStoredPath, {}, [&](const QImage&, bool, const QString&) { witnessDone = true; });

    auto* strip = editor->view()->findChild<View*>(QStringLiteral("avatarStrip"));
    ASSERT_TRUE(strip);
    // The click lands 40 points from the strip's right edge, halfway down.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() - 40, strip->height() / 2));
    ASSERT_TRUE(waitUntil([] { return !DialogOverlay::shownDialogs().isEmpty(); }));
    DialogOverlay* sheet = DialogOverlay::shownDialogs().last();
    // Found by title because the sheet's buttons depend on whether a camera is available. If the
    // title is missing, library stays -1 and the next check fails.
    int library = -1;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        if (sheet->buttonTitleAtIndex(i) == QStringLiteral("从图库获取"))
            library = i;
    ASSERT_GE(library, 0);
    QImage picked(30, 30, QImage::Format_RGB32);
    picked.fill(Qt::blue);
    PhotoPicker::setScriptedResultForTesting(picked);
    // Confirms the race really happens: the stored avatar is still loading into the head view when
    // the photo is picked.
    ASSERT_TRUE(ImageLoader::isLoading(editor->headImgView(), QStringLiteral("image")));
    sheet->clickButtonAtIndex(library);
    ASSERT_TRUE(waitUntil([&] { return editor->notOriginalImg(); }));

    // Waits until the red image has arrived and the loader has finished with the head view, so the
    // blue photo has been exposed to any late overwrite before its pixel is checked.
    ASSERT_TRUE(waitUntil([&] { return witnessDone && !ImageLoader::isLoading(editor->headImgView(), QStringLiteral("image")); }));
    EXPECT_EQ(editor->headImgView()->image().toImage().pixelColor(15, 15), QColor(Qt::blue));

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpload, 1));
    const RecordedRequest upload = server.lastRequest(kUpload);
    ASSERT_EQ(upload.parts.size(), 1);
    // The uploaded part must decode to the picked 30 by 30 blue photo, not the 20 by 20 red
    // download.
    const QImage uploaded = QImage::fromData(upload.parts.first().data);
    EXPECT_EQ(uploaded.size(), QSize(30, 30));
    EXPECT_EQ(uploaded.pixelColor(15, 15), QColor(Qt::blue));
}
