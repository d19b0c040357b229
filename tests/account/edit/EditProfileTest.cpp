// The profile editor against the scripted server: the form's starting values from the session,
// the sex choice, the nickname, the birthday popup, the city picker, the enlarged avatar, and the
// save sequence (upload of a new avatar, then the POST) with its failures.
#include "account/city/CityListViewController.h"
#include "account/edit/EditViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/DatePicker.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/PickerView.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/ScriptedCamera.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <optional>

#include <memory>

namespace {

// The profile update operation that a save posts.
const QString kUpdate = QStringLiteral("UserUpdateInfo");
// The endpoint a newly picked avatar is uploaded to before the update is sent.
const QString kUpload = QStringLiteral("media/upload.do");

// A reply whose body is the object as compact JSON; every other field keeps ScriptedReply's
// default.
ScriptedReply json(const QJsonObject& object)
{
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// A reply that closes the connection before answering, which the tests treat as a transport
// failure.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// The values open() puts into the session. The head address carries _preview, and a save without a
// new avatar sends it back unchanged.
struct StoredProfile
{
    QString sex = QStringLiteral("1");
    QString birthday = QStringLiteral("1995-06-15");
    QString city = QStringLiteral("上海");
    QString head = QStringLiteral("http://127.0.0.1:1/head_preview.png");
};

// Logs in as S-9, which the update sends as se. It also scripts a successful update, so every test
// can save unless it scripts otherwise.
class EditProfileTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn(QStringLiteral("S-9"), QStringLiteral("u9"));
        server.setEnvelope(kUpdate, 0, QJsonObject(), QStringLiteral("成功"));
    }
    void TearDown() override
    {
        frame.reset();
        PhotoPicker::clearScriptedResultForTesting();
        // The sheet test changes camera availability, and this restores it for the next test.
        localCamera()->reset();
        ApiTestFixture::TearDown();
    }

    // The session is filled before the editor is built, since the form takes its starting values
    // from it. EXPECT rather than ASSERT because this helper returns a value.
    EditViewController* open(const StoredProfile& profile = {})
    {
        LoginInfo& session = LoginInfo::sharedInstance();
        session.setNickName(QStringLiteral("小叶"));
        session.setSex(profile.sex);
        session.setBirthday(profile.birthday);
        session.setUserSetCity(profile.city);
        session.setHeadImgUrl(profile.head);
        session.setUserInfoId(QStringLiteral("100234"));
        auto* editor = new EditViewController;
        frame->stack(0)->pushViewController(editor, false);
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == editor && editor->isViewLoaded(); }));
        return editor;
    }

    // Taps the avatar strip and the sheet's "从图库获取", where the picker answers with `picture`
    // (nothing: the user cancels), and waits until the picker has gone.
    static void pickFromLibrary(EditViewController* editor, const std::optional<QImage>& picture)
    {
        tapThroughWindow(editor->view()->findChild<QWidget*>(QStringLiteral("avatarStrip")));
        // The sheet is shown through the window, so both its existence and its shown state are
        // awaited before any button is clicked.
        ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr && shownDialog()->isShown(); }));
        DialogOverlay* sheet = shownDialog();
        // The picker's answer is scripted before the click that opens it.
        PhotoPicker::setScriptedResultForTesting(picture);
        // Looked up by title because the camera button, when present, comes first and shifts the
        // indexes.
        const int library = int(buttonTitles(sheet).indexOf(QStringLiteral("从图库获取")));
        ASSERT_GE(library, 0);
        QTest::mouseClick(sheet->buttonAtIndex(library), Qt::LeftButton);
        // The picker is a child of the editor until it closes, so an empty list means the answer
        // has been applied.
        ASSERT_TRUE(waitUntil([editor] { return editor->findChildren<PhotoPicker*>().isEmpty(); }));
    }

    static void pick(EditViewController* editor, const QSize& size = QSize(40, 40))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        pickFromLibrary(editor, picture);
        // Once the picker has gone, the picked picture must already have replaced the avatar.
        ASSERT_TRUE(editor->notOriginalImg());
    }

    static void tapBirthdayRow(EditViewController* editor)
    {
        // The birthday row's button. Its popup exists right after the click, before any animation
        // finishes.
        QTest::mouseClick(editor->view()->findChild<Button*>(QStringLiteral("rowButton2002")), Qt::LeftButton);
        ASSERT_TRUE(editor->datePikerView());
    }
    static Button* popupButton(EditViewController* editor, const char* name)
    {
        // Null when no popup is open, so the click fails visibly instead of dereferencing nothing.
        return editor->datePikerView() ? editor->datePikerView()->findChild<Button*>(QString::fromLatin1(name)) : nullptr;
    }

    bool spinnerShows() const { return spinnerShowing(frame->window()); }

    // The last shown dialog is the one on top.
    static DialogOverlay* shownDialog() { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); }

    static QStringList buttonTitles(DialogOverlay* dialog)
    {
        QStringList titles;
        // A null dialog yields an empty list.
        for (int i = 0; dialog && i < dialog->numberOfButtons(); ++i)
            titles << dialog->buttonTitleAtIndex(i);
        return titles;
    }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

