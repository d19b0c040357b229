#pragma once

#include <QList>
#include <QString>

// The screens one area opens in another. Each area registers a factory for its destinations at
// start-up (ScreenRegistry); openers name a destination in a Route and never the screen's class.
enum class Destination {
    // The roots of the three tabs.
    Home,
    Search,
    Discover,
    // The login screen, presented over everything by LoginPresenter.
    Login,
    // Route::id: the activity's id.
    ActivityDetail,
    // Route::id: the star trail's id.
    TrailDetail,
    // Route::id: the category of the list ("24" today's picks, "25" hot trails), or empty.
    AllStarTrails,
    // Route::id: the star's id; extras: the star's name and head picture.
    StarItinerary,
    // Route::id: the news item's id.
    NewsDetail,
    // The news of one channel. Route::id: the channel's type id; extras: its name as the title.
    NewsList,
    // Route::id: the keyword; extras: the list shown first.
    SearchResults,
    // Route::id: the address (http or https only); extras: the title.
    WebPage,
    // Route::id: the live room's id.
    LiveRoom,
    // Extras: the stars the opener holds (records), shown as they are.
    Performers,
    // Route::id: the trail's or the activity's id; extras: the resource type (1 a trail, 0 an
    // activity).
    StarMedia,
    // Extras: the highlights the opener holds (records) and the position of the tapped one.
    ImageDetail,
    // Extras: the place's title, its address and coordinate.
    Map,
    // The logged-in user's own page.
    Mine,
    // Route::id: another user's id.
    FriendPage,
    // The apply form of an activity; extras: the activity's detail record.
    InfoEdit,
    // The points tasks and the daily sign-in.
    TaskList,
    // Route::id: the activity whose order of the logged-in user is shown.
    ActOrderDetail,
    // The tips the user sent in (the discover screen opens it).
    TipsList,
    // The tip form (the home screen and the tips list open it).
    TipForm,
    // The profile editor of the logged-in user.
    ProfileEditor,
    // The settings page; extras: the ids of the bound social accounts.
    Settings,
    // The feedback and private-message chat; extras: the message type (1 the feedback chat with
    // the operators), the other side's id and name.
    Feedback,
    // The follow guide, pushed on the login stack after a login of a user who follows no star.
    StarGuide,
    // The star directory (the discover screen and the followed stars open it).
    StarDirectory,
    // The stars a user follows. Route::id: another user's public number (userInfoId), or empty
    // for the logged-in user's own list.
    FollowedStars,
    // The comics list (the discover hub opens it).
    Comics,
    // A news list of one kind. Route::id: the kind ("2" the star movie group, else the star
    // activities).
    StarMovieGroup,
    // The users a user follows or his fans. Route::id: whose lists (another user's id; empty for
    // the logged-in user's own); extras: the list (type) and whose (viewType).
    FocusAndFans,
    // The star trails a user collected. Route::id and extras.viewType as for FocusAndFans.
    MyStarTrace,
    // The activities a user joined. Route::id and extras.viewType as for FocusAndFans.
    MyActivity,
    // Every news channel; extras: the channels the opener holds (a QList<NewsTypeModel>).
    NewsCategories,
    // The live rooms (the discover hub opens it).
    LiveList,
    // The chat list of a live room (its toolbar opens it). Route::id: the room's liveInfoId.
    LiveBarrage,
};

// Every destination, in declaration order.
const QList<Destination>& allDestinations();
// The destination's name as written above, for log lines and test names.
QString destinationName(Destination destination);
