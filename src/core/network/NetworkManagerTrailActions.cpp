// The request builders of star trails (lists, filters, detail, itinerary, tips) and of the
// comments, collecting and sharing that the detail screens have in common.
#include "core/network/NetworkManager.h"

#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

DataTask NetworkManager::getRequestForStarTrailDateListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailDateList"), {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailTypeListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailTypeList"), {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailCityListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryCityOfStarTrail"), {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForProvinceListWithType(const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryProvinceLimitList"), { { KEY("type"), type } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForCityListWithType(
    const QString& type, const QString& provinceCode, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(
        KEY("QueryCityLimitList"), { { KEY("type"), type }, { KEY("provinceCode"), provinceCode } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailHotCitySucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailHotCityList"), {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForSatrTrailListWithTypeID(const QString& typeID, const QString& dateID, const QString& cityCode,
    const QString& provinceCode, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailList"),
        {
            { KEY("typeId"), typeID },
            { KEY("dateId"), dateID },
            { KEY("cityCode"), cityCode },
            { KEY("provinceCode"), provinceCode },
            { KEY("startRow"), page },
            { KEY("pageSize"), pageSize },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailDetailWithStarTrailInfoID(
    const QString& starTrailInfoID, const QString& isSeachIn, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailDetail"),
        { { KEY("starTrailInfoId"), starTrailInfoID }, { KEY("isSeachIn"), isSeachIn }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForPerformerWithUnionID(
    const QString& unionID, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryAcessStarInfos"), { { KEY("unionId"), unionID }, { KEY("type"), type } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailJoinWayWithStarTrailInfoID(
    const QString& starTrailInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailChannelList"), { { KEY("starTrailInfoId"), starTrailInfoID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTrailRelatedNewsListWithStarTrailID(
    const QString& starTrailID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailOfNewsById"),
        { { KEY("starTrailId"), starTrailID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForRecommendStarTrailListWithStarTrailID(
    const QString& starTrailID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryRecStarTrailList"), { { KEY("starTrailId"), starTrailID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForHighlightsWithID(
    const QString& resourceID, int resourceType, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    const bool activity = resourceType == 0;
    return getAction(activity ? KEY("QueryActMultimediaList") : KEY("QueryStarTrailMultimediaList"),
        { { activity ? KEY("actId") : KEY("starTrailInfo"), resourceID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForRecommendActivityWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActByStarTrailId"), { { KEY("starTrailId"), starTrailID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTravelListWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, const QString& holdTime, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarJourney"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID }, { KEY("holdTime"), holdTime } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarTravelCalendarListWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarJourneyCalendar"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForStarIsFocusedWithID(const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(
        KEY("QueryIsFocusedStar"), { { KEY("starInfoId"), starInfoID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestPayOrCancelAttentionStarWithUserId(
    const QString& userId, const QString& se, const QString& starInfoId, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("PayOrCancelAttentionStar"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("starInfoId"), starInfoId } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::postRequestBrokeNewsStarTrailWithContent(const QString& content, const QString& address, const QString& longitude,
    const QString& latitude, const QString& province, const QString& town, const QString& imgUrl, const QString& holdTime, SucceedCallback succeed,
    FailedCallback failed)
{
    return postAction(KEY("AddStarTrail"),
        {
            { KEY("content"), content },
            { KEY("address"), address },
            { KEY("longitude"), longitude },
            { KEY("latitude"), latitude },
            { KEY("province"), province },
            { KEY("town"), town },
            { KEY("imgUrl"), imgUrl },
            { KEY("holdTime"), holdTime },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForUserAddStarTrailListWithWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryUserAddStarTrailList"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForCommentListWithPage(
    const QString& page, const QString& pageSize, const QString& actID, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryUserQueByActId"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("actId"), actID }, { KEY("type"), type } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForPublishCommentWithContent(const QString& content, const QString& session, const QString& type,
    const QString& actID, const QString& userQueAnswerID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("InsertUserQueNew"),
        { { KEY("content"), content }, { KEY("se"), session }, { KEY("type"), type }, { KEY("actId"), actID },
            { KEY("userQueAnswerId"), userQueAnswerID } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForCollectWithUserID(
    const QString& userID, const QString& destType, const QString& destID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AddOrCancelCollect"), { { KEY("userId"), userID }, { KEY("destType"), destType }, { KEY("destId"), destID } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForShareSucceedWithContentID(
    const QString& contentID, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("UserShare"), { { KEY("contentId"), contentID }, { KEY("type"), type }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed));
}
