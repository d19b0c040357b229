// The tip form driven by taps: the picture-source sheet, the place picker and back, and the
// transport failures of the upload and of the post; the place picker's ambiguous and late
// results; the tips list's failed and refused pages.
#include "support/ApiTestFixture.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/map/MapFixtures.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "trails/tips/AddressListVC.h"
#include "trails/tips/BrokeListViewController.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The request names the scripted server keys its replies and counts on: the form sends its tip to
// kPost, sends a picked picture to kUpload before that, and the tips list pages through kList.
const QString kPost = QStringLiteral("AddStarTrail");
const QString kUpload = QStringLiteral("media/upload.do");
const QString kList = QStringLiteral("QueryUserAddStarTrailList");

// Serialises the object once, compactly, into the reply body, so a test sets a whole JSON answer
// in one expression.
ScriptedReply json(const QJsonObject& object)
{
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// A reply whose connection is lost before any answer arrives, which the form and the list must
// treat as a transport failure rather than as a refusal from the server.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// Taps through the window at the centre of `view`, as a finger does.
void tapView(QWidget* view)
{
    // A null or hidden view ends the helper here instead of clicking at a point the window may not
    // show.
    ASSERT_TRUE(view && view->isVisible());
    QWidget* window = view->window();
    // The click goes to the window's QWindow at the view's centre mapped into window coordinates,
    // so it passes through the window's own hit testing: an overlay lying over the view would take
    // the click, as it would take a finger.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(window, view->rect().center()));
}

// The dialog shown last is taken as the one on top; null when none is shown.
DialogOverlay* shownDialog() { return DialogOverlay::shownDialogs().isEmpty() ? nullptr : DialogOverlay::shownDialogs().last(); }

QStringList buttonTitles(DialogOverlay* dialog)
{
    QStringList titles;
    // The null check sits in the loop condition, so a null dialog gives an empty list instead of a
    // crash.
    for (int i = 0; dialog && i < dialog->numberOfButtons(); ++i)
        titles << dialog->buttonTitleAtIndex(i);
    return titles;
}

class TipFormTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        // Scroll animations run at a twentieth of their length so waits on slides finish quickly;
        // the scale is static, so TearDown sets it back to 1.0.
        ScrollView::setDefaultAnimationTimeScale(0.05);
        // Cleared before and after each test so a search error or refusal scripted elsewhere never
        // reaches this one.
        MapFixtures::shared().reset();
        frame = std::make_unique<AppFrame>();
        logIn();
        // Every post succeeds and every upload returns a relative url by default, so each test
        // scripts only the step it makes fail.
        server.setReply(kPost, json({ { "errorcode", 0 }, { "message", "爆料成功" } }));
        server.setReply(kUpload, json({ { "errorid", 0 }, { "relurls", "/up/a.png" } }));
    }
    void TearDown() override
    {
        frame.reset();
        // These picker hooks are static and would otherwise carry into the next test.
        PhotoPicker::clearScriptedResultForTesting();
        PhotoPicker::setCameraAvailableForTesting(false);
        MapFixtures::shared().reset();
        ScrollView::setDefaultAnimationTimeScale(1.0);
        ApiTestFixture::TearDown();
    }

    BrokeNewsStarTraceVC* openForm()
    {
        auto* form = new BrokeNewsStarTraceVC;
        frame->stack(0)->pushViewController(form, false);
        // EXPECT rather than ASSERT, so the form is still returned even when it never came on
        // screen.
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == form && form->isViewLoaded(); }));
        return form;
    }

    // Picks a picture through the form's own sheet, by taps.
    void pickThroughTheSheet(BrokeNewsStarTraceVC* form)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The scripted picture answers whichever picker the sheet opens, so the tap needs no one
        // to choose.
        PhotoPicker::setScriptedResultForTesting(picture);
        tapView(form->pictureInputBtn());
        ASSERT_TRUE(waitUntil([] { return shownDialog() && shownDialog()->isShown(); }));
        // No camera on this machine: the two albums and the cancel.
        const QStringList titles = buttonTitles(shownDialog());
        // With the camera flag left off by SetUp, the sheet has three buttons; the titles are
        // printed on failure to show what came instead.
        EXPECT_EQ(titles.size(), 3) << titles.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(titles.contains(QStringLiteral("从相册添加")) && titles.contains(QStringLiteral("取消")));
        // Found by title rather than by position, so the tap still hits the library entry if the
        // order changes.
        const int index = int(titles.indexOf(QStringLiteral("从图库添加")));
        ASSERT_GE(index, 0);
        QPushButton* library = shownDialog()->buttonAtIndex(index);
        ASSERT_TRUE(library);
        tapView(library);
        ASSERT_TRUE(waitUntil([form] { return form->hasPicture(); }));
        // The sheet has slid away and takes no touch any more.
        QWidget* window = form->view()->window();
        // A sheet still sliding out would catch the next tap, so the wait lasts until no overlay
        // remains in the window.
        ASSERT_TRUE(waitUntil([window] { return window->findChildren<DialogOverlay*>().isEmpty(); }));
    }

    static void storeBeijing()
    {
        // The place picker reads the user's position from these two keys and runs its nearby
        // search around it.
        UserDefaults::standard().setString(QStringLiteral("39.908700"), QStringLiteral("LATITUDE_KEY"));
        UserDefaults::standard().setString(QStringLiteral("116.397500"), QStringLiteral("LONGITUDE_KEY"));
    }

    std::unique_ptr<AppFrame> frame;
};