// ---- Starting values --------------------------------------------------------------------------------

TEST(EditViewControllerTest, TheOriginalPictureIsThePreviewAddressWithoutItsFirstMark)
{
    // One _preview is removed: a doubled mark keeps the other, and an address without the mark or
    // an empty one comes back unchanged.
    const std::pair<QString, QString> cases[] = {
        { "http://h/a_preview.png", "http://h/a.png" },
        { "http://h/a_preview_preview.png", "http://h/a_preview.png" },
        { "http://h/a.png", "http://h/a.png" },
        { "", "" },
    };
    for (const auto& [stored, original] : cases)
        EXPECT_EQ(EditViewController::getHeadOriginalImgUrl(stored), original) << stored.toStdString();
}

// A stored sex, and which of the two buttons it selects.
struct SexRow
{
    const char* name;
    const char* stored;
    bool male;
    bool female;
};

class StartingSexTest : public EditProfileTest, public testing::WithParamInterface<SexRow>
{
};

// The values 0 and empty select neither button and leave isBoy false. The save then sends 2 just
// as it does for 女, so only a male choice sends 1.
TEST_P(StartingSexTest, TheStoredSexSelectsItsButtonAndASaveSendsTwoUnlessMaleWasChosen)
{
    const SexRow& row = GetParam();
    StoredProfile profile;
    profile.sex = QString::fromUtf8(row.stored);
    EditViewController* editor = open(profile);
    EXPECT_EQ(editor->maleButton()->isSelected(), row.male);
    EXPECT_EQ(editor->femaleButton()->isSelected(), row.female);
    EXPECT_EQ(editor->isBoy(), row.male);

    // A tap on the sex already chosen (or on 女 while nothing is chosen) changes nothing.
    QTest::mouseClick(row.male ? editor->maleButton() : editor->femaleButton(), Qt::LeftButton);
    EXPECT_EQ(editor->femaleButton()->isSelected(), row.female);
    EXPECT_EQ(editor->maleButton()->isSelected(), row.male);

    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    // With no choice stored, the tap on 女 just above does not select it, so the save still sends
    // 2.
    EXPECT_EQ(server.lastRequest(kUpdate).params.value(QStringLiteral("sex")), row.male ? QStringLiteral("1") : QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Rows, StartingSexTest,
    testing::Values(SexRow{ "male", "1", true, false }, SexRow{ "female", "2", false, true }, SexRow{ "neither", "0", false, false },
        SexRow{ "nothing stored", "", false, false }),
    RowNamed());

TEST_F(EditProfileTest, ChoosingTheOtherSexMovesTheSelection)
{
    EditViewController* editor = open();
    QTest::mouseClick(editor->femaleButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->femaleButton()->isSelected());
    EXPECT_FALSE(editor->maleButton()->isSelected());
    EXPECT_FALSE(editor->isBoy());
    QTest::mouseClick(editor->maleButton(), Qt::LeftButton);
    EXPECT_TRUE(editor->maleButton()->isSelected());
    EXPECT_FALSE(editor->femaleButton()->isSelected());
    EXPECT_TRUE(editor->isBoy());
}

TEST_F(EditProfileTest, TheFormShowsTheSessionsValues)
{
    EditViewController* editor = open();
    EXPECT_EQ(editor->nameTextField()->text(), QStringLiteral("小叶"));
    EXPECT_EQ(editor->birthdayLabel()->text(), QStringLiteral("1995-06-15"));
    // The birthday and city labels carry the tags 109 and 110.
    EXPECT_EQ(editor->birthdayLabel()->tag(), 109);
    EXPECT_EQ(editor->cityLabel()->text(), QStringLiteral("上海"));
    EXPECT_EQ(editor->cityLabel()->tag(), 110);
    auto* accountId = editor->view()->findChild<Label*>(QStringLiteral("accountIdLabel"));
    ASSERT_TRUE(accountId);
    EXPECT_EQ(accountId->text(), QStringLiteral("澜叶ID: 100234"));
    // The avatar starts at 42 by 42, 10 points in and 17 down.
    EXPECT_EQ(editor->headImgView()->frame(), QRectF(10, 17, 42, 42));
}

TEST_F(EditProfileTest, AClearedNicknameGetsTheStoredOneBackAndIsSentSo)
{
    EditViewController* editor = open();
    editor->nameTextField()->becomeFirstResponder();
    editor->nameTextField()->setText(QString());
    // Ending the edit with an empty field puts the stored nickname back.
    editor->nameTextField()->resignFirstResponder();
    EXPECT_EQ(editor->nameTextField()->text(), QStringLiteral("小叶"));

    // A non-empty edit stays and is what the update sends as nickName.
    editor->nameTextField()->setText(QStringLiteral("新名字"));
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    EXPECT_EQ(server.lastRequest(kUpdate).params.value(QStringLiteral("nickName")), QStringLiteral("新名字"));
}

// ---- Avatar ------------------------------------------------------------------------------------------

TEST_F(EditProfileTest, TheAvatarSheetOffersTheAvailableSourcesAndThePickedPictureReplacesTheAvatar)
{
    // The same flow runs without a camera and then with one. The only difference expected is 拍照获取
    // at the top of the sheet.
    for (const bool camera : { false, true }) {
        localCamera()->setCameraAvailable(camera);
        EditViewController* editor = open();
        tapThroughWindow(editor->view()->findChild<QWidget*>(QStringLiteral("avatarStrip")));
        ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr && shownDialog()->isShown(); }));
        DialogOverlay* sheet = shownDialog();
        EXPECT_EQ(sheet->message(), QStringLiteral("头像获取"));
        QStringList expected = { QStringLiteral("从图库获取"), QStringLiteral("从相册获取"), QStringLiteral("取消") };
        if (camera)
            expected.prepend(QStringLiteral("拍照获取"));
        EXPECT_EQ(buttonTitles(sheet), expected);

        QImage picture(30, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        PhotoPicker::setScriptedResultForTesting(picture);
        QTest::mouseClick(sheet->buttonAtIndex(int(expected.indexOf(QStringLiteral("从图库获取")))), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return editor->notOriginalImg(); }));
        EXPECT_EQ(editor->headImgView()->image().toImage().pixelColor(15, 15), QColor(Qt::red));
        // The editor is popped and its sheet must be gone before the next pass, so that
        // shownDialog() finds the new sheet and not the old one.
        frame->stack(0)->popViewControllerAnimated(false);
        ASSERT_TRUE(waitUntil([] { return DialogOverlay::shownDialogs().isEmpty(); }));
    }
}

