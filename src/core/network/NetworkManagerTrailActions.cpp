// The request builders of star trails (lists, filters, detail, itinerary, tips) and of the
// comments, collecting and sharing that the detail screens have in common.
#include "core/network/NetworkManager.h"

// Builds each key as a QString literal at compile time.
#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

// The empty braces pass an empty table, because the date list takes no argument. Only the maker
// and the callbacks go on to getActionMaking.
ReadTask NetworkManager::getRequestForStarTrailDateListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarTrailDateList"), {}, std::move(make), std::move(succeed), std::move(failed)));
}

// This is the same shape as the date list, under another action.
ReadTask NetworkManager::getRequestForStarTrailTypeListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarTrailTypeList"), {}, std::move(make), std::move(succeed), std::move(failed)));
}

// It takes neither arguments nor a maker, so it goes through getAction with an empty table.
ReadTask NetworkManager::getRequestForStarTrailCityListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryCityOfStarTrail"), {}, std::move(succeed), std::move(failed)));
}

// `type` is the only key here, and the maker goes to getActionMaking.
ReadTask NetworkManager::getRequestForProvinceListWithType(const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryProvinceLimitList"), { { KEY("type"), type } }, std::move(make), std::move(succeed), std::move(failed)));
}

// provinceCode is sent next to `type`, so the cities asked for are those of one province.
ReadTask NetworkManager::getRequestForCityListWithType(
    const QString& type, const QString& provinceCode, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryCityLimitList"), { { KEY("type"), type }, { KEY("provinceCode"), provinceCode } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// It takes no arguments, like the date and type lists.
ReadTask NetworkManager::getRequestForStarTrailHotCitySucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarTrailHotCityList"), {}, std::move(make), std::move(succeed), std::move(failed)));
}

// Six keys are sent in a fixed table. cityCode and provinceCode are both always included, and
// `page` goes under startRow. Callers must pass the filters in this signature's order: type, date,
// city, then province.
ReadTask NetworkManager::getRequestForSatrTrailListWithTypeID(const QString& typeID, const QString& dateID, const QString& cityCode,
    const QString& provinceCode, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarTrailList"),
        {
            { KEY("typeId"), typeID },
            { KEY("dateId"), dateID },
            { KEY("cityCode"), cityCode },
            { KEY("provinceCode"), provinceCode },
            { KEY("startRow"), page },
            { KEY("pageSize"), pageSize },
        },
        std::move(make), std::move(succeed), std::move(failed)));
}

// The session here is read from session() rather than taken as a parameter. isSeachIn is sent
// exactly as given.
ReadTask NetworkManager::getRequestForStarTrailDetailWithStarTrailInfoID(
    const QString& starTrailInfoID, const QString& isSeachIn, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarTrailDetail"),
        { { KEY("starTrailInfoId"), starTrailInfoID }, { KEY("isSeachIn"), isSeachIn }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed)));
}

// unionId and type are sent together, and the maker is passed on.
ReadTask NetworkManager::getRequestForPerformerWithUnionID(
    const QString& unionID, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(
        KEY("QueryAcessStarInfos"), { { KEY("unionId"), unionID }, { KEY("type"), type } }, std::move(make), std::move(succeed), std::move(failed)));
}

// The trail's id is sent under starTrailInfoId, the same key the detail request uses.
ReadTask NetworkManager::getRequestForStarTrailJoinWayWithStarTrailInfoID(
    const QString& starTrailInfoID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(
        KEY("QueryStarTrailChannelList"), { { KEY("starTrailInfoId"), starTrailInfoID } }, std::move(make), std::move(succeed), std::move(failed)));
}

// The id travels under starTrailId, not starTrailInfoId, although the detail and channel requests
// use the latter.
ReadTask NetworkManager::getRequestForStarTrailRelatedNewsListWithStarTrailID(
    const QString& starTrailID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarTrailOfNewsById"),
        { { KEY("starTrailId"), starTrailID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } }, std::move(make), std::move(succeed),
        std::move(failed)));
}

// It has no maker, so it goes through getAction with the trail's id only.
ReadTask NetworkManager::getRequestForRecommendStarTrailListWithStarTrailID(
    const QString& starTrailID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryRecStarTrailList"), { { KEY("starTrailId"), starTrailID } }, std::move(succeed), std::move(failed)));
}

