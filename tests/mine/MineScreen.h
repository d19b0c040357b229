// The personal centre's screens pushed on the home stack of the application's frame, talking to
// the scripted server, with the helpers their tests share: showing a screen, noting the screens it
// opens, and replies whose whole body a test writes.
#pragma once

#include "core/navigation/Route.h"
#include "support/ApiTestFixture.h"
#include "support/ScopedScreenFactory.h"

#include <QJsonObject>
#include <QList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class Button;
class ScrollView;
class ViewController;

class MineScreen : public ApiTestFixture
{
public:
    // The object as the body of a reply answered after `delayMs`.
    static ScriptedReply json(const QJsonObject& body, int delayMs = 0);

protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the screen on the home stack and waits until it shows.
    void push(ViewController* screen);
    // A new screen of that kind, pushed and shown.
    template <typename Screen>
    Screen* showNew()
    {
        auto* screen = new Screen;
        push(screen);
        return screen;
    }
    // Pops the home stack back to the screen without sliding, as its back button would.
    void backTo(ViewController* screen);
    // Taps the tab and waits for the pager under the tabs to come to rest on its page.
    void showPage(Button* tab, ScrollView* pager, int page);
    // The two ways a session ends while a reply asked for it is held: a logout, and another
    // account's login (session "S-2", user "u2"). For each, logs in as "S-1", runs `start` (which
    // asks for `action`, held by the server), ends the session that way, runs `afterwards` with
    // whether another account came, waits for every reply and runs `check` with the same.
    void whileAReplyIsHeldTheSessionEnds(const QString& action, const std::function<void()>& start,
        const std::function<void(bool anotherLogin)>& afterwards, const std::function<void(bool anotherLogin)>& check);
    // From now on each of the destinations opens a bare page, its route noted in `opened`.
    void recordRoutes(std::initializer_list<Destination> destinations);

    std::unique_ptr<AppFrame> frame;
    QList<Route> opened;

private:
    std::vector<std::unique_ptr<ScopedScreenFactory>> m_factories;
};
