// Fans' tips: the tip form's checks, its picture-source sheet and the round trip to the place
// picker by taps, the picture upload before the post, the place picker on the map service's
// stand-in, and the tips list with its two kinds of row and its banner.
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/ScopedScreenFactory.h"
#include "support/ScriptedCamera.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/tips/AddressListVC.h"
#include "trails/tips/BrokeCell.h"
#include "trails/tips/BrokeListViewController.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"
#include "trails/tips/FindAddressListCell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

// The same request names as the round-trip tests: the tip, the picture upload and the tips list.
const QString kPost = QStringLiteral("AddStarTrail");
const QString kUpload = QStringLiteral("media/upload.do");
const QString kList = QStringLiteral("QueryUserAddStarTrailList");

// A compact JSON body as a scripted reply, built in one expression.
ScriptedReply json(const QJsonObject& object)
{
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// Each test gets a fresh frame and logged-in session, quick scroll animations and a map service
// with no scripted errors.
class TipsTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        ScrollView::setDefaultAnimationTimeScale(0.05);
        MapFixtures::shared().reset();
        frame = std::make_unique<AppFrame>();
        logIn();
        // Only the post has a default success; upload tests script their own replies.
        server.setReply(kPost, json({ { "errorcode", 0 }, { "message", "爆料成功" } }));
    }

    void TearDown() override
    {
        frame.reset();
        PhotoPicker::clearScriptedResultForTesting();
        // The camera's availability and scripted shot are shared, so they are reset or the next
        // test would see this one's camera.
        localCamera()->reset();
        MapFixtures::shared().reset();
        ScrollView::setDefaultAnimationTimeScale(1.0);
        ApiTestFixture::TearDown();
    }

    BrokeNewsStarTraceVC* openForm()
    {
        auto* form = new BrokeNewsStarTraceVC;
        frame->stack(0)->pushViewController(form, false);
        // Calling view() loads the form's views at once; unlike the round-trip fixture's helper,
        // this one does not wait for the push to finish.
        form->view();
        return form;
    }

    static QImage filled(int width, int height, const QColor& color)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        return picture;
    }

    // The sheet must not be null; callers assert on it first.
    static QStringList titlesOf(const DialogOverlay* sheet)
    {
        QStringList titles;
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            titles << sheet->buttonTitleAtIndex(i);
        return titles;
    }

    // Taps the picture button through the window; the sheet it shows, or null.
    static DialogOverlay* openPictureSheet(BrokeNewsStarTraceVC* form)
    {
        tapThroughWindow(form->pictureInputBtn());
        // The dialog shown last is treated as the sheet on top.
        const auto shownSheet = [] { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); };
        // Null when no sheet shows within the wait, so each caller asserts on the result.
        return waitUntil([&] { return shownSheet() && shownSheet()->isShown(); }) ? shownSheet() : nullptr;
    }

    // Taps the sheet's button titled `choice` and waits until the sheet has slid away and the
    // picker it opened, if any, has answered and gone.
    static void chooseOnSheet(BrokeNewsStarTraceVC* form, DialogOverlay* sheet, const QString& choice)
    {
        // Looked up by title, so the tap follows the sheet's order; on a miss the failure prints
        // the titles there are.
        const int index = int(titlesOf(sheet).indexOf(choice));
        ASSERT_GE(index, 0) << titlesOf(sheet).join(QLatin1Char(' ')).toStdString();
        tapThroughWindow(sheet->buttonAtIndex(index));
        QWidget* window = form->view()->window();
        // Both must hold: no overlay left in the window and no photo picker left under the form,
        // so a picker opened by the choice has answered and gone before the caller checks the
        // form.
        ASSERT_TRUE(waitUntil([&] { return window->findChildren<DialogOverlay*>().isEmpty() && form->findChildren<PhotoPicker*>().isEmpty(); }));
    }

    // Picks `picture` from the photo library through the form's sheet, by taps.
    static void pickFromLibrary(BrokeNewsStarTraceVC* form, const QImage& picture)
    {
        // Set before the sheet opens, so whichever picker the library choice opens answers with
        // this picture.
        PhotoPicker::setScriptedResultForTesting(picture);
        DialogOverlay* sheet = openPictureSheet(form);
        ASSERT_TRUE(sheet);
        chooseOnSheet(form, sheet, QStringLiteral("从图库添加"));
        // The form holds the picture once chooseOnSheet returns, with no further wait.
        ASSERT_TRUE(form->hasPicture());
    }

    void storeBeijing()
    {
        UserDefaults::standard().setString(QStringLiteral("39.908700"), QStringLiteral("LATITUDE_KEY"));
        UserDefaults::standard().setString(QStringLiteral("116.397500"), QStringLiteral("LONGITUDE_KEY"));
    }

    std::unique_ptr<AppFrame> frame;
};

