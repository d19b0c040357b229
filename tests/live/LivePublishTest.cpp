// The anchor's publishing: the publish view behind a one-second flip, the picture sheet with and
// without a camera, the crop view's zoom, clamp and cut, and the upload and publication paths.
#include "LiveRoomScreen.h"

#include "core/comments/EditBoxView.h"
#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/cells/LiveSectionHeaderView.h"
#include "live/publish/LiveCropView.h"
#include "live/publish/LivePublisher.h"
#include "platform/services/LocalCameraService.h"
#include "platform/ui/WindowPoint.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/scroll/TableView.h"
#include "support/RowName.h"
#include "support/ScriptedCamera.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QTest>

namespace {

// kPublish names the request that carries the post, kUpload the one that carries its picture.
// Tests count each on the scripted server to tell which of the two paths ran.
const QString kPublish = QStringLiteral("AddLiveImageText");
const QString kUpload = QStringLiteral("media/upload.do");

// A picture filled with one colour, so a test can check the size of what the crop view shows or
// cuts, and can read one pixel back after the picture goes through the upload.
QImage photo(int width, int height, const QColor& color = Qt::blue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Builds on LiveRoomScreen's server, clock, frame and screen. The helpers reach the publisher,
// which only an anchor's room has, so they run in order: openAsAnchor, then openPublishView, then
// pick or choosePicture.
class LivePublishTest : public LiveRoomScreen
{
protected:
    void SetUp() override
    {
        LiveRoomScreen::SetUp();
        // Every test starts with an empty comment list and a publish reply with an empty body. A
        // test replaces the publish reply only when it needs a delay or a refusal.
        server.setReply(QStringLiteral("QueryLiveCommentList"), envelope(QJsonArray()));
        server.setReply(kPublish, envelope(QJsonValue()));
    }

    // The anchor's own live room, once its first posts are in and the spinner shown while they
    // load has gone: on a busy machine they may come after the publish view has opened, and the
    // spinner would then lie over the crop view and take the taps meant for it.
    void openAsAnchor()
    {
        // The isVest flag makes the user this room's anchor. Without it there is no publisher, as
        // the first test shows.
        open(room(1, QJsonObject{ { "isVest", 1 } }));
        ASSERT_TRUE(waitForAnswered(QStringLiteral("QueryLiveImageTextListRefresh"), 1));
        // The spinner gets at most 2000 ms of the test clock to go; if it stays, the test fails
        // here rather than later on a blocked tap.
        ASSERT_TRUE(clock.advanceUntil([this] { return !spinnerPresent(frame->window()); }, 2000));
    }
    LivePublisher* publisher() const { return screen->publisher(); }
    // The push button of the first section header found in the live tab. It is null when no header
    // exists, so callers assert on it before using it.
    Button* headerPushBtn() const
    {
        const QList<LiveSectionHeaderView*> headers = screen->liveTabView()->findChildren<LiveSectionHeaderView*>();
        return headers.isEmpty() ? nullptr : headers.first()->pushBtn();
    }
    // Lets a flip run to its end.
    void finishFlip()
    {
        // The flip lasts 1000 ms. After that, the publisher gets up to 200 ms more to report the
        // flip over, and the test fails if isFlipping stays true.
        clock.advance(1000);
        ASSERT_TRUE(clock.advanceUntil([this] { return !publisher()->isFlipping(); }, 200));
    }
    void openPublishView()
    {
        tapView(headerPushBtn());
        finishFlip();
        // isPush turns true only when the flip ends, so this check must come after finishFlip.
        ASSERT_TRUE(screen->isPush());
    }
    ActionSheet* openSheet()
    {
        tapView(publisher()->pictureBtn());
        // The newest listed sheet is the one the picture button opened. Requiring isShown as well
        // waits until it reports itself shown, not only listed.
        const auto shown = [] { return !ActionSheet::visibleSheets().isEmpty() && ActionSheet::visibleSheets().constLast()->isShown(); };
        // Returns null when no sheet shows within 2000 ms, so callers assert on the result.
        return clock.advanceUntil(shown, 2000) ? ActionSheet::visibleSheets().constLast() : nullptr;
    }
    // Picks `picture` from the library and waits for the crop view.
    LiveCropView* pick(const QImage& picture)
    {
        // The picker returns this picture instead of asking the user. It must be set before the
        // sheet's library button opens the picker.
        PhotoPicker::setScriptedResultForTesting(picture);
        ActionSheet* sheet = openSheet();
        if (!sheet)
            return nullptr;
        // The library button follows the camera button when a camera is available. With a camera
        // the order is camera, library, cancel, so the library is one past the first other button;
        // without one, it is the first.
        sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex() + (localCamera()->isCameraAvailable() ? 1 : 0));
        return waitUntil([this] { return publisher()->cropView() != nullptr; }) ? publisher()->cropView() : nullptr;
    }
    // Two taps through the window, as a finger gives them: each fails the test when something
    // else lies over the crop view.
    void doubleTapCrop(LiveCropView* crop)
    {
        // The sheet and the picker have gone by the time the finger comes.
        clock.advance(600);
        // The double tap is what makes the crop view cut the picture and close, as the cut tests
        // check.
        tapThroughWindow(crop);
        tapThroughWindow(crop);
    }
    // Picks and cuts at rest, leaving a picture to publish.
    void choosePicture(const QImage& picture)
    {
        // QPointer turns null when the crop view is destroyed after the cut, and the wait below
        // watches for exactly that.
        QPointer<LiveCropView> crop = pick(picture);
        ASSERT_TRUE(crop);
        doubleTapCrop(crop);
        ASSERT_TRUE(waitUntil([&] { return !crop; }));
    }
    // Runs one whole gesture: began at scale 1, changed and ended at `scale`. The crop view then
    // settles the scale, which tests see only after advancing the clock.
    static void pinch(LiveCropView* crop, qreal scale)
    {
        PinchGestureRecognizer* pinch = crop->pinchRecognizer();
        pinch->pinch(GestureRecognizer::State::Began, 1);
        pinch->pinch(GestureRecognizer::State::Changed, scale);
        pinch->pinch(GestureRecognizer::State::Ended, scale);
    }
    // Gives the translation straight to the crop view's handler, with no touch events, so one call
    // moves the picture by `by` points.
    static void pan(LiveCropView* crop, const QPointF& by)
    {
        crop->panRecognizer()->setTranslation(by);
        crop->handlePanGestures(crop->panRecognizer());
    }
};

} // namespace