// Tapped, the avatar grows over the whole page: it is asked for at that size, not at the 42 points
// it starts at, so that it is still sharp once grown.
TEST_F(EditProfileTest, TheAvatarIsAskedForAtTheSizeItGrowsTo)
{
    // A 900 by 900 original that is larger than the page, so the test can tell a scaled-down
    // request from one made at the 42-point size.
    QImage head(900, 900, QImage::Format_RGB32);
    head.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(head.save(&buffer, "PNG"));
    // Served at head.png, the original address derived from the stored head_preview.png.
    server.setReply(QStringLiteral("head.png"), { .body = png, .contentType = "image/png" });
    StoredProfile profile;
    profile.head = server.baseUrl() + QStringLiteral("head_preview.png");

    EditViewController* editor = open(profile);
    // The centre turns red only once the downloaded original is shown.
    ASSERT_TRUE(waitUntil([&] {
        const QImage shown = editor->headImgView()->image().toImage();
        return !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::red);
    }));
    // The page size in device pixels, the unit of the shown image.
    const QSize page = (Screen::size() * qGuiApp->devicePixelRatio()).toSize();
    const QSize shown = editor->headImgView()->image().toImage().size();
    EXPECT_GE(shown.width(), page.width());
    EXPECT_GE(shown.height(), page.height());
    // At most the original's 900 pixels, so the image is not scaled up past its source.
    EXPECT_LE(shown.width(), 900);
}