// ---- The form -----------------------------------------------------------------------------------

class EmptyTipTest : public TipsTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EmptyTipTest, AskForSomeTextAndSendNothing)
{
    BrokeNewsStarTraceVC* form = openForm();
    typeInto(form->textView()->plainTextEdit(), QString::fromUtf8(GetParam()));
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    // The toast is checked right after the click with no wait, so the form refuses within the
    // click.
    EXPECT_TRUE(frame->toastTexts().contains(BrokeNewsStarTraceVC::emptyText()));
    EXPECT_FALSE(form->isSubmitting());
    ASSERT_TRUE(waitForIdleNetwork());
    // The network is left to go idle first, so a post sent late would still be counted.
    EXPECT_EQ(server.requestCount(kPost), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, EmptyTipTest, ::testing::Values("", "请输入星踪内容"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.index == 0 ? "Empty" : "ThePlaceholderWording"); });

TEST_F(TipsTest, ATipWithoutPictureOrPlaceIsPostedWithoutSessionAndTheFormGoes)
{
    BrokeNewsStarTraceVC* form = openForm();
    // The QPointer becomes null if the form is deleted, so the later wait sees the form leave
    // whether it is popped or destroyed.
    QPointer<BrokeNewsStarTraceVC> alive(form);
    typeInto(form->textView()->plainTextEdit(), QStringLiteral("在机场看到了"));
    // Typing hides the placeholder label; the text view itself holds only what was typed.
    EXPECT_TRUE(form->placeholder()->isHidden());
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    // The form enters its submitting state within the click, before any reply.
    EXPECT_TRUE(form->isSubmitting());
    ASSERT_TRUE(server.waitForRequests(kPost, 1));
    const RecordedRequest post = server.lastRequest(kPost);
    EXPECT_EQ(post.method, QByteArray("POST"));
    // Exact equality over the whole map: these eight fields, empty but content, and no other key,
    // so no session parameter goes with the tip.
    const QMap<QString, QString> expected{ { "content", "在机场看到了" }, { "address", "" }, { "longitude", "" }, { "latitude", "" },
        { "province", "" }, { "town", "" }, { "imgUrl", "" }, { "holdTime", "" } };
    EXPECT_EQ(post.params, expected);
    EXPECT_EQ(server.requestCount(kUpload), 0);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("爆料成功")); }));
    // One second later the form goes.
    ASSERT_TRUE(waitUntil([&] { return alive.isNull() || frame->stack(0)->topViewController() != form; }));
}

// One upload case: the upload's reply, whether a post follows, the imgUrl that post should carry,
// and the toast expected when no post follows.
struct UploadCase
{
    const char* name;
    QJsonObject upload;
    bool posted;
    QString imgUrl;
    QString toast;
};

class TipUploadTest : public TipsTest, public ::testing::WithParamInterface<UploadCase>
{
};

TEST_P(TipUploadTest, ThePictureGoesFirstAndTheTipOnlyWithItsAddress)
{
    const UploadCase& row = GetParam();
    server.setReply(kUpload, json(row.upload));
    BrokeNewsStarTraceVC* form = openForm();
    typeInto(form->textView()->plainTextEdit(), QStringLiteral("演唱会"));
    pickFromLibrary(form, filled(40, 30, Qt::darkCyan));
    ASSERT_TRUE(form->hasPicture());
    EXPECT_FALSE(form->subtractPicBtn()->isHidden());
    EXPECT_TRUE(form->pictureInputBtn()->currentTitle().isEmpty());

    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpload, 1));
    const RecordedRequest upload = server.lastRequest(kUpload);
    // The upload is a single multipart field named file whose bytes decode to an image of the
    // picked picture's 40 × 30 size.
    ASSERT_EQ(upload.parts.size(), 1);
    EXPECT_EQ(upload.parts.first().name, QStringLiteral("file"));
    EXPECT_EQ(QImage::fromData(upload.parts.first().data).size(), QSize(40, 30));
    if (row.posted) {
        ASSERT_TRUE(server.waitForRequests(kPost, 1));
        // The post carries the upload's relurls unchanged as its imgUrl.
        EXPECT_EQ(server.lastRequest(kPost).params.value(QStringLiteral("imgUrl")), row.imgUrl);
        return;
    }
    // A refusal shows the server's message; an accepted upload without a usable url shows the
    // form's own upload-failed text.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    EXPECT_FALSE(form->isSubmitting());
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kPost), 0);
    // The form keeps the text and the picture for another try.
    EXPECT_EQ(form->textView()->text(), QStringLiteral("演唱会"));
    EXPECT_TRUE(form->hasPicture());
}

