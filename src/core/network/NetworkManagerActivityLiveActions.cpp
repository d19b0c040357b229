// The request builders of activities (detail, join channels, prizes, the apply and buy form, order
// signing, the payment report, the order detail) and of live rooms (the live list, subscriptions,
// a room's detail, its image-and-text posts, barrage comments and flowers). Apart from an
// activity's detail, channels, prizes and media, every one of them sends the logged-in user's
// session token itself.
#include "core/network/NetworkManager.h"

// Each file defines its own KEY, so this macro only affects this translation unit. Every key
// expands to a QStringLiteral.
#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

// The session token comes in as the session argument rather than from session(), so the caller
// decides which token is sent.
ReadTask NetworkManager::getRequestForActivityDetailWithSession(
    const QString& session, const QString& actInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryActDetail"), { { KEY("se"), session }, { KEY("actId"), actInfoID } }, std::move(succeed), std::move(failed)));
}

// No session token is sent. The caller's RecordsMaker goes to getActionMaking, which means the
// channel list is turned into records by that maker.
ReadTask NetworkManager::getRequestForActivityJoinWayWithActID(
    const QString& actID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryActChannelList"), { { KEY("actId"), actID } }, std::move(make), std::move(succeed), std::move(failed)));
}

// Same shape as the join-way builder above; only the action name differs.
ReadTask NetworkManager::getRequestForActivityAwardsWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryActPrizeList"), { { KEY("actId"), actID } }, std::move(make), std::move(succeed), std::move(failed)));
}

// The id goes under actInfoId, not actId as in the neighbouring builders. The token is read from
// session() when this builder runs.
ReadTask NetworkManager::getRequestForActJoinWriteInfoWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("JoinWriteInfo"), { { KEY("actInfoId"), actID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed)));
}

// isIntegral chooses the action: true sends JoinActByPoint and false sends JoinAct. All nine keys
// are sent in both cases, each exactly as given.
SendRequest NetworkManager::getRequestForJoinActWithActID(const QString& actID, const QString& ticketNum, const QString& realName,
    const QString& phone, const QString& cardID, const QString& address, const QString& memo, const QString& actJoinID, bool isIntegral)
{
    return getSend(isIntegral ? KEY("JoinActByPoint") : KEY("JoinAct"), {
                                                                            { KEY("actId"), actID },
                                                                            { KEY("ticketCount"), ticketNum },
                                                                            { KEY("realName"), realName },
                                                                            { KEY("phone"), phone },
                                                                            { KEY("cardId"), cardID },
                                                                            { KEY("address"), address },
                                                                            { KEY("memo"), memo },
                                                                            { KEY("actJoinId"), actJoinID },
                                                                            { KEY("se"), session() },
                                                                        });
}

// title, content and price pass through unchanged, so formatting the price string is left to the
// caller. The session token is added from session().
SendRequest NetworkManager::getRequestForOrderSignerWithTitle(
    const QString& title, const QString& content, const QString& price, const QString& actJoinID)
{
    return getSend(KEY("AlipaySign"),
        { { KEY("title"), title }, { KEY("content"), content }, { KEY("price"), price }, { KEY("actJoinId"), actJoinID }, { KEY("se"), session() } });
}

// Reports a payment result by pairing responseCode with orderNo, together with the session token
// current at build time.
SendRequest NetworkManager::getRequestForActPayBackWithResponseCode(const QString& responseCode, const QString& orderNo)
{
    return getSend(KEY("ActPayBack"), { { KEY("responseCode"), responseCode }, { KEY("orderNo"), orderNo }, { KEY("se"), session() } });
}

// The session token is what ties the order detail to a user, so the result depends on which
// session() is current when the request is built.
ReadTask NetworkManager::getRequestForActOrderDetailWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryUserJoinActDetail"), { { KEY("actId"), actID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed)));
}

// page goes under startRow as given; no page-to-row-offset conversion happens here. No session
// token is sent for this media list.
ReadTask NetworkManager::getRequestForActivityHighlightsWithID(
    const QString& actID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryActMultimediaList"), { { KEY("actId"), actID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize } },
            std::move(make), std::move(succeed), std::move(failed)));
}

// Uses the same startRow and pageSize pair as the highlights list, plus the session token from
// session().
ReadTask NetworkManager::getRequestForLiveListWithPage(
    const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryStarTrailLiveList"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
            std::move(make), std::move(succeed), std::move(failed)));
}

// Only the room id and the session token are sent. No flag says whether to subscribe or cancel.
SendRequest NetworkManager::getRequestForSubscibeLiveWithLiveID(const QString& liveID)
{
    return getSend(KEY("AddLiveSubOrCancel"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } });
}

// session() is evaluated as the parameters are built, so the token is fixed in the request at that
// moment rather than when the task later runs.
ReadTask NetworkManager::getRequestForLiveDetailWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryLiveDetail"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } }, std::move(succeed), std::move(failed)));
}

// Pages through a room's posts by startRow, whereas the builder below pages relative to a post id.
ReadTask NetworkManager::getRequestForImageTextListWithLiveID(
    const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryLiveImageTextList"),
        { { KEY("liveInfoId"), liveID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// isRefresh picks QueryLiveImageTextListRefresh when true and QueryLiveImageTextListPage when
// false. Both send the anchoring imageTextId and pageSize, but no startRow.
ReadTask NetworkManager::getRequestForLiveImageTextListWithImageTextID(const QString& imageTextID, const QString& liveID, bool isRefresh,
    const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(isRefresh ? KEY("QueryLiveImageTextListRefresh") : KEY("QueryLiveImageTextListPage"),
        { { KEY("imageTextId"), imageTextID }, { KEY("liveInfoId"), liveID }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// The image is referenced only by the imgURL string; no image data is part of this request.
SendRequest NetworkManager::getRequestForPushImageTextListWithLiveID(const QString& liveID, const QString& title, const QString& imgURL)
{
    return getSend(
        KEY("AddLiveImageText"), { { KEY("liveInfoId"), liveID }, { KEY("title"), title }, { KEY("imgUrl"), imgURL }, { KEY("se"), session() } });
}

// Reads barrage comments using the same startRow, pageSize and session keys as the post list
// above.
ReadTask NetworkManager::getRequestForBarrageListWithLiveID(
    const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryLiveCommentList"),
        { { KEY("liveInfoId"), liveID }, { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("se"), session() } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// reminderUserId and parentId are always included in the request, each exactly as the caller
// passes it.
SendRequest NetworkManager::getRequestForSendBarrageWithLiveID(
    const QString& liveID, const QString& content, const QString& reminderUserID, const QString& parentID)
{
    return getSend(KEY("AddLiveComment"), {
                                              { KEY("liveInfoId"), liveID },
                                              { KEY("content"), content },
                                              { KEY("reminderUserId"), reminderUserID },
                                              { KEY("parentId"), parentID },
                                              { KEY("se"), session() },
                                          });
}

// Only the room id and the session token are sent; no count is included.
SendRequest NetworkManager::getRequestForSendFlowerWithLiveID(const QString& liveID)
{
    return getSend(KEY("AddLiveFlower"), { { KEY("liveInfoId"), liveID }, { KEY("se"), session() } });
}