TEST_F(EditProfileTest, ACancelledPickerChangesNothing)
{
    EditViewController* editor = open();
    pickFromLibrary(editor, std::nullopt);
    EXPECT_FALSE(editor->notOriginalImg());
}

TEST_F(EditProfileTest, TheAvatarGrowsOverThePageAndBackWithASecondTap)
{
    EditViewController* editor = open();
    tapThroughWindow(editor->headImgView());
    EXPECT_TRUE(editor->isLarge());
    // Grown, the avatar fills the view's bounds and loses its rounding.
    ASSERT_TRUE(waitUntil([&] { return editor->headImgView()->frame() == editor->view()->bounds(); }));
    EXPECT_EQ(editor->headImgView()->cornerRadius(), 0);
    tapThroughWindow(editor->headImgView());
    EXPECT_FALSE(editor->isLarge());
    ASSERT_TRUE(waitUntil([&] { return editor->headImgView()->frame() == QRectF(10, 17, 42, 42); }));
    // Back at 42 by 42, the radius is 21, half the side, which makes it a circle again.
    EXPECT_EQ(editor->headImgView()->cornerRadius(), 21);
}

// ---- Birthday popup ------------------------------------------------------------------------------------

TEST_F(EditProfileTest, WithoutAStoredBirthdayThePopupStartsOnTheFirstOf2000AndOkWritesIt)
{
    StoredProfile profile;
    profile.birthday = QString();
    EditViewController* editor = open(profile);
    QTest::mouseClick(editor->view()->findChild<Button*>(QStringLiteral("rowButton2002")), Qt::LeftButton);
    ASSERT_TRUE(editor->datePikerOverlay());
    // The overlay behind the popup carries the editor's overlay tag.
    EXPECT_EQ(editor->datePikerOverlay()->tag(), EditViewController::kOverlayTag);
    EXPECT_EQ(editor->datePicker()->date().date(), QDate(2000, 1, 1));
    EXPECT_EQ(editor->datePicker()->mode(), DatePicker::Mode::Date);
    // The popup is centred 20 points above the middle of the screen, and is 40 points narrower
    // than the screen.
    const QPointF centre(Screen::width() / 2, Screen::height() / 2 - 20);
    ASSERT_TRUE(waitUntil([&] { return editor->datePikerView()->frame().center() == centre; }));
    EXPECT_EQ(editor->datePikerView()->frame().size(), QSizeF(Screen::width() - 40, EditViewController::kPopupHeight));

    // OK writes the wheel's date to the label in yyyy-MM-dd form.
    QTest::mouseClick(popupButton(editor, "okDateButton"), Qt::LeftButton);
    EXPECT_EQ(editor->birthdayLabel()->text(), QStringLiteral("2000-01-01"));
    // The QPointer goes null when the overlay is deleted, so the wait ends only once the overlay
    // is really gone.
    QPointer<View> overlay = editor->view()->findChild<View*>(QStringLiteral("datePikerOverlay"));
    ASSERT_TRUE(waitUntil([&] { return overlay.isNull(); }));
}