INSTANTIATE_TEST_SUITE_P(Replies, TipUploadTest,
    ::testing::Values(UploadCase{ "accepted", { { "errorid", 0 }, { "relurls", "/up/a.png" } }, true, "/up/a.png", {} },
        UploadCase{ "accepted without errorid", { { "relurls", "/up/b.png" } }, true, "/up/b.png", {} },
        UploadCase{ "refused", { { "errorid", 3 }, { "message", "文件太大" }, { "relurls", "/up/c.png" } }, false, {}, "文件太大" },
        UploadCase{ "accepted without relurls", { { "errorid", 0 }, { "message", "ok" } }, false, {}, BrokeNewsStarTraceVC::uploadFailedText() },
        UploadCase{ "empty relurls", { { "errorid", 0 }, { "relurls", "" } }, false, {}, BrokeNewsStarTraceVC::uploadFailedText() }),
    RowNamed());

// A second tap on 提交 while the server holds the first step, or while the form closes after its
// success, posts nothing: one upload, one tip, one notice. The server refuses any later request,
// as it would a tip posted twice.
class TipSendsOnceTest : public TipsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TipSendsOnceTest, ASecondTapPostsNothing)
{
    const bool withPicture = GetParam();
    // Carries both errorcode and errorid so the same body answers either first step; the 400 ms
    // delay keeps that step in flight during the second tap.
    ScriptedReply held = json({ { "errorcode", 0 }, { "errorid", 0 }, { "message", "爆料成功" }, { "relurls", "/up/a.png" } });
    held.delayMs = 400;
    const ScriptedReply refused = json({ { "errorcode", 2 }, { "errorid", 2 }, { "message", "重复提交" } });
    // The queued reply answers only the first request; setReply then refuses each later one, so
    // any second send would raise a count or show 重复提交.
    server.enqueueReply(withPicture ? kUpload : kPost, held);
    server.setReply(withPicture ? kUpload : kPost, refused);
    if (withPicture) {
        // With a picture the post is the second step: one success queued, then refusals.
        server.enqueueReply(kPost, json({ { "errorcode", 0 }, { "message", "爆料成功" } }));
        server.setReply(kPost, refused);
    }
    BrokeNewsStarTraceVC* form = openForm();
    QPointer<BrokeNewsStarTraceVC> alive(form);
    typeInto(form->textView()->plainTextEdit(), QStringLiteral("在机场看到了"));
    if (withPicture)
        pickFromLibrary(form, filled(40, 30, Qt::darkCyan));

    // The taps go to the button itself: the mask over the window is not what stops the second.
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    // The second tap comes while the first step is still held by the server.
    ASSERT_TRUE(server.waitForRequests(withPicture ? kUpload : kPost, 1));
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("爆料成功")); }));
    // The third tap comes after the success toast but while the form still exists, during its
    // close delay.
    ASSERT_FALSE(alive.isNull());
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(server.requestCount(kPost), 1);
    // Exactly one request per step, and a single success toast, shows that both extra taps sent
    // nothing.
    EXPECT_EQ(server.requestCount(kUpload), withPicture ? 1 : 0);
    EXPECT_EQ(frame->toastTexts().count(QStringLiteral("爆料成功")), 1);
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("重复提交")));
}

INSTANTIATE_TEST_SUITE_P(Tips, TipSendsOnceTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "WithAPicture" : "WithoutAPicture"); });