TEST_F(LivePublishTest, ARoomTheUserDoesNotAnchorHasNoPublishing)
{
    // A room opened without isVest: the user is not its anchor.
    open(room(1));
    EXPECT_EQ(publisher(), nullptr);
    EXPECT_EQ(screen->view()->findChild<View*>(QStringLiteral("pushView")), nullptr);
    ASSERT_TRUE(headerPushBtn());
    // The header button is built, but it stays hidden, and barrageBtnClick neither turns isPush on
    // nor hides the live view.
    EXPECT_TRUE(headerPushBtn()->isHidden());
    screen->barrageBtnClick();
    EXPECT_FALSE(screen->isPush());
    EXPECT_FALSE(screen->liveView()->isHidden());
}

TEST_F(LivePublishTest, TheFlipTurnsIsPushOnlyAtItsEndAndASecondTapDuringItDoesNothing)
{
    openAsAnchor();
    ASSERT_TRUE(headerPushBtn());
    EXPECT_FALSE(headerPushBtn()->isHidden());
    View* push = publisher()->pushView();
    EXPECT_TRUE(push->isHidden());
    // The push view has the live view's exact frame, so the flip swaps one for the other in place.
    EXPECT_EQ(push->frame(), screen->liveView()->frame());

    // Where the button shows: the second tap of a double tap lands there again, on the flip.
    const WindowPoint button = WindowPoint::of(headerPushBtn(), headerPushBtn()->rect().center());
    tapView(headerPushBtn());
    // The push view shows and the live view hides at once, but isPush stays false for the whole
    // flip.
    EXPECT_FALSE(push->isHidden());
    EXPECT_TRUE(screen->liveView()->isHidden());
    EXPECT_TRUE(publisher()->isFlipping());
    // The second tap of a double tap, and a call, while the flip runs.
    QTest::mouseClick(button.window->windowHandle(), Qt::LeftButton, Qt::NoModifier, button.point);
    screen->barrageBtnClick();
    // At 990 ms, just short of the one-second flip, isPush is still false. This shows isPush
    // changes only at the flip's end.
    clock.advance(990);
    EXPECT_FALSE(screen->isPush());
    finishFlip();
    EXPECT_TRUE(screen->isPush());
    EXPECT_FALSE(push->isHidden());

    // Cancel flips back. The live view shows at once, while isPush stays true until this flip has
    // ended too.
    tapView(publisher()->cancelBtn());
    EXPECT_FALSE(screen->liveView()->isHidden());
    EXPECT_TRUE(screen->isPush());
    finishFlip();
    EXPECT_FALSE(screen->isPush());
    EXPECT_TRUE(push->isHidden());
}

