// The live room pushed on the home stack of the application's frame, talking to the scripted
// server on manual time, with the replies of a room and of its posts and taps that go through the
// window like a finger's.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>

class UserLiveDetailViewController;
class TableView;

class LiveRoomScreen : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, const QString& message = {});
    static ScriptedReply dropped();
    // A room with video of the given state; `changes` replace keys (a null value removes one).
    static QJsonObject room(int state, const QJsonObject& changes = {});
    // Posts "<prefix><first>", ... with ids first, first + 1, ..., without pictures.
    static QJsonArray posts(int count, int first = 1, const QString& prefix = QStringLiteral("post"));

protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the window the key and active one, as typing into the room's boxes needs.
    void showWindowForInput();

    // Answers the detail with `detail` and pushes the room without waiting.
    void push(const QJsonObject& detail, const QString& id = QStringLiteral("9"));
    // push() and waits until the detail has arrived and the content area is built.
    void open(const QJsonObject& detail, const QString& id = QStringLiteral("9"));
    // Waits until `action` has been asked `count` times and every reply is in.
    bool waitForAnswered(const QString& action, int count);
    // Advances the clock by `ms` and lets what the timers sent be answered.
    void advance(qint64 ms);
    bool hudShows() const;
    // The spinner after its fade in or out has run (a dismissal during the fade-in waits for it).
    bool hudShowsOnceSettled()
    {
        clock.advance(500);
        return hudShows();
    }
    QStringList toasts() const { return frame->toastTexts(); }
    QStringList postIDs() const;

    void tapView(QWidget* view);
    void tapRow(TableView* table, int row);
    // A tap on the picture, left of the star button and above the control bar.
    void tapPicture();
    // A control of the bar under the picture, shown first by a tap on the picture when hidden.
    void tapControl(QWidget* control);

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
    QPointer<UserLiveDetailViewController> screen;
};