TEST_F(EditProfileTest, TheDateLastTurnedToSurvivesACancelAndOkWritesIt)
{
    EditViewController* editor = open();
    tapBirthdayRow(editor);
    EXPECT_EQ(editor->datePicker()->date().date(), QDate(1995, 6, 15));
    View* popup = editor->datePikerView();
    // One notch of the mouse wheel on the year wheel turns it back a year.
    PickerView* wheels = editor->datePicker()->findChild<PickerView*>();
    ASSERT_TRUE(wheels);
    // The point lies at 15 percent of the wheels' width, over the year wheel, and halfway down.
    const QPointF onYears(wheels->width() * 0.15, wheels->height() / 2.0);
    // An angle delta of 120 is one notch of a standard mouse wheel.
    QWheelEvent notch(onYears, wheels->mapToGlobal(onYears), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(wheels, &notch);
    // dateStr follows the wheel while it turns, before OK is pressed.
    ASSERT_TRUE(waitUntil([&] { return editor->dateStr() == QStringLiteral("1994-06-15"); }));
    QTest::mouseClick(popupButton(editor, "cancelDateButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !editor->datePikerOverlay() && !editor->view()->findChild<View*>(QStringLiteral("datePikerOverlay")); }));
    // Cancel closes the popup but leaves the label at the stored date.
    EXPECT_EQ(editor->birthdayLabel()->text(), QStringLiteral("1995-06-15"));

    tapBirthdayRow(editor);
    // The second tap shows the same popup again, still at 1994, rather than a new one built from
    // the label.
    EXPECT_EQ(editor->datePikerView(), popup);
    EXPECT_EQ(editor->datePicker()->date().date(), QDate(1994, 6, 15));
    QTest::mouseClick(popupButton(editor, "okDateButton"), Qt::LeftButton);
    EXPECT_EQ(editor->birthdayLabel()->text(), QStringLiteral("1994-06-15"));
    EXPECT_EQ(editor->dateStr(), QStringLiteral("1994-06-15"));
}

TEST_F(EditProfileTest, AStoredBirthdayThatIsNoDateStartsThePopupOnTheFirstOf2000)
{
    StoredProfile profile;
    // The text (null) is treated as no date, just like an empty one.
    profile.birthday = QStringLiteral("(null)");
    EditViewController* editor = open(profile);
    tapBirthdayRow(editor);
    EXPECT_EQ(editor->datePicker()->date().date(), QDate(2000, 1, 1));
    QTest::mouseClick(popupButton(editor, "okDateButton"), Qt::LeftButton);
    EXPECT_EQ(editor->birthdayLabel()->text(), QStringLiteral("2000-01-01"));
}

// ---- City --------------------------------------------------------------------------------------------

TEST_F(EditProfileTest, TheCityRowOpensThePickerWhoseChoiceFillsTheCity)
{
    // A single city under C, so with no hot section 成都 is row 0 of section 0.
    server.setEnvelope(QStringLiteral("QueryCities"), 0, QJsonArray{ QJsonObject{ { "cityName", "成都" }, { "tag", "C" } } });
    EditViewController* editor = open();
    QTest::mouseClick(editor->view()->findChild<Button*>(QStringLiteral("rowButton2003")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CityListViewController*>(frame->stack(0)->topViewController()); }));
    auto* picker = qobject_cast<CityListViewController*>(frame->stack(0)->topViewController());
    EXPECT_EQ(picker->urlType(), QStringLiteral("QueryCities"));
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("QueryCities"), 1));
    ASSERT_TRUE(waitUntil([&] { return picker->cityTableView() && picker->cityTableView()->numberOfRowsInSection(0) == 1; }));
    tapRowThroughWindow(picker->cityTableView(), IndexPath{ 0, 0 });
    // The city label is filled before the picker has left the stack.
    EXPECT_EQ(editor->cityLabel()->text(), QStringLiteral("成都"));
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->topViewController() == editor; }));
}

// ---- Saving ------------------------------------------------------------------------------------------

