// The request builders of the home screen's tabs, the search page and its results, the news lists
// and the news detail, and the discover hub.
#include "core/network/NetworkManager.h"

#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

namespace {

// The paging pair that most lists send.
NetworkManager::Parameters paging(const QString& startRow, const QString& pageSize)
{
    return { { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } };
}

NetworkManager::Parameters keywordPage(const QString& keyword, const QString& startRow, const QString& pageSize)
{
    NetworkManager::Parameters parameters = paging(startRow, pageSize);
    parameters.insert(KEY("keyword"), keyword);
    return parameters;
}

} // namespace

DataTask NetworkManager::getRequestForNewsTypeWithSucceedCallback(SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryNewsTypeList"), {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForNewsListWithPage(const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryAllNewsList"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForLatelySatrTrailWithSession(const QString& session, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryLatestStarJourneyByUser"), { { KEY("se"), session } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForTodaySatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryTodayRecStarTrailList"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForHotSatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryHeatStarTrailList"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActivityListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActList"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForHotKeywordListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryHeatSearchKeyWords"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForHotSearchSatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryHotSearchStarTrailList"), paging(page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForSatrTrailListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("SearchStarTrailByKeyword"), keywordPage(keyWord, page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForNewsListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("SearchNewsByKeyword"), keywordPage(keyWord, page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActivityListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("SearchActByKeyword"), keywordPage(keyWord, page, pageSize), std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForNewsDetailWithNewsInfoID(const QString& newsInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryNewsDetail"), { { KEY("newsInfoId"), newsInfoID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestFindApiWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, const QString& newsTypeId, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryNewsListByType"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("newsTypeId"), newsTypeId } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestStarAroundWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryHobbyList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestQueryAnLiStarTrailWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryAnLiStarTrail"), { { KEY("se"), se } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForNearActivityListWithSession(const QString& session, const QString& queryType, const QString& longitude,
    const QString& latitude, const QString& starName, const QString& searchType, const QString& page, const QString& pageSize,
    SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryNearAct"),
        {
            { KEY("se"), session },
            { KEY("queryType"), queryType },
            { KEY("longitude"), longitude },
            { KEY("latitude"), latitude },
            { KEY("starName"), starName },
            { KEY("searchType"), searchType },
            { KEY("startRow"), page },
            { KEY("pageSize"), pageSize },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForTraceListWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& city,
    int traceType, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(traceType != 0 ? KEY("QueryRecStarTrailList") : KEY("QueryTodayStarTrailList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID }, { KEY("city"), city } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForSubjectListUserID(
    const QString& userID, const QString& type, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryTopicInfo"),
        { { KEY("userId"), userID }, { KEY("topicTypeId"), type }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } }, std::move(succeed),
        std::move(failed));
}