struct SheetCase
{
    // Names the parameter row through RowNamed.
    const char* name;
    // Whether the scripted camera reports one.
    bool camera;
    // The sheet's button titles, expected in order.
    QStringList titles;
};

class LivePublishSheetTest : public LivePublishTest, public ::testing::WithParamInterface<SheetCase>
{
};

TEST_P(LivePublishSheetTest, TheSheetOffersTheCameraOnlyWhereThereIsOneAndTheFirstChoiceOpensTheCropView)
{
    // Camera availability and the picker's result are set before the room opens, so the sheet is
    // built with them.
    localCamera()->setCameraAvailable(GetParam().camera);
    PhotoPicker::setScriptedResultForTesting(photo(800, 600));
    openAsAnchor();
    openPublishView();
    ActionSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QStringList titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        titles << sheet->buttonTitleAtIndex(i);
    EXPECT_EQ(titles, GetParam().titles);

    // The first other button is the camera's when there is one, and the library's otherwise. So
    // the crop view shows either the camera's pattern or the 800 × 600 picture.
    sheet->clickButtonAtIndex(sheet->firstOtherButtonIndex());
    ASSERT_TRUE(waitUntil([this] { return publisher()->cropView() != nullptr; }));
    const QImage shown = publisher()->cropView()->picture();
    if (GetParam().camera) {
        // The camera's pattern, straightened: wider than high, as it is seen.
        EXPECT_EQ(shown.size(), QSize(LocalCameraService::kPatternWidth, LocalCameraService::kPatternHeight));
    } else {
        EXPECT_EQ(shown.size(), QSize(800, 600));
    }
}

// With a camera there are three titles, the camera's first; without one there are two.
INSTANTIATE_TEST_SUITE_P(Devices, LivePublishSheetTest,
    ::testing::Values(
        SheetCase{ "with a camera", true, { "拍照", "从相册选择", "取消" } }, SheetCase{ "without a camera", false, { "从相册选择", "取消" } }),
    RowNamed());

struct CutCase
{
    const char* name;
    // How far the picture is dragged up before the cut.
    double up;
    // The cut's top and height in picture pixels; a height of 0 means nothing is cut.
    int top;
    // Together with top, this is compared to the cut. Only height is checked, within 2 pixels of
    // rounding.
    int height;
};

class LivePublishCutTest : public LivePublishTest, public ::testing::WithParamInterface<CutCase>
{
};