TEST_F(TipsTest, ARemovedPictureFliesOffAndTheButtonAsksForOneAgain)
{
    BrokeNewsStarTraceVC* form = openForm();
    pickFromLibrary(form, filled(40, 30, Qt::darkRed));
    ASSERT_TRUE(form->hasPicture());

    // Removal happens within the click: the picture is gone, the remove button hidden and the
    // prompt title back on the picture button.
    QTest::mouseClick(form->subtractPicBtn(), Qt::LeftButton);
    EXPECT_FALSE(form->hasPicture());
    EXPECT_TRUE(form->subtractPicBtn()->isHidden());
    EXPECT_EQ(form->pictureInputBtn()->currentTitle(), QStringLiteral("添加图片"));
    // The copy of the picture flies for 0.9 s and is then taken away.
    QPointer<ImageView> copy = form->view()->findChild<ImageView*>(QStringLiteral("throwImgView"));
    ASSERT_FALSE(copy.isNull());
    // The flying copy is deleted when its flight ends; the wait fails if it never is.
    ASSERT_TRUE(waitUntil([&copy] { return copy.isNull(); }));
}

TEST_F(TipsTest, ARefusedPostKeepsTheFormFilledAndTakesTheMaskAway)
{
    server.setReply(kPost, json({ { "errorcode", 2 }, { "message", "内容不合规" } }));
    BrokeNewsStarTraceVC* form = openForm();
    typeInto(form->textView()->plainTextEdit(), QStringLiteral("x"));
    // A place with an empty city, as the picker hands back.
    form->addressChosen(QString(), QStringLiteral("外滩"), QStringLiteral("中山东一路"));
    // With no city the button keeps its 地址 title, yet the post below still carries the place name.
    EXPECT_EQ(form->addressBtn()->currentTitle(), QStringLiteral("地址"));
    QTest::mouseClick(form->commitBtn(), Qt::LeftButton);
    // Waits for the refused reply to end the submitting state.
    ASSERT_TRUE(waitUntil([form] { return !form->isSubmitting(); }));
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("内容不合规")));
    // A place without a city still sends its name.
    EXPECT_EQ(server.lastRequest(kPost).params.value(QStringLiteral("address")), QStringLiteral("外滩"));
    // The empty city is sent as an empty town.
    EXPECT_EQ(server.lastRequest(kPost).params.value(QStringLiteral("town")), QString());
    EXPECT_EQ(frame->stack(0)->topViewController(), form);
}

// One sheet case: its test name, whether a camera is offered, the title tapped, and the picture
// size the form should hold.
struct SheetChoiceCase
{
    const char* name;
    bool camera;
    QString choice;
    // The size of the picture the form holds afterwards; 0 × 0 for none.
    QSize picture;
};

class TipPictureSheetTest : public TipsTest, public ::testing::WithParamInterface<SheetChoiceCase>
{
};

TEST_P(TipPictureSheetTest, TheTappedSourceGivesTheFormItsPicture)
{
    const SheetChoiceCase& row = GetParam();
    localCamera()->setCameraAvailable(row.camera);
    // The camera stores its shot turned a quarter, as a phone held upright does.
    localCamera()->setScriptedPicture(OrientedImage{ filled(30, 20, Qt::green), ImageOrientation::Orientation::Right });
    // The library and the album both answer with this 40 × 30 picture, which the form keeps
    // unchanged.
    PhotoPicker::setScriptedResultForTesting(filled(40, 30, Qt::darkCyan));
    BrokeNewsStarTraceVC* form = openForm();
    DialogOverlay* sheet = openPictureSheet(form);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->message(), QStringLiteral("添加图片"));
    QStringList sources{ QStringLiteral("从图库添加"), QStringLiteral("从相册添加"), QStringLiteral("取消") };
    if (row.camera)
        sources.prepend(QStringLiteral("拍照"));
    EXPECT_EQ(titlesOf(sheet), sources);

    chooseOnSheet(form, sheet, row.choice);
    EXPECT_EQ(form->picture().size(), row.picture);
    // The remove button shows exactly when a picture was kept; the empty size of cancel means
    // none.
    EXPECT_EQ(form->subtractPicBtn()->isHidden(), row.picture.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Choices, TipPictureSheetTest,
    ::testing::Values(SheetChoiceCase{ "the photo library", false, QStringLiteral("从图库添加"), QSize(40, 30) },
        SheetChoiceCase{ "the saved photos album", false, QStringLiteral("从相册添加"), QSize(40, 30) },
        SheetChoiceCase{ "the camera, its shot set upright", true, QStringLiteral("拍照"), QSize(20, 30) },
        SheetChoiceCase{ "cancel", true, QStringLiteral("取消"), QSize(0, 0) }),
    RowNamed());

