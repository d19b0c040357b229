/*
 * Builds the scripted server replies and the room and post JSON that live-room tests feed it, and
 * drives a UserLiveDetailViewController pushed on the first navigation stack of a fresh AppFrame.
 * SetUp logs in and answers the three post-list actions with empty lists, so push() and open()
 * only have to script the detail. TearDown clears the scripted picture, camera and share state and
 * destroys the frame before the base fixture tears down, so nothing carries into the next test.
 * The waiting helpers pair the server's request counts with waitForIdleNetwork, and advance()
 * moves the manual clock and then waits the same way.
 */
#include "LiveRoomScreen.h"

#include "core/navigation/BaseNavigationController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/room/PlayerBottomView.h"
#include "platform/services/LocalShareService.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/TableView.h"
#include "support/ScriptedCamera.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QTest>

// The payload goes under datastr beside errorcode and message, e.g. envelope(QJsonArray()) gives
// {"datastr":[],"errorcode":0,"message":""}, since QJsonObject sorts its keys.
ScriptedReply LiveRoomScreen::envelope(const QJsonValue& datastr, int errorcode, const QString& message)
{
    QJsonObject object{ { "errorcode", errorcode }, { "message", message } };
    // A default QJsonValue is Null, not Undefined, so envelope(QJsonValue()) still sends
    // "datastr":null; only QJsonValue::Undefined leaves the key out.
    if (!datastr.isUndefined())
        object.insert(QStringLiteral("datastr"), datastr);
    return ScriptedReply{ .body = QJsonDocument(object).toJson(QJsonDocument::Compact) };
}

ScriptedReply LiveRoomScreen::dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// liveInfoId is fixed at 9, matching the default id "9" that push() and open() give the
// controller.
QJsonObject LiveRoomScreen::room(int state, const QJsonObject& changes)
{
    QJsonObject object{ { "liveInfoId", 9 }, { "title", "周末见面会" }, { "img", "" }, { "type", 0 }, { "city", "上海" },
        { "startTime", "2016-05-01 20:00" }, { "state", state }, { "isSubscibe", 0 }, { "starTrailInfoId", "" },
        { "vedioUrlHls", "http://127.0.0.1:1/live.m3u8" }, { "vedioPlaybackUrl", "http://127.0.0.1:1/replay.m3u8" }, { "isOverdueTime", 0 },
        { "isVest", 0 }, { "isFlowered", 0 }, { "countComment", 0 }, { "countFlower", 0 }, { "shareUrl", "http://share.example/live/9" } };
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // Null removes and anything else inserts or replaces, e.g. room(1, {{"countFlower",
        // QJsonValue()}}) has no countFlower key, which FlowerTest's Missing case relies on.
        if (it.value().isNull())
            object.remove(it.key());
        else
            object.insert(it.key(), it.value());
    }
    return object;
}

// posts(3, 5) gives ids 5, 6 and 7, titled post5, post6 and post7.
QJsonArray LiveRoomScreen::posts(int count, int first, const QString& prefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        list.append(
            QJsonObject{ { "imageTextId", id }, { "title", prefix + QString::number(id) }, { "imgUrl", "" }, { "createTime", "2016-05-01 20:15" } });
    }
    return list;
}

void LiveRoomScreen::SetUp()
{
    // The base fixture comes first, as the server and logIn used below belong to it.
    ApiTestFixture::SetUp();
    qputenv("MIRELO_AUDIO_OUTPUT", "null");
    // Reset here and again in TearDown, so a share recorded by an earlier test is never counted in
    // this one.
    static_cast<LocalShareService*>(ShareService::shared())->reset();
    frame = std::make_unique<AppFrame>();
    // This token is the one FlowerTest expects back as the "se" parameter of a flower request.
    logIn(QStringLiteral("SESSION-TOKEN"), QStringLiteral("me"));
    // The rooms' posts: none unless a test says otherwise.
    server.setReply(QStringLiteral("QueryLiveImageTextListRefresh"), envelope(QJsonArray()));
    server.setReply(QStringLiteral("QueryLiveImageTextListPage"), envelope(QJsonArray()));
    server.setReply(QStringLiteral("QueryLiveImageTextList"), envelope(QJsonArray()));
}

void LiveRoomScreen::showWindowForInput()
{
    frame->window()->makeKeyAndVisible();
    QApplication::setActiveWindow(frame->window());
}

void LiveRoomScreen::TearDown()
{
    // A picture or a camera one test scripted is not the next test's.
    PhotoPicker::clearScriptedResultForTesting();
    localCamera()->reset();
    // Destroying the frame also takes its rooms, so the QPointer screen reads null afterwards.
    frame.reset();
    static_cast<LocalShareService*>(ShareService::shared())->reset();
    ApiTestFixture::TearDown();
}

void LiveRoomScreen::push(const QJsonObject& detail, const QString& id)
{
    // Scripted before the controller exists, so the detail request it sends once pushed already
    // has its answer.
    server.setReply(QStringLiteral("QueryLiveDetail"), envelope(detail));
    auto* controller = new UserLiveDetailViewController;
    controller->setLiveID(id);
    controller->setHidesBottomBarWhenPushed(true);
    // screen is a QPointer and turns null once the room is popped and deleted.
    screen = controller;
    frame->stack(0)->pushViewController(controller, false);
}

void LiveRoomScreen::open(const QJsonObject& detail, const QString& id)
{
    push(detail, id);
    // A failed ASSERT here returns only from open(), not from the test that called it.
    ASSERT_TRUE(waitUntil([this] { return screen && screen->liveView(); }));
}

// Short-circuits: if the requests never arrive, the network is not waited on.
bool LiveRoomScreen::waitForAnswered(const QString& action, int count) { return server.waitForRequests(action, count) && waitForIdleNetwork(); }

void LiveRoomScreen::advance(qint64 ms)
{
    clock.advance(ms);
    ASSERT_TRUE(waitForIdleNetwork());
}

bool LiveRoomScreen::hudShows() const { return spinnerShowing(frame->window()); }

QStringList LiveRoomScreen::postIDs() const
{
    QStringList ids;
    // With no room, the list stays empty.
    if (screen) {
        for (const ImageTextModel& post : screen->imgTextAry())
            ids << post.imageTextID;
    }
    return ids;
}

void LiveRoomScreen::tapView(QWidget* view) { tapThroughWindow(view); }

void LiveRoomScreen::tapPicture()
{
    QWidget* head = screen->headView();
    // A quarter of the width and half the height lands left of the star button and above the bar.
    tapThroughWindow(head, QPoint(head->width() / 4, head->height() / 2));
}

void LiveRoomScreen::tapControl(QWidget* control)
{
    // A hidden bar is shown first by a tap on the picture, so the control is under the finger.
    if (screen->bottomView()->isHidden())
        tapPicture();
    tapView(control);
}

// Rows are addressed in section 0 only.
void LiveRoomScreen::tapRow(TableView* table, int row) { tapRowThroughWindow(table, IndexPath(0, row)); }