TEST_F(EditProfileTest, ASaveWithoutANewAvatarPostsTheFormWithTheStoredAddressAndLeaves)
{
    EditViewController* editor = open();
    // The editor may be deleted once it leaves, so it is watched through a QPointer.
    QPointer<EditViewController> alive(editor);
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    const RecordedRequest update = server.lastRequest(kUpdate);
    EXPECT_EQ(update.method, QByteArray("POST"));
    // The exact set of parameters. headImg is the stored preview address unchanged, and borth is
    // the key for the birthday.
    const QMap<QString, QString> expected{ { "headImg", "http://127.0.0.1:1/head_preview.png" }, { "se", "S-9" }, { "nickName", "小叶" },
        { "sex", "1" }, { "address", "上海" }, { "borth", "1995-06-15" } };
    EXPECT_EQ(update.params, expected);
    EXPECT_EQ(server.requestCount(kUpload), 0);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(EditViewController::savedText()); }));
    // Nothing of the form goes into the session.
    EXPECT_EQ(LoginInfo::sharedInstance().nickName(), QStringLiteral("小叶"));
    // Leaving means either the editor was deleted or it is no longer on top.
    ASSERT_TRUE(waitUntil([&] { return alive.isNull() || frame->stack(0)->topViewController() != editor; }));
}

TEST_F(EditProfileTest, MissingValuesAreSentAsEmptyTexts)
{
    StoredProfile profile;
    profile.birthday = QString();
    profile.city = QString();
    profile.head = QString();
    QTest::mouseClick(open(profile)->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    const QMap<QString, QString> params = server.lastRequest(kUpdate).params;
    // Missing values are still sent, as present keys with empty values.
    for (const char* key : { "headImg", "address", "borth" }) {
        ASSERT_TRUE(params.contains(QString::fromLatin1(key))) << key;
        EXPECT_EQ(params.value(QString::fromLatin1(key)), QString()) << key;
    }
}

// One reply to the update, and the toast it must show, or none when the toast is empty.
struct UpdateRow
{
    const char* name;
    ScriptedReply reply;
    QString toast;
};

class ProfileUpdateReplyTest : public EditProfileTest, public testing::WithParamInterface<UpdateRow>
{
};

TEST_P(ProfileUpdateReplyTest, AnythingButSuccessKeepsTheFormOpen)
{
    const UpdateRow& row = GetParam();
    server.setReply(kUpdate, row.reply);
    EditViewController* editor = open();
    editor->nameTextField()->setText(QStringLiteral("改过的"));
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    // Once the network is idle, the reply has been handled, so the toast checks that follow are
    // final.
    ASSERT_TRUE(waitForIdleNetwork());
    if (!row.toast.isEmpty()) {
        ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    } else {
        EXPECT_TRUE(frame->toastTexts().isEmpty()) << frame->toastTexts().join(',').toStdString();
    }
    // A saved form closes 1.5 s after its reply; this one stays.
    ManualClock clock;
    // 1600 ms is past the 1.5 s after which a saved form would close.
    clock.advance(1600);
    EXPECT_EQ(frame->stack(0)->topViewController(), editor);
    // The form keeps the edited text, so the user can try again.
    EXPECT_EQ(editor->nameTextField()->text(), QStringLiteral("改过的"));
}

// A refusal shows the server's message. An errorcode of 0 with a message other than the 成功 that
// SetUp scripts shows nothing and does not close. HTML and a dropped connection both show the
// save-failed text.
INSTANTIATE_TEST_SUITE_P(Replies, ProfileUpdateReplyTest,
    testing::Values(UpdateRow{ "refused with a message", json({ { "errorcode", 2 }, { "message", "昵称已被占用" } }), "昵称已被占用" },
        UpdateRow{ "accepted with another message", json({ { "errorcode", 0 }, { "message", "ok" } }), {} },
        UpdateRow{ "not json", ScriptedReply{ "<html>", "text/html" }, EditViewController::saveFailedText() },
        UpdateRow{ "transport failure", dropped(), EditViewController::saveFailedText() }),
    RowNamed());

struct UploadRow
{
    const char* name;
    ScriptedReply reply;
    // The expected headImg of the update that follows a successful upload.
    QString headImg; // empty: no update is sent
};

class AvatarUploadTest : public EditProfileTest, public testing::WithParamInterface<UploadRow>
{
};

TEST_P(AvatarUploadTest, TheNewAvatarGoesFirstAndTheProfileOnlyWithItsAddress)
{
    const UploadRow& row = GetParam();
    server.setReply(kUpload, row.reply);
    EditViewController* editor = open();
    // A 40 by 40 pick, which the upload must carry at that size.
    pick(editor, QSize(40, 40));
    ASSERT_TRUE(editor->notOriginalImg());
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpload, 1));
    const RecordedRequest upload = server.lastRequest(kUpload);
    ASSERT_EQ(upload.parts.size(), 1);
    // The upload is a single part named file.
    EXPECT_EQ(upload.parts.first().name, QStringLiteral("file"));
    EXPECT_EQ(QImage::fromData(upload.parts.first().data).size(), QSize(40, 40));
    // After a good upload, the update follows with the address the upload returned as its headImg.
    if (!row.headImg.isEmpty()) {
        ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
        EXPECT_EQ(server.lastRequest(kUpdate).params.value(QStringLiteral("headImg")), row.headImg);
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(EditViewController::uploadFailedText()); }));
    ASSERT_TRUE(waitForIdleNetwork());
    // A failed upload stops the save before the update is sent.
    EXPECT_EQ(server.requestCount(kUpdate), 0);
    // The picked picture is kept, so the next save uploads it again.
    EXPECT_TRUE(editor->notOriginalImg());
}