TEST_F(TipsTest, ThePlacePickedByTapsFillsTheFormAndGoesWithThePost)
{
    storeBeijing();
    BrokeNewsStarTraceVC* form = openForm();
    tapThroughWindow(form->addressBtn());
    AddressListVC* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = qobject_cast<AddressListVC*>(frame->stack(0)->topViewController());
        return picker && !picker->nameData().isEmpty();
    }));
    // The row is found by name in the nearby list instead of by a fixed index.
    const int row = int(picker->nameData().indexOf(QStringLiteral("国家大剧院")));
    ASSERT_GE(row, 0);
    // The row may lie below the fold; this helper taps it through the window like a finger.
    tapRowThroughWindow(picker->addressListTabView(), IndexPath(0, row));
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() == form; }));
    // The button joins the city and the place: 北京市 and 国家大剧院 give 北京市国家大剧院.
    EXPECT_EQ(form->addressBtn()->currentTitle(), QStringLiteral("北京市国家大剧院"));

    typeInto(form->textView()->plainTextEdit(), QStringLiteral("签售会"));
    tapThroughWindow(form->commitBtn());
    ASSERT_TRUE(server.waitForRequests(kPost, 1));
    const RecordedRequest post = server.lastRequest(kPost);
    EXPECT_EQ(post.params.value(QStringLiteral("address")), QStringLiteral("国家大剧院"));
    // The post sends the place and the city apart, as address and town.
    EXPECT_EQ(post.params.value(QStringLiteral("town")), QStringLiteral("北京市"));
}

// ---- The place picker ---------------------------------------------------------------------------

class PlacePickerTest : public TipsTest
{
protected:
    // Name and detail are the form's current place, which the picker ticks in its list; this
    // helper stores no position.
    AddressListVC* openPicker(const QString& name = {}, const QString& detail = {})
    {
        auto* picker = new AddressListVC;
        picker->setAdsName(name);
        picker->setAdsDetail(detail);
        // Each hand-back is recorded as city, name and detail.
        picker->setAddressBlock([this](const QString& city, const QString& n, const QString& d) { answers << QStringList{ city, n, d }; });
        frame->stack(0)->pushViewController(picker, false);
        // Calling view() loads the picker's views, which starts its nearby search.
        picker->view();
        return picker;
    }

    QList<QStringList> answers;
};

TEST_F(PlacePickerTest, ListsThePlacesAroundTheStoredPositionAndSearchesByKeyword)
{
    storeBeijing();
    AddressListVC* picker = openPicker(QStringLiteral("王府井大街"), QStringLiteral("北京市东城区王府井大街"));
    ASSERT_TRUE(waitUntil([picker] { return !picker->nameData().isEmpty(); }));
    // The city comes from the stored position, not from the name or detail passed in.
    EXPECT_EQ(picker->myCity(), QStringLiteral("北京市"));
    const QStringList first = picker->nameData();
    EXPECT_GE(first.size(), 5);
    // The form's place carries the tick; "不显示" does not.
    TableView* table = picker->addressListTabView();
    // Laid out before cells are asked for, so rows exist.
    table->layoutIfNeeded();
    const int row = int(first.indexOf(QStringLiteral("王府井大街")));
    ASSERT_GE(row, 0);
    // Scrolled without animation so the ticked row's cell exists at once.
    table->scrollToRowAtIndexPath(IndexPath(0, row), TableView::ScrollPosition::None, false);
    auto* ticked = qobject_cast<FindAddressListCell*>(table->cellForRowAtIndexPath(IndexPath(0, row)));
    ASSERT_NE(ticked, nullptr);
    EXPECT_FALSE(ticked->selectImg()->isHidden());
    // The 不显示 row's tick hides while a matching place is ticked.
    EXPECT_TRUE(picker->noShowTick()->isHidden());

    // A keyword narrows the list; a failed search keeps it; clearing the field brings back the first.
    QLineEdit* search = picker->searchField()->lineEdit();
    typeInto(search, QStringLiteral("剧院"));
    QTest::keyClick(search, Qt::Key_Return);
    // The keyword search replaces the list with its single match.
    ASSERT_TRUE(waitUntil([picker] { return picker->nameData() == QStringList{ QStringLiteral("国家大剧院") }; }));
    // From here each nearby search fails with no result found.
    MapFixtures::shared().setError(MapFixtures::Search::Nearby, MapSearchError::ResultNotFound);
    // Select-all, so the next typing replaces the old keyword.
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    typeInto(search, QStringLiteral("海洋馆"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(AddressListVC::notFoundText()); }));
    // The failed search leaves the narrowed list in place.
    EXPECT_EQ(picker->nameData(), QStringList{ QStringLiteral("国家大剧院") });
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    // Checked with no wait: clearing the field restores the first list within the key press.
    EXPECT_EQ(picker->nameData(), first);

    // A row hands back the city found at the user's position with the row's place.
    tapRowThroughWindow(table, IndexPath(0, row));
    ASSERT_EQ(answers.size(), 1);
    // The hand-back is the city found at the position, then the row's name and detail.
    EXPECT_EQ(answers.first(), (QStringList{ QStringLiteral("北京市"), QStringLiteral("王府井大街"), QStringLiteral("北京市东城区王府井大街") }));
}

