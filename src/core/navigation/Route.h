#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/navigation/Destination.h"

class QDebug;
struct ActDetailModel;
struct HighlightsModel;
struct StarModel;

// Where a tap, a push notice or a banner leads: the destination, its main input (`id`: an id, a
// keyword or an address, as the destination says), the few other inputs some destinations take,
// and whether the screen is pushed on the stack the user sees or presented in a stack of its own.
// Router::open() opens it; the destination's factory (ScreenRegistry) hands the inputs to the
// screen through its typed setters.
struct Route
{
    enum class Presentation {
        // Pushed, animated, on the navigation stack on top, with the tab bar hidden.
        Pushed,
        // Presented, animated, inside a navigation stack of its own (bar hidden, opaque).
        Presented,
    };

    // The inputs beside `id`. Each destination reads only its own.
    struct Extras
    {
        // WebPage: the page's title. NewsList: the channel's name.
        QString title;
        // StarItinerary: the star's name and the address of its head picture.
        QString starName;
        QString starHeadURL;
        // TrailDetail: opened from search results, which the detail request tells the server.
        bool isSeachIn = false;
        // SearchResults: the list shown first (0 news, 1 star trails, 2 activities); none: the
        // screen's own choice.
        std::optional<int> searchType;
        // Performers, ImageDetail and InfoEdit: the records the opener hands over (a QList<StarModel>,
        // a QList<HighlightsModel> or a std::shared_ptr<ActDetailModel>). Held as a variant because
        // their types belong to the stars and activities areas.
        QVariant records;
        // StarMedia: 1 for a star trail's highlights, 0 for an activity's.
        int resourceType = 0;
        // ImageDetail: the index of the tapped highlight in `records`.
        int position = 0;
        // Map: the address line under `title`, and the place's coordinate.
        QString address;
        double latitude = 0;
        double longitude = 0;
        // Settings: the ids of the bound WeChat, Weibo and QQ accounts (empty: none bound).
        QString weixinId;
        QString weiboId;
        QString qqId;
        // Feedback: the message type and the other side of the chat.
        int msgType = 0;
        QString sender;
        QString nickName;
        // FocusAndFans: 0 the follows, 1 the fans. FocusAndFans, MyStarTrace, MyActivity: 0 the
        // logged-in user's own lists, 1 another user's.
        int type = 0;
        int viewType = 0;
        // FriendPage: the user's public number, where the opener knows it.
        QString userInfoId;

        bool operator==(const Extras&) const = default;
    };

    Destination destination = Destination::Home;
    QString id;
    Extras extras;
    Presentation presentation = Presentation::Pushed;

    bool isPresented() const { return presentation == Presentation::Presented; }
    bool operator==(const Route&) const = default;

    // ---- The routes other areas open -------------------------------------------------------
    static Route to(Destination destination, const QString& id = {});
    static Route activityDetail(const QString& activityID);
    static Route trailDetail(const QString& starTrailID, bool isSeachIn = false);
    static Route allStarTrails(const QString& typeID);
    static Route starItinerary(const QString& starID, const QString& starName, const QString& starHeadURL);
    static Route newsDetail(const QString& newsID);
    static Route newsList(const QString& newsTypeID, const QString& newsTypeName);
    // Presented with its own navigation stack, over the screen the user sees.
    static Route searchResults(const QString& keyword, std::optional<int> searchType);
    // Router opens it only for a web address (WebAddress).
    static Route webPage(const QString& address, const QString& title);
    static Route liveRoom(const QString& liveID);
    static Route starMedia(const QString& resourceID, int resourceType);
    static Route map(const QString& titleStr, const QString& addressStr, double latitude, double longitude);
    static Route friendPage(const QString& userId, const QString& userInfoId = {});
    static Route actOrderDetail(const QString& actID);
    static Route settings(const QString& weixinId, const QString& weiboId, const QString& qqId);
    static Route feedback(int msgType, const QString& sender = {}, const QString& nickName = {});
    // The lists of the personal centre: the logged-in user's own (viewType 0) or another user's.
    static Route focusAndFans(int type, int viewType, const QString& userId = {});
    static Route myStarTrace(int viewType, const QString& userId = {});
    static Route myActivity(int viewType, const QString& userId = {});
    // These two carry the records of the stars area and are defined there (stars/StarRoutes.cpp):
    // an opener that holds such records links that area anyway.
    static Route performers(const QList<StarModel>& performerAry);
    static Route imageDetail(const QList<HighlightsModel>& mediaAry, int position);
    // The apply form of an activity, handed the very detail record its opener shows (defined in
    // activities/ActivityRoutes.cpp): the form writes the join id back into it.
    static Route infoEdit(const std::shared_ptr<ActDetailModel>& actDetailModel);
};

QDebug operator<<(QDebug debug, const Route& route);