// resourceType 0 means an activity, giving QueryActMultimediaList with the id under actId. Every
// other value, such as 1 or -1, gives QueryStarTrailMultimediaList with the id under
// starTrailInfo.
ReadTask NetworkManager::getRequestForHighlightsWithID(const QString& resourceID, int resourceType, const QString& page, const QString& pageSize,
    SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    const bool activity = resourceType == 0;
    return ReadTask(getActionMaking(activity ? KEY("QueryActMultimediaList") : KEY("QueryStarTrailMultimediaList"),
        { { activity ? KEY("actId") : KEY("starTrailInfo"), resourceID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// The activities are asked for by the trail's id alone, through getAction.
ReadTask NetworkManager::getRequestForRecommendActivityWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryActByStarTrailId"), { { KEY("starTrailId"), starTrailID } }, std::move(succeed), std::move(failed)));
}

// holdTime is added to the star's id and the paging pair, and it is passed as given.
ReadTask NetworkManager::getRequestForStarTravelListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
    const QString& holdTime, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarJourney"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID }, { KEY("holdTime"), holdTime } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// It takes the same keys as the itinerary list, without holdTime.
ReadTask NetworkManager::getRequestForStarTravelCalendarListWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarJourneyCalendar"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } }, std::move(make), std::move(succeed),
        std::move(failed)));
}

// The session comes from session(), next to the star's id.
ReadTask NetworkManager::getRequestForStarIsFocusedWithID(const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryIsFocusedStar"), { { KEY("starInfoId"), starInfoID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed)));
}

// This differs from the star branch of getRequestPayOrCancelAttentionUserWithUserId: it sends
// userId as well as starInfoId.
SendRequest NetworkManager::getRequestPayOrCancelAttentionStarWithUserId(const QString& userId, const QString& se, const QString& starInfoId)
{
    return getSend(KEY("PayOrCancelAttentionStar"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("starInfoId"), starInfoId } });
}

// This is the only builder of these files that goes through postSend. All eight fields are sent as
// given, with no session key among them.
SendRequest NetworkManager::postRequestBrokeNewsStarTrailWithContent(const QString& content, const QString& address, const QString& longitude,
    const QString& latitude, const QString& province, const QString& town, const QString& imgUrl, const QString& holdTime)
{
    return postSend(KEY("AddStarTrail"), {
                                             { KEY("content"), content },
                                             { KEY("address"), address },
                                             { KEY("longitude"), longitude },
                                             { KEY("latitude"), latitude },
                                             { KEY("province"), province },
                                             { KEY("town"), town },
                                             { KEY("imgUrl"), imgUrl },
                                             { KEY("holdTime"), holdTime },
                                         });
}

// Paging comes from the arguments, while the session is read from session().
ReadTask NetworkManager::getRequestForUserAddStarTrailListWithWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryUserAddStarTrailList"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
            std::move(make), std::move(succeed), std::move(failed)));
}

// actID and type choose whose comments are listed, and page goes under startRow.
ReadTask NetworkManager::getRequestForCommentListWithPage(const QString& page, const QString& pageSize, const QString& actID, const QString& type,
    SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserQueByActId"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("actId"), actID }, { KEY("type"), type } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// The parameter named `session` hides the member function session() inside this body. What travels
// as se is therefore the caller's value.
SendRequest NetworkManager::getRequestForPublishCommentWithContent(
    const QString& content, const QString& session, const QString& type, const QString& actID, const QString& userQueAnswerID)
{
    return getSend(KEY("InsertUserQueNew"), { { KEY("content"), content }, { KEY("se"), session }, { KEY("type"), type }, { KEY("actId"), actID },
                                                { KEY("userQueAnswerId"), userQueAnswerID } });
}

// It has no se key. The user is named by userId, and destType with destID name what is collected
// or uncollected.
SendRequest NetworkManager::getRequestForCollectWithUserID(const QString& userID, const QString& destType, const QString& destID)
{
    return getSend(KEY("AddOrCancelCollect"), { { KEY("userId"), userID }, { KEY("destType"), destType }, { KEY("destId"), destID } });
}

SendRequest NetworkManager::getRequestForShareSucceedWithContentID(const QString& contentID, const QString& type)
{
    // contentID and type name what was shared, and the session is read from session().
    return getSend(KEY("UserShare"), { { KEY("contentId"), contentID }, { KEY("type"), type }, { KEY("se"), session() } });
}
