#pragma once

#include "gallery/GalleryShot.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppDelegate;
class GuideView;
class LaunchAdvertisementView;
class MyCustomTabBarController;
class NavigationController;
class QWidget;
class UserLiveDetailViewController;
class ViewController;
class Window;

// One walk through every screen built so far, the way a person would go, in the order run() lists
// the stops: the first run with its guide pages and login, the tabs, the trails and their detail,
// stars, itineraries, maps and tips, pushes, web pages, the apply form and payment, the settings
// pages, and a later run with the launch advertisement. The application must already point at a
// running demo server (MIRELO_API_BASE). At each stop it waits for the screen to show what it should
// and, when given a folder, writes the window's picture there as <stop name>.png; it also notes
// every label on the screen that cuts its text.
class GalleryWalk
{
public:
    // How long the walk waits at a stop for its screen. Bounded: it gives up after the stop's
    // time, stretched by the machine's load, and the stop is noted as not reached (the gallery
    // program, which lists the stops it missed). UntilReached: it waits until the screen shows and
    // settles, however busy the machine (the end-to-end test; a walk that hangs is its runner's
    // time-out). The waits between stops, for what may or may not come, keep their times.
    enum class Waits { Bounded, UntilReached };

    explicit GalleryWalk(QString folder = {}, Waits waits = Waits::Bounded);
    ~GalleryWalk();

    // Runs the whole walk from a first launch (settings and keychain emptied first) and returns
    // every stop; a stop that cannot be reached says why, and the walk goes on where it can.
    QList<GalleryShot> run();

private:
    void firstRun();
    // The login screen's error panel, a registration from the code to the avatar, the follow guide
    // that ends the new user's login, then the demo account logged in through the login screen.
    void loginScreens();
    void tabs();
    // The home screen's three feeds: the star trails logged in, the banner between two pages, a
    // pull-down at work, the news and the activities.
    void homeFeeds();
    void trailList();
    void trailDetail();
    // A trail's highlights: the grid, a picture zoomed to 2, the grid paged and a video playing.
    void starMedia();
    // Live rooms: the live room before and while it plays, a replay with its control bar and full
    // screen, an upcoming room and a room the server does not know (the no-network view).
    void liveRooms();
    void anchorPublishing(const QPointer<UserLiveDetailViewController>& room);
    void performers();
    void itinerary();
    void mapPage();
    void tips();
    void pushNotice();
    void webPage();
    // The channel list, one channel's news, the comics, the star movie group, and a news article
    // at its head and at its related rows.
    void newsPages();
    // The apply form of a points, a sold-out and a paid activity, a contact row above the
    // keyboard, the payment sheet, and the order detail of the paid activity.
    void applyAndPay();
    void activityDetail();
    void settingsPages();
    // The star directory (全部 with the followed stars and the index, a region, a search with the
    // keyboard), the own and another user's followed stars, and a star's page at its top,
    // scrolled with the bar faded in, and on its fans tab.
    void stars();
    void accountPages();
    void laterRun();

    // Waits for `reached` and for the screen to settle, and records the stop; false (with the
    // problem noted) after the timeout.
    // AtOnce takes the picture the moment `reached` holds, for a stop that is itself a passing
    // moment (the launch picture before the advertisement arrives).
    enum class Picture { Settled, AtOnce };
    bool stop(
        const QString& name, const QString& caption, const std::function<bool()>& reached, int timeoutMs = 8000, Picture when = Picture::Settled);
    // What on the screen is still on its way (a spinner or toast, a refresh header at work, a
    // shown picture still loading); empty once the screen has settled.
    QString unsettled() const;
    void launch();
    void closeApplication();
    void dismissPresented();
    void logInDemoAccount();
    void searchAndDiscover();
    void minePages();

    MyCustomTabBarController* tabBar() const;
    // The guide and the launch advertisement over the tabs, while they show.
    GuideView* guide() const;
    LaunchAdvertisementView* advertisement() const;
    NavigationController* homeStack() const;
    ViewController* visibleScreen() const;

    QString m_folder;
    Waits m_waits;
    QList<GalleryShot> m_shots;
    std::unique_ptr<AppDelegate> m_delegate;
};
