/*
 * Factory functions that build a Route for each destination, plus a debug printer. Each factory
 * starts from to(), which sets the destination and id and leaves every other field at its default,
 * and then fills in the extras that its destination reads. searchResults() is the only factory
 * that also marks its route as presented. The printer leaves a web address's query and user info
 * out of log lines.
 */
#include "core/navigation/Route.h"

#include "platform/foundation/LogText.h"

#include <QDebug>
#include <QUrl>

// The id is empty by default; Map, Settings and Feedback carry everything they need in extras.
Route Route::to(Destination destination, const QString& id)
{
    Route route;
    route.destination = destination;
    route.id = id;
    return route;
}

Route Route::activityDetail(const QString& activityID) { return to(Destination::ActivityDetail, activityID); }

Route Route::trailDetail(const QString& starTrailID, bool isSeachIn)
{
    Route route = to(Destination::TrailDetail, starTrailID);
    route.extras.isSeachIn = isSeachIn;
    return route;
}

Route Route::allStarTrails(const QString& typeID) { return to(Destination::AllStarTrails, typeID); }

Route Route::starItinerary(const QString& starID, const QString& starName, const QString& starHeadURL)
{
    Route route = to(Destination::StarItinerary, starID);
    route.extras.starName = starName;
    route.extras.starHeadURL = starHeadURL;
    return route;
}

Route Route::newsDetail(const QString& newsID) { return to(Destination::NewsDetail, newsID); }

Route Route::newsList(const QString& newsTypeID, const QString& newsTypeName)
{
    Route route = to(Destination::NewsList, newsTypeID);
    route.extras.title = newsTypeName;
    return route;
}

Route Route::searchResults(const QString& keyword, std::optional<int> searchType)
{
    Route route = to(Destination::SearchResults, keyword);
    route.extras.searchType = searchType;
    // The only factory here that changes the presentation from its default.
    route.presentation = Presentation::Presented;
    return route;
}

Route Route::webPage(const QString& address, const QString& title)
{
    Route route = to(Destination::WebPage, address);
    route.extras.title = title;
    return route;
}

Route Route::liveRoom(const QString& liveID) { return to(Destination::LiveRoom, liveID); }

Route Route::starMedia(const QString& resourceID, int resourceType)
{
    Route route = to(Destination::StarMedia, resourceID);
    route.extras.resourceType = resourceType;
    return route;
}

Route Route::map(const QString& titleStr, const QString& addressStr, double latitude, double longitude)
{
    // No id: the map takes its place only from the extras.
    Route route = to(Destination::Map);
    route.extras.title = titleStr;
    route.extras.address = addressStr;
    route.extras.latitude = latitude;
    route.extras.longitude = longitude;
    return route;
}

Route Route::friendPage(const QString& userId, const QString& userInfoId)
{
    Route route = to(Destination::FriendPage, userId);
    route.extras.userInfoId = userInfoId;
    return route;
}

Route Route::actOrderDetail(const QString& actID) { return to(Destination::ActOrderDetail, actID); }

Route Route::settings(const QString& weixinId, const QString& weiboId, const QString& qqId)
{
    Route route = to(Destination::Settings);
    route.extras.weixinId = weixinId;
    route.extras.weiboId = weiboId;
    route.extras.qqId = qqId;
    return route;
}

Route Route::feedback(int msgType, const QString& sender, const QString& nickName)
{
    Route route = to(Destination::Feedback);
    route.extras.msgType = msgType;
    route.extras.sender = sender;
    route.extras.nickName = nickName;
    return route;
}

Route Route::focusAndFans(int type, int viewType, const QString& userId)
{
    // An empty userId means the logged-in user's own lists.
    Route route = to(Destination::FocusAndFans, userId);
    route.extras.type = type;
    route.extras.viewType = viewType;
    return route;
}

Route Route::myStarTrace(int viewType, const QString& userId)
{
    Route route = to(Destination::MyStarTrace, userId);
    route.extras.viewType = viewType;
    return route;
}

Route Route::myActivity(int viewType, const QString& userId)
{
    Route route = to(Destination::MyActivity, userId);
    route.extras.viewType = viewType;
    return route;
}

QDebug operator<<(QDebug debug, const Route& route)
{
    // Restores the stream's spacing and quoting when the function returns, so the caller's later
    // output is unaffected.
    const QDebugStateSaver saver(debug);
    // A news route prints as "Route(NewsDetail, 12)". An address or id, when there is one, follows
    // the name after a comma.
    debug.nospace().noquote() << "Route(" << destinationName(route.destination);
    // A web address may carry a session or other private values in its query: left out.
    if (route.destination == Destination::WebPage)
        debug << ", " << QUrl(route.id).toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    else if (!route.id.isEmpty())
        // An id is the server's or a push's to choose.
        debug << ", " << LogText::escaped(route.id);
    // A presented search route prints as "Route(SearchResults, <keyword>, presented)". An address
    // with a query prints without the part after "?", and without any user name or password; the
    // fragment stays.
    if (route.isPresented())
        debug << ", presented";
    debug << ')';
    return debug;
}
