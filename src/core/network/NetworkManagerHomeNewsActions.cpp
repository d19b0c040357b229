// The request builders of the home screen's tabs, the search page and its results, the news lists
// and the news detail, and the discover hub.
#include "core/network/NetworkManager.h"

// Same meaning as the KEY in the other builder files; it is defined again because each file needs
// its own.
#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

namespace {

// The paging pair that most lists send.
NetworkManager::Parameters paging(const QString& startRow, const QString& pageSize)
{
    // Returns a two-entry set of parameters with no check on either value. For example,
    // paging("0", "20") gives startRow "0" and pageSize "20".
    return { { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } };
}

// Builds on paging and adds the keyword, so every keyword search sends the same three keys.
NetworkManager::Parameters keywordPage(const QString& keyword, const QString& startRow, const QString& pageSize)
{
    NetworkManager::Parameters parameters = paging(startRow, pageSize);
    // Traced example: keywordPage("sun", "10", "10") yields startRow 10, pageSize 10 and keyword
    // sun.
    parameters.insert(KEY("keyword"), keyword);
    return parameters;
}

} // namespace

// Sends no parameters; the caller's maker turns the returned news types into records.
ReadTask NetworkManager::getRequestForNewsTypeWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryNewsTypeList"), {}, std::move(make), std::move(succeed), std::move(failed)));
}

// paging() puts page under startRow unchanged, so whatever the caller passes as page is sent as
// the startRow value.
ReadTask NetworkManager::getRequestForNewsListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryAllNewsList"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

// The token is passed in as an argument rather than read from session().
ReadTask NetworkManager::getRequestForLatelySatrTrailWithSession(const QString& session, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryLatestStarJourneyByUser"), { { KEY("se"), session } }, std::move(succeed), std::move(failed)));
}

// This list and the next four builders send nothing but startRow and pageSize from paging(). They
// differ only in the action name.
ReadTask NetworkManager::getRequestForTodaySatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryTodayRecStarTrailList"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForHotSatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryHeatStarTrailList"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForActivityListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryActList"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForHotKeywordListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryHeatSearchKeyWords"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForHotSearchSatrTrailWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryHotSearchStarTrailList"), paging(page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

// keywordPage supplies all three keys. This search and the two keyword searches below differ only
// in the action name.
ReadTask NetworkManager::getRequestForSatrTrailListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(
        KEY("SearchStarTrailByKeyword"), keywordPage(keyWord, page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForNewsListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("SearchNewsByKeyword"), keywordPage(keyWord, page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForActivityListWithKeyWord(
    const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("SearchActByKeyword"), keywordPage(keyWord, page, pageSize), std::move(make), std::move(succeed), std::move(failed)));
}

// Unlike the lists above, this read adds the token from session() at build time, next to
// newsInfoId.
ReadTask NetworkManager::getRequestForNewsDetailWithNewsInfoID(const QString& newsInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryNewsDetail"), { { KEY("newsInfoId"), newsInfoID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed)));
}

// Every value, including the token se, comes from the caller. newsTypeId picks which type's news
// list is read.
ReadTask NetworkManager::getRequestFindApiWithSe(const QString& se, const QString& startRow, const QString& pageSize, const QString& newsTypeId,
    SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryNewsListByType"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("newsTypeId"), newsTypeId } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// Writes the startRow and pageSize keys by hand instead of calling paging(), next to the caller's
// se.
ReadTask NetworkManager::getRequestStarAroundWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryHobbyList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// Only the caller's token se is sent; the request has no paging.
ReadTask NetworkManager::getRequestQueryAnLiStarTrailWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryAnLiStarTrail"), { { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

// Takes no RecordsMaker, so it goes through getAction rather than getActionMaking. page is still
// sent under startRow, and all eight values are passed through as given.
ReadTask NetworkManager::getRequestForNearActivityListWithSession(const QString& session, const QString& queryType, const QString& longitude,
    const QString& latitude, const QString& starName, const QString& searchType, const QString& page, const QString& pageSize,
    SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryNearAct"),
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
        std::move(succeed), std::move(failed)));
}

// traceType picks the action: zero sends QueryTodayStarTrailList, and any other value, such as 1
// or -1, sends QueryRecStarTrailList. The four keys are the same either way.
ReadTask NetworkManager::getRequestForTraceListWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& city,
    int traceType, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(traceType != 0 ? KEY("QueryRecStarTrailList") : KEY("QueryTodayStarTrailList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID }, { KEY("city"), city } }, std::move(succeed),
        std::move(failed)));
}

// type is sent under topicTypeId and page under startRow. No RecordsMaker is taken, so this
// builder uses getAction.
ReadTask NetworkManager::getRequestForSubjectListUserID(
    const QString& userID, const QString& type, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryTopicInfo"),
        { { KEY("userId"), userID }, { KEY("topicTypeId"), type }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } }, std::move(succeed),
        std::move(failed)));
}