TEST_F(PlacePickerTest, WithoutAPlaceFoundTheSearchRunsWithoutKeywordAndNotShownHandsBackNothing)
{
    // No stored position: around (0, 0), where the built-in cities find nothing.
    AddressListVC* picker = openPicker();
    // With no stored position the first search finds nothing and shows the not-found toast.
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(AddressListVC::notFoundText()); }));
    EXPECT_TRUE(picker->myAddress().isEmpty());
    EXPECT_TRUE(picker->myCity().isEmpty());
    // No place was passed in, so the 不显示 row carries the tick.
    EXPECT_FALSE(picker->noShowTick()->isHidden());
    auto* noShow = picker->view()->findChild<Button*>(QStringLiteral("noShowButton"));
    ASSERT_TRUE(noShow);
    QTest::mouseClick(noShow, Qt::LeftButton);
    QTest::mouseClick(noShow, Qt::LeftButton);
    // Two taps leave a single hand-back of three empty strings.
    EXPECT_EQ(answers, QList<QStringList>{ (QStringList{ QString(), QString(), QString() }) });
}

TEST_F(PlacePickerTest, ASearchThatCannotBeSentSaysSo)
{
    storeBeijing();
    // The nearby search cannot be sent, so the picker shows its not-sent toast and its list stays
    // empty.
    MapFixtures::shared().setSendRefused(MapFixtures::Search::Nearby, true);
    AddressListVC* picker = openPicker();
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(AddressListVC::notSentText()); }));
    EXPECT_TRUE(picker->nameData().isEmpty());
}

// ---- The tips list ------------------------------------------------------------------------------

QJsonArray tips(int count, bool pictures)
{
    // With pictures on, even-indexed tips get a url: tip 0 has a picture and tip 1 has none,
    // giving both kinds of row.
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{ { "id", QString::number(i) }, { "content", QStringLiteral("第%1条爆料").arg(i) },
            { "imgUrl", pictures && i % 2 == 0 ? QStringLiteral("/img/tip/%1.png").arg(i) : QString() }, { "createTime", "2016-05-01 10:00" },
            { "nickName", "小叶" }, { "headImg", "" } });
    }
    return list;
}

