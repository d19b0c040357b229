/*
 * Lists the destinations and gives each one its name. allDestinations() builds its list once, on
 * the first call, as a function-local static that is initialised only once even with concurrent
 * callers. After that it returns the same list by reference. destinationName() maps each
 * enumerator to its own spelling through a switch, with a numbered fallback for values outside the
 * enum. Adding a destination means adding it both to the list, in declaration order, and to the
 * switch.
 */
#include "core/navigation/Destination.h"

const QList<Destination>& allDestinations()
{
    // Must name every enumerator exactly once, in the enum's order, since callers rely on it as
    // the full set in declaration order.
    static const QList<Destination> all = {
        Destination::Home,
        Destination::Search,
        Destination::Discover,
        Destination::Login,
        Destination::ActivityDetail,
        Destination::TrailDetail,
        Destination::AllStarTrails,
        Destination::StarItinerary,
        Destination::NewsDetail,
        Destination::NewsList,
        Destination::SearchResults,
        Destination::WebPage,
        Destination::LiveRoom,
        Destination::Performers,
        Destination::StarMedia,
        Destination::ImageDetail,
        Destination::Map,
        Destination::Mine,
        Destination::FriendPage,
        Destination::InfoEdit,
        Destination::TaskList,
        Destination::ActOrderDetail,
        Destination::TipsList,
        Destination::TipForm,
        Destination::ProfileEditor,
        Destination::Settings,
        Destination::Feedback,
        Destination::StarGuide,
        Destination::StarDirectory,
        Destination::FollowedStars,
        Destination::Comics,
        Destination::StarMovieGroup,
        Destination::FocusAndFans,
        Destination::MyStarTrace,
        Destination::MyActivity,
        Destination::NewsCategories,
        Destination::LiveList,
        Destination::LiveBarrage,
    };
    // Returned by reference to the static, so all callers share one list and no copy is made
    // unless a caller takes one.
    return all;
}

QString destinationName(Destination destination)
{
    // There is no default case, so a compiler warning about unhandled enumerators (such as
    // -Wswitch) flags a destination that was added without a name.
    switch (destination) {
    // Each name is the enumerator's own spelling, so log lines and test names can be matched back
    // to the enum.
    case Destination::Home:
        return QStringLiteral("Home");
    case Destination::Search:
        return QStringLiteral("Search");
    case Destination::Discover:
        return QStringLiteral("Discover");
    case Destination::Login:
        return QStringLiteral("Login");
    case Destination::ActivityDetail:
        return QStringLiteral("ActivityDetail");
    case Destination::TrailDetail:
        return QStringLiteral("TrailDetail");
    case Destination::AllStarTrails:
        return QStringLiteral("AllStarTrails");
    case Destination::StarItinerary:
        return QStringLiteral("StarItinerary");
    case Destination::NewsDetail:
        return QStringLiteral("NewsDetail");
    case Destination::NewsList:
        return QStringLiteral("NewsList");
    case Destination::SearchResults:
        return QStringLiteral("SearchResults");
    case Destination::WebPage:
        return QStringLiteral("WebPage");
    case Destination::LiveRoom:
        return QStringLiteral("LiveRoom");
    case Destination::Performers:
        return QStringLiteral("Performers");
    case Destination::StarMedia:
        return QStringLiteral("StarMedia");
    case Destination::ImageDetail:
        return QStringLiteral("ImageDetail");
    case Destination::Map:
        return QStringLiteral("Map");
    case Destination::Mine:
        return QStringLiteral("Mine");
    case Destination::FriendPage:
        return QStringLiteral("FriendPage");
    case Destination::InfoEdit:
        return QStringLiteral("InfoEdit");
    case Destination::TaskList:
        return QStringLiteral("TaskList");
    case Destination::ActOrderDetail:
        return QStringLiteral("ActOrderDetail");
    case Destination::TipsList:
        return QStringLiteral("TipsList");
    case Destination::TipForm:
        return QStringLiteral("TipForm");
    case Destination::ProfileEditor:
        return QStringLiteral("ProfileEditor");
    case Destination::Settings:
        return QStringLiteral("Settings");
    case Destination::Feedback:
        return QStringLiteral("Feedback");
    case Destination::StarGuide:
        return QStringLiteral("StarGuide");
    case Destination::StarDirectory:
        return QStringLiteral("StarDirectory");
    case Destination::FollowedStars:
        return QStringLiteral("FollowedStars");
    case Destination::Comics:
        return QStringLiteral("Comics");
    case Destination::StarMovieGroup:
        return QStringLiteral("StarMovieGroup");
    case Destination::FocusAndFans:
        return QStringLiteral("FocusAndFans");
    case Destination::MyStarTrace:
        return QStringLiteral("MyStarTrace");
    case Destination::MyActivity:
        return QStringLiteral("MyActivity");
    case Destination::NewsCategories:
        return QStringLiteral("NewsCategories");
    case Destination::LiveList:
        return QStringLiteral("LiveList");
    case Destination::LiveBarrage:
        return QStringLiteral("LiveBarrage");
    }
    // Reached only for an integer cast to Destination that matches no enumerator; a value of 99,
    // for example, yields "Destination(99)".
    return QStringLiteral("Destination(%1)").arg(int(destination));
}