// A 3000 × 2000 photo on a 375 × 667 screen is shown 375 × 250 from y 208.5 (8 picture pixels a
// point); the frame is 375 × 191.6 from y 237.7.
TEST_P(LivePublishCutTest, TheCutIsWhatTheFrameCoversOfThePicture)
{
    openAsAnchor();
    openPublishView();
    QPointer<LiveCropView> crop = pick(photo(3000, 2000));
    ASSERT_TRUE(crop);
    // 375 points is the screen's full width, so the cut below always keeps all 3000 picture pixels
    // across.
    EXPECT_NEAR(crop->cropFrameView()->frameWidth(), 375, 0.01);
    EXPECT_NEAR(crop->cropFrameView()->frameHeight(), 191.6, 0.05);

    pan(crop, QPointF(0, -GetParam().up));
    // The clock runs 600 ms so the drag settles before the taps. A vertical drag is not undone, as
    // the pinch test shows, so the frame cuts the moved picture.
    clock.advance(600);
    doubleTapCrop(crop);
    if (GetParam().height == 0) {
        // Nothing under the frame: nothing cut, and the crop view stays for another try.
        EXPECT_TRUE(crop);
        EXPECT_TRUE(publisher()->selectedImage().isNull());
        EXPECT_TRUE(publisher()->selectedImgView()->isHidden());
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return !crop; }));
    const QImage cut = publisher()->selectedImage();
    EXPECT_EQ(cut.width(), 3000);
    EXPECT_NEAR(cut.height(), GetParam().height, 2);
    EXPECT_FALSE(publisher()->selectedImgView()->isHidden());
    EXPECT_FALSE(publisher()->deleteBtn()->isHidden());
}

// At 8 pixels a point, "wholly inside" gives a top of (237.7 − 208.5) × 8 ≈ 234 and a height of
// 191.6 × 8 ≈ 1533. Dragged up 100, the picture spans 108.5 to 358.5, giving a top of 129.2 × 8 ≈
// 1034 and a height of (358.5 − 237.7) × 8 ≈ 966. Dragged up 500, it ends at −41.5, above the
// frame.
INSTANTIATE_TEST_SUITE_P(Frames, LivePublishCutTest,
    ::testing::Values(CutCase{ "wholly inside", 0, 234, 1533 }, CutCase{ "partly outside", 100, 1034, 966 }, CutCase{ "wholly outside", 500, 0, 0 }),
    RowNamed());

TEST_F(LivePublishTest, APinchSettlesBetweenOneAndThreeAndOnlyTheSidesSpringBack)
{
    openAsAnchor();
    openPublishView();
    LiveCropView* crop = pick(photo(3000, 2000));
    ASSERT_TRUE(crop);
    ImageView* picture = crop->toCropImgView();

    // A pinch to 0.5 settles back to scale 1, at the screen's width.
    pinch(crop, 0.5);
    clock.advance(600);
    EXPECT_EQ(crop->lastScale(), 1);
    EXPECT_NEAR(picture->frameWidth(), 375, 0.5);

    // A pinch to 4 stops at 3, three screen widths wide.
    pinch(crop, 4);
    clock.advance(600);
    EXPECT_EQ(crop->lastScale(), 3);
    EXPECT_NEAR(picture->frameWidth(), 3 * 375, 0.5);

    // Dragged right and down: the left edge springs back to the screen's, the height stays.
    const double centreY = picture->center().y();
    // A 500-point drag right leaves a gap at the left, so the left edge returns to 0. The 60-point
    // drop is kept.
    pan(crop, QPointF(500, 60));
    clock.advance(600);
    EXPECT_NEAR(picture->left(), 0, 0.5);
    EXPECT_NEAR(picture->center().y(), centreY + 60, 0.5);
    // Dragged far left: the right edge springs back to the screen's.
    pan(crop, QPointF(-1500, 0));
    clock.advance(600);
    EXPECT_NEAR(picture->right(), 375, 0.5);
    EXPECT_NEAR(picture->center().y(), centreY + 60, 0.5);
}

TEST_F(LivePublishTest, TextOnlySendsAnEmptyAddressWithoutUpload)
{
    openAsAnchor();
    openPublishView();
    publisher()->pushTextView()->setText(QStringLiteral("开场啦"));
    ScriptedReply slow = envelope(QJsonValue());
    // The 300 ms delay keeps the reply pending long enough to see the HUD while the post is on its
    // way.
    slow.delayMs = 300;
    server.setReply(kPublish, slow);
    tapView(publisher()->sendBtn());
    EXPECT_TRUE(hudShows());
    ASSERT_TRUE(waitForAnswered(kPublish, 1));
    const RecordedRequest sent = server.lastRequest(kPublish);
    EXPECT_EQ(sent.params.value("title"), QStringLiteral("开场啦"));
    EXPECT_EQ(sent.params.value("imgUrl"), QString());
    // The liveInfoId comes from the room fixture, not from anything typed in the publish view.
    EXPECT_EQ(sent.params.value("liveInfoId"), QStringLiteral("9"));
    EXPECT_EQ(server.requestCount(kUpload), 0);
}