TEST_F(TipFormTest, ThePictureSheetsChoiceGivesTheFormItsPicture)
{
    BrokeNewsStarTraceVC* form = openForm();
    pickThroughTheSheet(form);
    // An empty title on the picture button means the picture now shows in place of the prompt.
    EXPECT_TRUE(form->pictureInputBtn()->currentTitle().isEmpty());
    EXPECT_FALSE(form->subtractPicBtn()->isHidden());
}

TEST_F(TipFormTest, ThePlacePickerIsOpenedAndLeftByTapsAndItsPlaceFillsTheForm)
{
    storeBeijing();
    BrokeNewsStarTraceVC* form = openForm();
    tapView(form->addressBtn());
    AddressListVC* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The picker is taken from the top of the stack on each poll, until it is visible and its
        // nearby list has names.
        picker = qobject_cast<AddressListVC*>(frame->stack(0)->topViewController());
        return picker && frame->stack(0)->visibleViewController() == picker && !picker->nameData().isEmpty();
    }));
    TableView* table = picker->addressListTabView();
    ASSERT_TRUE(waitUntil([table] { return table->cellForRowAtIndexPath(IndexPath(0, 0)) && table->isVisible(); }));
    // The search's spinner has faded out: a fading one still takes touches.
    ASSERT_TRUE(waitUntil([table] {
        const QList<ProgressHUD*> huds = table->window()->findChildren<ProgressHUD*>();
        return std::none_of(huds.cbegin(), huds.cend(),
            [](ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner && hud->state() != ProgressHUD::State::Hidden; });
    }));
    // The first row's name and the city found at the stored position; the form's button should
    // show the two joined.
    const QString place = picker->nameData().first();
    const QString city = picker->myCity();
    ASSERT_FALSE(city.isEmpty());
    tapView(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    ASSERT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == form; }));
    // City and place are joined with no separator, as in the city followed by the place name.
    EXPECT_EQ(form->addressBtn()->currentTitle(), city + place);

    form->textView()->setText(QStringLiteral("签售会"));
    tapView(form->commitBtn());
    ASSERT_TRUE(server.waitForRequests(kPost, 1));
    // The post's address holds the place name only; the city is not part of it.
    EXPECT_EQ(server.lastRequest(kPost).params.value(QStringLiteral("address")), place);
}

// One transport case: its test name, whether a picture is picked first, and which request's
// connection is lost.
struct TransportRow
{
    const char* name;
    bool withPicture;
    const char* failing; // the request whose connection drops
};

class TipTransportFailureTest : public TipFormTest, public ::testing::WithParamInterface<TransportRow>
{
};

TEST_P(TipTransportFailureTest, IsToldAndTheFormStaysFilledAndUsable)
{
    const TransportRow& row = GetParam();
    // Only the named request is dropped; the other keeps SetUp's successful reply.
    server.setReply(QString::fromLatin1(row.failing), dropped());
    BrokeNewsStarTraceVC* form = openForm();
    form->textView()->setText(QStringLiteral("演唱会"));
    if (row.withPicture)
        pickThroughTheSheet(form);
    tapView(form->commitBtn());
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(BrokeNewsStarTraceVC::failureText()); }));
    // After the failure the form has left its submitting state, kept its text and picture, and is
    // still on top of the stack.
    EXPECT_FALSE(form->isSubmitting());
    EXPECT_EQ(form->textView()->text(), QStringLiteral("演唱会"));
    EXPECT_EQ(form->hasPicture(), row.withPicture);
    EXPECT_EQ(frame->stack(0)->topViewController(), form);
    if (row.withPicture) {
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_EQ(server.requestCount(kPost), 0);
    }
}

// The upload lost, the post lost after a successful upload, and the post lost when no picture is
// sent.
INSTANTIATE_TEST_SUITE_P(Requests, TipTransportFailureTest,
    ::testing::Values(TransportRow{ "upload", true, "media/upload.do" }, TransportRow{ "post after the upload", true, "AddStarTrail" },
        TransportRow{ "post without picture", false, "AddStarTrail" }),
    RowNamed());

// ---- The place picker's results ----------------------------------------------------------------