// errorid is accepted as the number 0 or the text "0", and relurls as a string or a one-element
// list. A refusal, a missing or empty relurls, and a dropped connection each stop before the
// update, even when a refusal carries a relurls.
INSTANTIATE_TEST_SUITE_P(Replies, AvatarUploadTest,
    testing::Values(UploadRow{ "accepted", json({ { "errorid", 0 }, { "relurls", "/up/head.png" } }), "/up/head.png" },
        UploadRow{ "accepted as text", json({ { "errorid", "0" }, { "relurls", QJsonArray{ "/up/list.png" } } }), "/up/list.png" },
        UploadRow{ "refused", json({ { "errorid", 3 }, { "message", "文件太大" }, { "relurls", "/up/x.png" } }), {} },
        UploadRow{ "accepted without relurls", json({ { "errorid", 0 } }), {} },
        UploadRow{ "accepted with empty relurls", json({ { "errorid", 0 }, { "relurls", "" } }), {} },
        UploadRow{ "transport failure", dropped(), {} }),
    RowNamed());

TEST_F(EditProfileTest, AfterAFailedUpdateSavingAgainUploadsThePictureAgain)
{
    server.setReply(kUpload, json({ { "errorid", 0 }, { "relurls", "/up/head.png" } }));
    server.setReply(kUpdate, dropped());
    EditViewController* editor = open();
    pick(editor);
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(EditViewController::saveFailedText()); }));
    server.setEnvelope(kUpdate, 0, QJsonObject(), QStringLiteral("成功"));
    // Counted before the second save, so the check below needs one more update than before,
    // whatever the first save sent.
    const int updates = server.requestCount(kUpdate);
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);
    // A second upload: the address from the first one is not reused after the update failed.
    ASSERT_TRUE(server.waitForRequests(kUpload, 2));
    ASSERT_TRUE(server.waitForRequests(kUpdate, updates + 1));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(EditViewController::savedText()); }));
}

// ---- The shared spinner ------------------------------------------------------------------------------

TEST_F(EditProfileTest, AFormThatGoesLeavesTheSpinnerAnotherScreenShows)
{
    ScriptedReply hanging;
    // The update never answers, so the spinner of the second editor's save stays up.
    hanging.drop = ScriptedReply::Drop::Stall;
    server.setReply(kUpdate, hanging);
    // Two editors are pushed, with the first below the second. A QPointer tracks the first so its
    // deletion can be seen.
    QPointer<EditViewController> first(open());
    EditViewController* second = open();
    QTest::mouseClick(second->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kUpdate, 1));
    ASSERT_TRUE(spinnerShows());

    BaseNavigationController* stack = frame->stack(0);
    // The first editor is removed from under the second while the save is still pending.
    stack->setViewControllers({ stack->viewControllers().first(), second });
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    // The first editor's deletion must not hide the spinner that the second editor's save still
    // needs.
    EXPECT_TRUE(spinnerShows());
}