TEST_F(LivePublishTest, NeitherTextNorPicturePublishesAnEmptyPost)
{
    openAsAnchor();
    openPublishView();
    // Sending goes ahead even with no text and no picture: one publish request with an empty title
    // and address, and no upload.
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(waitForAnswered(kPublish, 1));
    EXPECT_EQ(server.lastRequest(kPublish).params.value("title"), QString());
    EXPECT_EQ(server.lastRequest(kPublish).params.value("imgUrl"), QString());
    EXPECT_EQ(server.requestCount(kUpload), 0);
}

struct UploadCase
{
    const char* name;
    // The raw JSON the upload answers with.
    QJsonObject reply;
    // The toast the reply must raise: its message, or LivePublisher's own failure text.
    QString toast;
};

class LivePublishUploadTest : public LivePublishTest, public ::testing::WithParamInterface<UploadCase>
{
};

// An upload that does not say it stored the picture, or gives no address for it, publishes
// nothing: the post never goes out without its picture.
TEST_P(LivePublishUploadTest, AnUploadWithoutAStoredPicturePublishesNothingAndKeepsTextAndPicture)
{
    openAsAnchor();
    openPublishView();
    choosePicture(photo(600, 400));
    publisher()->pushTextView()->setText(QStringLiteral("看这里"));
    server.setJsonReply(kUpload, GetParam().reply);
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(waitForAnswered(kUpload, 1));
    EXPECT_TRUE(toasts().contains(GetParam().toast)) << toasts().join(QLatin1Char('|')).toStdString();
    // The HUD must be gone once the failure settles.
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_EQ(server.requestCount(kPublish), 0);
    EXPECT_EQ(publisher()->pushTextView()->text(), QStringLiteral("看这里"));
    EXPECT_FALSE(publisher()->selectedImage().isNull());
    // The publish view stays, with its text and picture, ready for another send.
    EXPECT_TRUE(screen->isPush());
}

// Each row lacks something the success test's reply has: an errorid of 0, or a non-empty address.
// Only the refusal gives its own message.
INSTANTIATE_TEST_SUITE_P(Replies, LivePublishUploadTest,
    ::testing::Values(UploadCase{ "refused", QJsonObject{ { "errorid", 3 }, { "message", "图片太大" } }, QStringLiteral("图片太大") },
        UploadCase{ "without errorid", QJsonObject{ { "relurls", "http://media.example/p.png" } }, LivePublisher::uploadFailedText() },
        UploadCase{ "errorid null", QJsonObject{ { "errorid", QJsonValue::Null }, { "relurls", "http://media.example/p.png" } },
            LivePublisher::uploadFailedText() },
        UploadCase{ "without relurls", QJsonObject{ { "errorid", 0 }, { "message", "ok" } }, LivePublisher::uploadFailedText() },
        UploadCase{ "empty relurls", QJsonObject{ { "errorid", 0 }, { "relurls", "" } }, LivePublisher::uploadFailedText() },
        UploadCase{ "an empty list of relurls", QJsonObject{ { "errorid", 0 }, { "relurls", QJsonArray() } }, LivePublisher::uploadFailedText() }),
    RowNamed());

TEST_F(LivePublishTest, APublicationTheServerRefusesKeepsThePublishView)
{
    openAsAnchor();
    openPublishView();
    publisher()->pushTextView()->setText(QStringLiteral("不是主播"));
    // The publish reply carries a code of 2 and a message. The refusal is toasted; the text, the
    // push state and the absence of a flip are all kept.
    server.setReply(kPublish, envelope(QJsonValue(), 2, QStringLiteral("只有主播可以发布")));
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(waitForAnswered(kPublish, 1));
    EXPECT_TRUE(toasts().contains(QStringLiteral("只有主播可以发布")));
    EXPECT_FALSE(hudShowsOnceSettled());
    EXPECT_EQ(publisher()->pushTextView()->text(), QStringLiteral("不是主播"));
    EXPECT_TRUE(screen->isPush());
    EXPECT_FALSE(publisher()->isFlipping());
}