TEST_F(TipsTest, TheTipsListShowsBothKindsOfRowAndPagesByTen)
{
    // Queued once: only the first page gets these ten tips.
    server.enqueueReply(kList, json({ { "errorcode", 0 }, { "datastr", tips(10, true) } }));
    auto* list = new BrokeListViewController;
    frame->stack(0)->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([list] { return list->brokeAry().size() == 10; }));
    // The first page starts at row 0, asks for ten rows and sends the session token under se.
    EXPECT_EQ(server.lastRequest(kList).params.value(QStringLiteral("startRow")), QStringLiteral("0"));
    EXPECT_EQ(server.lastRequest(kList).params.value(QStringLiteral("pageSize")), QStringLiteral("10"));
    EXPECT_EQ(server.lastRequest(kList).params.value(QStringLiteral("se")), QStringLiteral("SESSION-TOKEN"));

    TableView* table = list->brokeTabView();
    // Laid out so the first two cells exist.
    table->layoutIfNeeded();
    auto* withPicture = qobject_cast<BrokeCell*>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    auto* withoutPicture = qobject_cast<BrokeCell*>(table->cellForRowAtIndexPath(IndexPath(0, 1)));
    ASSERT_NE(withPicture, nullptr);
    ASSERT_NE(withoutPicture, nullptr);
    EXPECT_EQ(withPicture->reuseIdentifier(), BrokeCell::withImageIdentifier());
    EXPECT_NE(withPicture->imgView(), nullptr);
    // A row with a picture has a fixed height of 148.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 0)).height(), 148);
    EXPECT_EQ(withoutPicture->reuseIdentifier(), BrokeCell::noImageIdentifier());
    EXPECT_EQ(withoutPicture->imgView(), nullptr);
    EXPECT_EQ(withoutPicture->contentLab()->text(), QStringLiteral("第1条爆料"));
    // A row without a picture sizes to its text: the white card ends 8 below the content label,
    // and the row is the label's height plus 68.
    EXPECT_DOUBLE_EQ(withoutPicture->whiteView()->frameHeight(), withoutPicture->contentLab()->bottom() + 8);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath(0, 1)).height(), withoutPicture->contentLab()->frameHeight() + 68);

    // A full page leaves the pull-up on; an empty page then ends it and keeps the tips.
    RefreshFooter* footer = table->refreshFooter();
    EXPECT_NE(footer->state(), RefreshComponent::State::NoMoreData);
    // The next request gets an empty page.
    server.enqueueReply(kList, json({ { "errorcode", 0 }, { "datastr", QJsonArray() } }));
    footer->beginRefreshing();
    ASSERT_TRUE(waitUntil([footer] { return footer->state() == RefreshComponent::State::NoMoreData; }));
    // The second page starts at row 10, the count already held.
    EXPECT_EQ(server.lastRequest(kList).params.value(QStringLiteral("startRow")), QStringLiteral("10"));
    EXPECT_EQ(list->brokeAry().size(), 10);
}

TEST_F(TipsTest, TheAddButtonOpensTheTipFormsRoute)
{
    std::optional<Route> opened;
    // The factory records the route and returns a plain screen in place of the form.
    ScopedScreenFactory form(Destination::TipForm, [&opened](const Route& route) {
        opened = route;
        return new ViewController;
    });
    // setReply answers every list request, including any reload.
    server.setReply(kList, json({ { "errorcode", 0 }, { "datastr", tips(1, false) } }));
    auto* list = new BrokeListViewController;
    frame->stack(0)->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([list] { return list->brokeAry().size() == 1; }));
    // The add button is the first item on the right of the navigation bar.
    auto* add = qobject_cast<Button*>(list->navigationItem()->rightBarButtonItems().value(0));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->objectName(), QStringLiteral("addTipButton"));
    tapThroughWindow(add);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->destination, Destination::TipForm);
    // The form's screen is pushed, not presented.
    EXPECT_FALSE(opened->isPresented());
    // The opened screen lands on the stack above the list, making three controllers.
    ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->viewControllers().size() == 3; }));
}

TEST_F(TipsTest, TheBannerGoesForGoodAndAnEmptyListOffersAReload)
{
    // Every list request gets an empty page, which brings up the no-network view.
    server.setReply(kList, json({ { "errorcode", 0 }, { "datastr", QJsonArray() } }));
    auto* list = new BrokeListViewController;
    frame->stack(0)->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([list] { return list->noNetView() && list->noNetView()->isVisible(); }));
    ASSERT_NE(list->promptImgView(), nullptr);
    // With the banner shown the table starts 120 below the top.
    EXPECT_DOUBLE_EQ(list->brokeTabView()->top(), 120);

    QTest::mouseClick(list->promptImgView()->findChild<Button*>(QStringLiteral("closeButton")), Qt::LeftButton);
    // Closing stores the prompt key at once, before the banner has gone.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(BrokeListViewController::promptKey()));
    ASSERT_TRUE(waitUntil([list] { return list->promptImgView() == nullptr; }));
    // With the banner removed the table moves up to the top.
    EXPECT_DOUBLE_EQ(list->brokeTabView()->top(), 0);

    // The reload gets one tip, which hides the no-network view.
    server.enqueueReply(kList, json({ { "errorcode", 0 }, { "datastr", tips(1, false) } }));
    QTest::mouseClick(list->noNetView()->reloadBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([list] { return list->brokeAry().size() == 1; }));
    EXPECT_FALSE(list->noNetView()->isVisible());

    // A later visit shows no banner.
    auto* again = new BrokeListViewController;
    frame->stack(0)->pushViewController(again, false);
    again->view();
    // The stored prompt key keeps a new list from creating the banner.
    EXPECT_EQ(again->promptImgView(), nullptr);
}

} // namespace
