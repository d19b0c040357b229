// The request builders of activities (detail, join channels, prizes, the apply and buy form, order
// signing, the payment report, the order detail) and of live rooms (the live list, subscriptions,
// a room's detail, its image-and-text posts, barrage comments and flowers). Apart from an
// activity's detail, channels, prizes and media, every one of them sends the logged-in user's
// session token itself.
#include "core/network/NetworkManager.h"

#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

DataTask NetworkManager::getRequestForActivityDetailWithSession(
    const QString& session, const QString& actInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActDetail"), { { KEY("se"), session }, { KEY("actId"), actInfoID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActivityJoinWayWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActChannelList"), { { KEY("actId"), actID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActivityAwardsWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActPrizeList"), { { KEY("actId"), actID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActJoinWriteInfoWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("JoinWriteInfo"), { { KEY("actInfoId"), actID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForJoinActWithActID(const QString& actID, const QString& ticketNum, const QString& realName, const QString& phone,
    const QString& cardID, const QString& address, const QString& memo, const QString& actJoinID, bool isIntegral, SucceedCallback succeed,
    FailedCallback failed)
{
    return getAction(isIntegral ? KEY("JoinActByPoint") : KEY("JoinAct"),
        {
            { KEY("actId"), actID },
            { KEY("ticketCount"), ticketNum },
            { KEY("realName"), realName },
            { KEY("phone"), phone },
            { KEY("cardId"), cardID },
            { KEY("address"), address },
            { KEY("memo"), memo },
            { KEY("actJoinId"), actJoinID },
            { KEY("se"), session() },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForOrderSignerWithTitle(
    const QString& title, const QString& content, const QString& price, const QString& actJoinID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AlipaySign"),
        { { KEY("title"), title }, { KEY("content"), content }, { KEY("price"), price }, { KEY("actJoinId"), actJoinID }, { KEY("se"), session() } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActPayBackWithResponseCode(
    const QString& responseCode, const QString& orderNo, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("ActPayBack"), { { KEY("responseCode"), responseCode }, { KEY("orderNo"), orderNo }, { KEY("se"), session() } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActOrderDetailWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryUserJoinActDetail"), { { KEY("actId"), actID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForActivityHighlightsWithID(
    const QString& actID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryActMultimediaList"), { { KEY("actId"), actID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForLiveListWithPage(const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryStarTrailLiveList"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForSubscibeLiveWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AddLiveSubOrCancel"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForLiveDetailWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryLiveDetail"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForImageTextListWithLiveID(
    const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryLiveImageTextList"),
        { { KEY("liveInfoId"), liveID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForLiveImageTextListWithImageTextID(
    const QString& imageTextID, const QString& liveID, bool isRefresh, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(isRefresh ? KEY("QueryLiveImageTextListRefresh") : KEY("QueryLiveImageTextListPage"),
        { { KEY("imageTextId"), imageTextID }, { KEY("liveInfoId"), liveID }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForPushImageTextListWithLiveID(
    const QString& liveID, const QString& title, const QString& imgURL, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AddLiveImageText"),
        { { KEY("liveInfoId"), liveID }, { KEY("title"), title }, { KEY("imgUrl"), imgURL }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForBarrageListWithLiveID(
    const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("QueryLiveCommentList"),
        { { KEY("liveInfoId"), liveID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestForSendBarrageWithLiveID(const QString& liveID, const QString& content, const QString& reminderUserID,
    const QString& parentID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AddLiveComment"),
        {
            { KEY("liveInfoId"), liveID },
            { KEY("content"), content },
            { KEY("reminderUserId"), reminderUserID },
            { KEY("parentId"), parentID },
            { KEY("se"), session() },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForSendFlowerWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(KEY("AddLiveFlower"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed));
}