TEST_F(LivePublishTest, ASuccessUploadsThePngPublishesItsAddressClearsAndFlipsBack)
{
    openAsAnchor();
    openPublishView();
    choosePicture(photo(600, 400, Qt::red));
    publisher()->pushTextView()->setText(QStringLiteral("合影"));
    server.setJsonReply(kUpload, QJsonObject{ { "errorid", 0 }, { "relurls", "http://media.example/live/p1.png" } });
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(waitForAnswered(kPublish, 1));
    const RecordedRequest upload = server.lastRequest(kUpload);
    // The upload names its storage path in the suburl parameter.
    EXPECT_EQ(upload.params.value("suburl"), QStringLiteral("vevaravur/livepic_img"));
    ASSERT_EQ(upload.parts.size(), 1);
    EXPECT_EQ(upload.parts.first().fileName, QStringLiteral("image.png"));
    // The one part decodes as PNG. Its pixel at (5, 5) is the picked red, so the picture that went
    // out is the cut of the one picked.
    const QImage uploaded = QImage::fromData(upload.parts.first().data, "PNG");
    EXPECT_EQ(uploaded.pixelColor(5, 5), QColor(Qt::red));
    const RecordedRequest sent = server.lastRequest(kPublish);
    EXPECT_EQ(sent.params.value("imgUrl"), QStringLiteral("http://media.example/live/p1.png"));
    EXPECT_EQ(sent.params.value("title"), QStringLiteral("合影"));

    // After publication the view is cleared: toast, empty text, no picture, hidden image and
    // delete button.
    EXPECT_TRUE(toasts().contains(LivePublisher::publishedText()));
    EXPECT_TRUE(publisher()->pushTextView()->text().isEmpty());
    EXPECT_TRUE(publisher()->selectedImage().isNull());
    EXPECT_TRUE(publisher()->selectedImgView()->isHidden());
    EXPECT_TRUE(publisher()->deleteBtn()->isHidden());
    // The flip back starts by itself after success; finishFlip only lets it run out.
    finishFlip();
    EXPECT_FALSE(screen->isPush());
    EXPECT_FALSE(screen->liveView()->isHidden());
    EXPECT_FALSE(hudShows());
}

// The user turned back to the content while the post was on its way: the success shows, and the
// view stays on the content.
TEST_F(LivePublishTest, APublicationThatSucceedsAfterCancelToastsWithoutTurningTheViewAgain)
{
    openAsAnchor();
    openPublishView();
    publisher()->pushTextView()->setText(QStringLiteral("开场啦"));
    ScriptedReply slow = envelope(QJsonValue());
    slow.delayMs = 300;
    server.setReply(kPublish, slow);
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(server.waitForRequests(kPublish, 1));
    // Cancel comes after the post is sent but before its 300 ms reply.
    tapView(publisher()->cancelBtn());
    finishFlip();
    ASSERT_FALSE(screen->isPush());
    // The late success still toasts and clears the text, but starts no flip.
    ASSERT_TRUE(waitUntil([&] { return toasts().contains(LivePublisher::publishedText()); }));
    EXPECT_TRUE(publisher()->pushTextView()->text().isEmpty());
    EXPECT_FALSE(publisher()->isFlipping());
    // A further second passes with no new flip, and the content stays shown.
    clock.advance(1000);
    EXPECT_FALSE(screen->isPush());
    EXPECT_FALSE(screen->liveView()->isHidden());
    EXPECT_TRUE(publisher()->pushView()->isHidden());
}

