/*
 * Holds the three action lists the sweep tests work with: a hand-kept map from each sweep row's
 * name to the API actions its screen sends, a map of actions that no row sends with the reason for
 * each, and the full list of actions taken from an included array. The two maps are built on first
 * use and live for the rest of the program. The full list is rebuilt on every call, so the two
 * maps can be set against it to see whether every action is either named by some row or given a
 * reason.
 */
#include "SweepActions.h"

namespace {

// The initializers come entirely from the included file, pasted in textually, so it must hold only
// comma-separated string literals; their order and any repeats carry straight into
// `applicationActions`. The unnamed namespace keeps the array private to this file.
const char* const kApplicationActions[] = {
#include "sweep/ApiActions.inc"
};

} // namespace

// The map is a function-local static, so it is built once on the first call, and the returned
// reference stays valid afterwards. QMap keeps its keys sorted, so iteration runs alphabetically
// by row name rather than in the order written here.
const QMap<QString, QStringList>& sweepRowActions()
{
    // One action can belong to several rows, for example "AddOrCancelCollect" under activity,
    // trail and news, or "QueryNewsListByType" under news channel, comics and star movie group.
    // Variants of a screen, such as "home, logged out", are separate keys with their own lists.
    // Rows such as "map" and "web page" send nothing and hold empty lists.
    static const QMap<QString, QStringList> actions{
        { "home", { "QueryActList", "QueryAllNewsList", "QueryHeatStarTrailList", "QueryLatestStarJourneyByUser", "QueryNewsTypeList",
                      "QueryRecToApp", "QueryTodayRecStarTrailList" } },
        { "home, logged out", { "QueryActList", "QueryAllNewsList", "QueryNewsTypeList", "QueryRecToApp" } },
        { "launch", { "CheckAppVersion", "QueryHeatStarTrailList", "QueryLatestStarJourneyByUser", "QueryRecToApp", "QueryTodayRecStarTrailList" } },
        { "search", { "QueryHeatSearchKeyWords", "QueryHotSearchStarTrailList" } },
        { "discover", { "QueryAnLiStarTrail" } },
        { "login", { "QueryUserInfoDetails", "UserLoginByMD5", "UserThirdLogin" } },
        { "activity", { "AddOrCancelCollect", "InsertUserQueNew", "QueryAcessStarInfos", "QueryActChannelList", "QueryActDetail",
                          "QueryActMultimediaList", "QueryActPrizeList", "QueryUserQueByActId", "UserShare" } },
        { "trail", { "AddOrCancelCollect", "InsertUserQueNew", "QueryAcessStarInfos", "QueryActByStarTrailId", "QueryRecStarTrailList",
                       "QueryStarTrailChannelList", "QueryStarTrailDetail", "QueryStarTrailMultimediaList", "QueryStarTrailOfNewsById",
                       "QueryUserQueByActId", "UserShare" } },
        { "all trails", { "QueryCityLimitList", "QueryProvinceLimitList", "QueryStarTrailDateList", "QueryStarTrailHotCityList", "QueryStarTrailList",
                            "QueryStarTrailTypeList" } },
        { "itinerary", { "PayOrCancelAttentionStar", "QueryIsFocusedStar", "QueryStarJourney", "QueryStarJourneyCalendar", "UserShare" } },
        { "news", { "AddOrCancelCollect", "InsertUserQueNew", "QueryAcessStarInfos", "QueryNewsDetail", "QueryUserQueByActId", "UserShare" } },
        { "news channel", { "QueryNewsListByType" } },
        { "search results", { "SearchActByKeyword", "SearchNewsByKeyword", "SearchStarTrailByKeyword" } },
        { "live room", { "AddLiveComment", "AddLiveFlower", "AddLiveImageText", "QueryLiveCommentList", "QueryLiveDetail",
                           "QueryLiveImageTextListPage", "QueryLiveImageTextListRefresh", "QueryStarTrailDetail", "UserShare" } },
        { "upcoming live room", { "AddLiveSubOrCancel", "QueryLiveCommentList", "QueryLiveDetail", "QueryStarTrailDetail" } },
        { "ended live room", { "QueryLiveCommentList", "QueryLiveDetail", "QueryLiveImageTextList", "QueryStarTrailDetail" } },
        { "live list", { "AddLiveSubOrCancel", "QueryStarTrailLiveList" } },
        { "live chat list", { "AddLiveComment", "QueryLiveCommentList" } },
        { "star media", { "QueryStarTrailMultimediaList" } },
        { "own page", { "AddPoint", "QueryUserInfoDetails" } },
        { "friend page", { "PayOrCancelAttentionUser", "QueryUserInfoDetails" } },
        { "apply form", { "ActPayBack", "AlipaySign", "JoinAct", "JoinWriteInfo" } },
        { "apply form, paid with points", { "JoinActByPoint", "JoinWriteInfo" } },
        { "tasks", { "AddPoint", "QueryPointTaskList" } },
        { "order detail", { "QueryUserJoinActDetail" } },
        { "tips list", { "QueryUserAddStarTrailList" } },
        { "settings", { "UserLoginOut", "UserThirdBind" } },
        { "settings, accounts bound", { "UserUnThirdBind" } },
        { "feedback", { "QueryIdeaList", "UserInsertIdea" } },
        { "private chat", { "QueryUserNoticeGroup", "UserSendEmail" } },
        { "star guide", { "BatchPayOrCancelAttentionStar", "QueryGuideStarList" } },
        { "star directory", { "QueryAllStarList" } },
        { "followed stars", { "PayOrCancelAttentionStar", "QueryUserFocusStarList" } },
        { "comics", { "QueryNewsListByType" } },
        { "star movie group", { "QueryNewsListByType" } },
        { "focus and fans", { "PayOrCancelAttentionUser", "QueryUserAttentionList" } },
        { "collected trails", { "QueryUserCollectStarTrail" } },
        { "joined activities", { "QueryUserCollectAct", "QueryUserJoinAct" } },
        { "message centre", { "QueryMessageList", "QueryNoticeList", "QueryUserCommentList" } },
        { "points log", { "QueryUserPointLogList" } },
        { "city picker", { "QueryCities" } },
        { "star page", { "PayOrCancelAttentionStar", "PayOrCancelAttentionUser", "QueryStarAlbumList", "QueryStarFans", "QueryStarInfo",
                           "QueryStarNewsInfos", "QueryStarVedioCollections" } },
        { "registration", { "UserSendCode" } },
        { "profile completion", { "UserRegistByMD5" } },
        { "password reset form", { "ResetUserPassword", "UserSendCode" } },
        { "phone binding form", { "UserPhoneBind", "UserSendCode" } },
        { "phone change form", { "UpdateUserPhone", "UserSendCode" } },
        { "logged-in password reset form", { "ResetUserPassword", "UserSendCode" } },
        { "password change", { "UpdateUserPasswordByMD5" } },
        { "merchandise", { "QueryHobbyList" } },
        { "web page", {} },
        { "performers", {} },
        { "media viewer", {} },
        { "map", {} },
        { "tip form", { "AddStarTrail" } },
        { "profile editor", { "UserUpdateInfo" } },
        { "news channels", {} },
        { "phone binding", {} },
    };
    // Returns a reference to the static map, never a copy, so callers must not hold it past
    // program exit.
    return actions;
}