class PlacePickerResultTest : public TipFormTest
{
protected:
    AddressListVC* openPicker()
    {
        storeBeijing();
        auto* picker = new AddressListVC;
        // Each hand-back is stored as city, name and detail, so a test can check that none came or
        // which one did.
        picker->setAddressBlock([this](const QString& city, const QString& n, const QString& d) { answers << QStringList{ city, n, d }; });
        frame->stack(0)->pushViewController(picker, false);
        // EXPECT rather than ASSERT, so the picker is returned even if its first list never
        // arrives.
        EXPECT_TRUE(waitUntil([picker] { return !picker->nameData().isEmpty(); }));
        return picker;
    }

    void search(AddressListVC* picker, const QString& keyword)
    {
        picker->searchField()->setText(keyword);
        // Return starts the keyword search; its answer arrives later, not within this call.
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
    }

    QList<QStringList> answers;
};

TEST_F(PlacePickerResultTest, AnAmbiguousResultKeepsTheListAndTellsNothing)
{
    AddressListVC* picker = openPicker();
    const QStringList first = picker->nameData();
    // Unlike ResultNotFound, which the full picker test shows brings the not-found toast, an
    // ambiguous keyword must leave the screen as it was.
    MapFixtures::shared().setError(MapFixtures::Search::Nearby, MapSearchError::AmbiguousKeyword);
    search(picker, QStringLiteral("剧院"));
    // The answer comes on the next turns of the run loop.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(frame->toastTexts().contains(AddressListVC::notFoundText()));
    EXPECT_EQ(picker->nameData(), first);
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(PlacePickerResultTest, AResultAfterThePickerLeftTheScreenIsDropped)
{
    AddressListVC* picker = openPicker();
    const QStringList first = picker->nameData();
    search(picker, QStringLiteral("剧院"));
    // Covered by another screen before the answer comes.
    frame->stack(0)->pushViewController(new ViewController, false);
    ASSERT_TRUE(waitForIdleNetwork());
    // One more turn after the network is idle, so an answer queued behind the last reply has been
    // handled too.
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->nameData(), first);
}

// ---- The tips list's later pages ---------------------------------------------------------------

QJsonArray tips(int count)
{
    // Ids and contents run from 0, so the first tip reads 第0条爆料; no tip has a picture or an
    // avatar.
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{ { "id", QString::number(i) }, { "content", QStringLiteral("第%1条爆料").arg(i) }, { "imgUrl", "" },
            { "createTime", "2016-05-01 10:00" }, { "nickName", "小叶" }, { "headImg", "" } });
    }
    return list;
}

// One second-page case: its reply, whether the failure toast is expected, and the footer state
// afterwards.
struct PageRow
{
    const char* name;
    ScriptedReply reply;
    bool toast;
    RefreshComponent::State footer;
};

class TipsListPageTest : public TipFormTest, public ::testing::WithParamInterface<PageRow>
{
};

TEST_P(TipsListPageTest, AFailedOrRefusedPageKeepsTheTips)
{
    const PageRow& row = GetParam();
    // Queued replies are served once each, in order, so this answers only the first page.
    server.enqueueReply(kList, json({ { "errorcode", 0 }, { "datastr", tips(10) } }));
    auto* list = new BrokeListViewController;
    frame->stack(0)->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([list] { return list->brokeAry().size() == 10; }));

    server.enqueueReply(kList, row.reply);
    // A connection lost unanswered is tried once more by the network stack: lost both times.
    if (row.reply.drop != ScriptedReply::Drop::None)
        server.enqueueReply(kList, row.reply);
    TableView* table = list->brokeTabView();
    RefreshFooter* footer = table->refreshFooter();
    // Scrolled to the end, the footer loads the next page by itself.
    table->setContentOffset(table->maximumContentOffset());
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    // The footer leaving Refreshing and then an idle network mean any retry has also been answered
    // before the checks.
    ASSERT_TRUE(waitUntil([footer] { return footer->state() != RefreshComponent::State::Refreshing; }));
    ASSERT_TRUE(waitForIdleNetwork());
    // A lost page returns the footer to Idle so the next pull tries again; a refusal, even with
    // ten tips in it, ends paging with NoMoreData.
    EXPECT_EQ(footer->state(), row.footer);
    EXPECT_EQ(list->brokeAry().size(), 10);
    // The ten tips are neither replaced nor added to by the failed or refused page.
    EXPECT_EQ(list->brokeAry().first().content, QStringLiteral("第0条爆料"));
    EXPECT_EQ(frame->toastTexts().contains(BrokeListViewController::failureText()), row.toast);
}

// A refusal carrying a full page of tips checks that errorcode 2 wins over the data: nothing is
// added and no failure toast is shown.
INSTANTIATE_TEST_SUITE_P(Replies, TipsListPageTest,
    ::testing::Values(PageRow{ "transport failure", dropped(), true, RefreshComponent::State::Idle },
        PageRow{ "refused with a full page", json({ { "errorcode", 2 }, { "message", "稍后再试" }, { "datastr", tips(10) } }), false,
            RefreshComponent::State::NoMoreData }),
    RowNamed());

} // namespace