TEST_F(LivePublishTest, CancelKeepsTextAndPictureForTheNextTime)
{
    openAsAnchor();
    openPublishView();
    choosePicture(photo(600, 400));
    publisher()->pushTextView()->setText(QStringLiteral("草稿"));
    tapView(publisher()->cancelBtn());
    finishFlip();
    EXPECT_FALSE(screen->isPush());
    openPublishView();
    EXPECT_EQ(publisher()->pushTextView()->text(), QStringLiteral("草稿"));
    EXPECT_FALSE(publisher()->selectedImage().isNull());
    EXPECT_FALSE(publisher()->selectedImgView()->isHidden());
    // The picture can still go.
    tapView(publisher()->deleteBtn());
    EXPECT_TRUE(publisher()->selectedImgView()->isHidden());
    EXPECT_TRUE(publisher()->deleteBtn()->isHidden());
}

TEST_F(LivePublishTest, ARoomLeftWhileItsUploadRunsTakesItsSpinnerAlong)
{
    openAsAnchor();
    openPublishView();
    choosePicture(photo(600, 400));
    ScriptedReply slow;
    // Upload replies are plain JSON with errorid and relurls, not the envelope the other requests
    // use. The 400 ms delay lets the room be left first.
    slow.body = QByteArrayLiteral("{\"errorid\":0,\"relurls\":\"http://media.example/p.png\"}");
    slow.delayMs = 400;
    server.setReply(kUpload, slow);
    tapView(publisher()->sendBtn());
    ASSERT_TRUE(server.waitForRequests(kUpload, 1));
    EXPECT_TRUE(hudShows());
    // Popping the room without animation while the upload is pending must take the HUD down.
    frame->stack(0)->popViewControllerAnimated(false);
    EXPECT_FALSE(hudShowsOnceSettled());
    ASSERT_TRUE(waitForIdleNetwork());
    // Once the late upload reply has come, no publication goes out for the room that is gone.
    EXPECT_EQ(server.requestCount(kPublish), 0);
    EXPECT_FALSE(hudShowsOnceSettled());
}

TEST_F(LivePublishTest, ThePublishViewRidesOnTheKeyboardWithItsPictureRowBehindIt)
{
    openAsAnchor();
    openPublishView();
    View* push = publisher()->pushView();
    const double rest = push->top();
    ASSERT_TRUE(publisher()->pushTextView()->becomeFirstResponder());
    clock.advance(400);
    Keyboard* keyboard = Keyboard::existingForWindow(push->window());
    ASSERT_TRUE(keyboard);
    const double keyboardTop = keyboard->endFrame().top();
    EXPECT_LT(keyboardTop, screen->view()->frameHeight());
    // The push view's bottom sits kPictureRowHeight below the keyboard's top. The text stays above
    // the keyboard, and the picture row lies behind it.
    EXPECT_NEAR(push->top(), keyboardTop - push->frameHeight() + LivePublisher::kPictureRowHeight, 0.5);

    publisher()->pushTextView()->resignFirstResponder();
    clock.advance(400);
    EXPECT_NEAR(push->top(), rest, 0.5);
    // When the keyboard goes, the push view returns to its rest position, the live view's top.
    EXPECT_EQ(rest, screen->liveView()->top());
}

TEST_F(LivePublishTest, WhileThePublishViewShowsTheMaskEndsItsTextAndTheCommentBoxStaysDown)
{
    openAsAnchor();
    openPublishView();
    EditBoxView* box = screen->inputView();
    ASSERT_TRUE(box);
    const double boxTop = box->top();
    TextView* text = publisher()->pushTextView();
    ASSERT_TRUE(text->becomeFirstResponder());
    clock.advance(400);
    // While the push text is editing, the mask shows and the comment box does not move.
    EXPECT_FALSE(screen->maskBtn()->isHidden());
    EXPECT_EQ(box->top(), boxTop);

    // The tap goes through the window, 100 points from the mask's top, so anything covering that
    // spot would take it instead of the mask.
    tapThroughWindow(screen->maskBtn(), QPoint(screen->maskBtn()->width() / 2, 100));
    clock.advance(400);
    // Tapping the mask ends the editing and hides the mask again, and the comment box still has
    // not moved.
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_TRUE(screen->maskBtn()->isHidden());
    EXPECT_EQ(box->top(), boxTop);
}
