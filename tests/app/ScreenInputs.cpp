/*
 * Reads back the inputs a made screen holds, as a map keyed by each input's name, so the factory
 * test can compare it with a row's expected map. Each known screen class is tried in turn with
 * qobject_cast, which succeeds for that class or a subclass, and the first match returns its
 * getters' values. Record lists are reduced to the ids of their records, in order, so they compare
 * as a QStringList. A screen of none of these classes gives an empty map.
 */
#include "ScreenInputs.h"

#include "account/settings/SetViewController.h"
#include "activities/apply/InfoEditViewController.h"
#include "activities/detail/ActivityDetailViewController.h"
#include "activities/order/ApplyViewController.h"
#include "core/web/WebViewController.h"
#include "live/UserLiveDetailViewController.h"
#include "live/chat/BarrageViewController.h"
#include "mine/chat/FeedbackViewController.h"
#include "mine/friend/FriendViewController.h"
#include "mine/lists/FocusAndFansVC.h"
#include "mine/lists/MyActivityViewController.h"
#include "mine/lists/MyStarTraceViewController.h"
#include "news/detail/NewsDetailViewController.h"
#include "news/lists/NewsCategoryViewController.h"
#include "news/lists/NewsViewController.h"
#include "news/lists/StarMovieGroupVC.h"
#include "search/SearchResultViewController.h"
#include "stars/media/ImageDetailViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "stars/performers/PerformerViewController.h"
#include "trails/detail/TraceDetailViewController.h"
#include "trails/itinerary/TravelViewController.h"
#include "trails/list/AllStarTrailViewController.h"
#include "trails/map/MapViewController.h"

// The first cast that succeeds decides the result, so a class placed above a class derived from it
// would take that class's screens too.
QVariantMap screenInputs(ViewController* screen)
{
    if (auto* activity = qobject_cast<ActivityDetailViewController*>(screen))
        return { { "activityID", activity->activityID() } };
    if (auto* trail = qobject_cast<TraceDetailViewController*>(screen))
        return { { "starTrailID", trail->starTrailID() }, { "isSeachIn", trail->isSeachIn() } };
    if (auto* trails = qobject_cast<AllStarTrailViewController*>(screen))
        return { { "typeID", trails->typeID() } };
    if (auto* itinerary = qobject_cast<TravelViewController*>(screen))
        return { { "starID", itinerary->starID() }, { "starName", itinerary->starName() }, { "starHeadURL", itinerary->starHeadURL() } };
    if (auto* news = qobject_cast<NewsDetailViewController*>(screen))
        return { { "newsID", news->newsID() } };
    if (auto* channel = qobject_cast<NewsViewController*>(screen))
        return { { "newsTypeID", channel->typeModel().newsTypeID }, { "newsTypeName", channel->typeModel().newsTypeName } };
    if (auto* group = qobject_cast<StarMovieGroupVC*>(screen))
        return { { "type", group->type() } };
    // The channel list reports only each channel's newsTypeID, in list order.
    if (auto* channels = qobject_cast<NewsCategoryViewController*>(screen)) {
        QStringList ids;
        for (const NewsTypeModel& channel : channels->newsCategoryAry())
            ids << channel.newsTypeID;
        // An empty channel list still yields the key with an empty QStringList, which differs from
        // having no key at all.
        return { { "newsCategoryAry", ids } };
    }
    if (auto* results = qobject_cast<SearchResultViewController*>(screen))
        return { { "currentKeyWord", results->currentKeyWord() }, { "currentSearchTypew", results->currentSearchTypew() } };
    if (auto* page = qobject_cast<WebViewController*>(screen))
        return { { "url", page->url() }, { "navTitle", page->navTitle() } };
    if (auto* live = qobject_cast<UserLiveDetailViewController*>(screen))
        return { { "liveID", live->liveID() } };
    if (auto* chat = qobject_cast<BarrageViewController*>(screen))
        return { { "liveID", chat->liveID() } };
    // Performers are reduced to starInfoID strings. Stars made from the numbers 7 and 3 are
    // expected back as "7" and "3", so the record holds the id as text.
    if (auto* performers = qobject_cast<PerformerViewController*>(screen)) {
        QStringList ids;
        for (const StarModel& star : performers->performerAry())
            ids << star.starInfoID;
        return { { "performerAry", ids } };
    }
    if (auto* media = qobject_cast<StarMediaViewController*>(screen))
        return { { "resourceID", media->resourceID() }, { "resourceType", media->resourceType() } };
    // The viewer reports only the unionID of each HighlightsModel, plus its position. Records of
    // another type are expected to leave this list empty.
    if (auto* viewer = qobject_cast<ImageDetailViewController*>(screen)) {
        QStringList ids;
        for (const HighlightsModel& highlight : viewer->mediaAry())
            ids << highlight.unionID;
        return { { "mediaAry", ids }, { "position", viewer->position() } };
    }
    if (auto* map = qobject_cast<MapViewController*>(screen))
        return { { "titleStr", map->titleStr() }, { "addressStr", map->addressStr() }, { "latitude", map->latitude() },
            { "longitude", map->longitude() } };
    if (auto* friendPage = qobject_cast<FriendViewController*>(screen))
        return { { "userId", friendPage->userId() }, { "userInfoId", friendPage->userInfoId() } };
    if (auto* order = qobject_cast<ApplyViewController*>(screen))
        return { { "actID", order->actID() } };
    // A form with no ActDetailModel gives a null QString rather than failing, matching the "apply
    // form without a record" row.
    if (auto* form = qobject_cast<InfoEditViewController*>(screen))
        return { { "actInfoID", form->actDetailModel() ? form->actDetailModel()->actInfoID : QString() } };
    if (auto* settings = qobject_cast<SetViewController*>(screen))
        return { { "weixinId", settings->weixinId() }, { "weiboId", settings->weiboId() }, { "qqId", settings->qqId() } };
    if (auto* feedback = qobject_cast<FeedbackViewController*>(screen))
        return { { "msgType", feedback->msgType() }, { "sender", feedback->sender() }, { "nickName", feedback->nickName() } };
    if (auto* lists = qobject_cast<FocusAndFansVC*>(screen))
        return { { "type", lists->type() }, { "viewType", lists->viewType() }, { "userId", lists->userId() } };
    if (auto* trails = qobject_cast<MyStarTraceViewController*>(screen))
        return { { "viewType", trails->viewType() }, { "userId", trails->userId() } };
    if (auto* activities = qobject_cast<MyActivityViewController*>(screen))
        return { { "viewType", activities->viewType() }, { "userId", activities->userId() } };
    // Reached by screens that take no inputs and by any class not listed above.
    return {};
}