const QMap<QString, QString>& actionsWithoutARow()
{
    // The client can ask these, and no screen does: the address book, the near activities, the
    // topics and the older star lists have no screen of their own (yet). A screen that comes to
    // ask one sends an action its row does not name, which fails `EveryRowsActions`.
    const QString noScreen = QStringLiteral("no screen asks it");
    // Every value is the same `noScreen` text. `noScreen` is constructed on each call, but only
    // the first call's copy goes into the static map, and later calls just return that map.
    static const QMap<QString, QString> reasons{
        { "DeleteUserAddress", noScreen },
        { "InsertUserAddress", noScreen },
        { "QueryAllStarListByUserId", noScreen },
        { "QueryCityOfStarTrail", noScreen },
        { "QueryNearAct", noScreen },
        { "QueryStarImgList", noScreen },
        { "QueryStarList", noScreen },
        { "QueryStarVedioList", noScreen },
        { "QueryTodayStarTrailList", noScreen },
        { "QueryTopicInfo", noScreen },
        { "QueryUserAddress", noScreen },
        { "QueryUserFocusStars", noScreen },
        { "UpdateUserAddress", noScreen },
        { "UpdateUserAddressCommon", noScreen },
    };
    // Like `sweepRowActions`, this returns a reference to a map built once.
    return reasons;
}

// Unlike the two maps, this returns a fresh list by value on each call, in the array's order, with
// any repeats kept.
QStringList applicationActions()
{
    QStringList actions;
    // Each C string is read as Latin-1, one character per byte, which preserves plain ASCII action
    // names exactly.
    for (const char* action : kApplicationActions)
        actions << QString::fromLatin1(action);
    return actions;
}
