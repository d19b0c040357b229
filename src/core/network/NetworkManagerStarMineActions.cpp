// The request builders of stars (the directory, the follow guide, followed stars, following a star
// or a user, a star's page) and of the personal centre (points and tasks, the message centre,
// feedback, a user's lists, the postal address book). None of them adds the session token on its
// own: the callers pass `se` where it travels.
#include "core/network/NetworkManager.h"

#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

ReadTask NetworkManager::getRequestAllStarWithSe(const QString& /*se*/, const QString& startRow, const QString& pageSize, const QString& keyword,
    const QString& area, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryAllStarList"),
        { { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("keyword"), keyword }, { KEY("area"), area } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryStarGuideWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryGuideStarList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestBatchPayOrCancelAttentionStarWithSe(
    const QString& se, const QString& starInfoIds, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(
        KEY("BatchPayOrCancelAttentionStar"), { { KEY("se"), se }, { KEY("starInfoIds"), starInfoIds } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserFocusStarListWithSe(const QString& se, const QString& startRow, const QString& pageSize,
    const QString& otherUserInfoId, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserFocusStarList"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("otherUserInfoId"), otherUserInfoId } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(
    const QString& userId, const QString& se, bool type, SendSucceed succeed, SendFailed failed)
{
    // One action follows and unfollows: the server turns the relation over.
    return SendTask(getAction(type ? KEY("PayOrCancelAttentionUser") : KEY("PayOrCancelAttentionStar"),
        { { type ? KEY("userId") : KEY("starInfoId"), userId }, { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarDetailWithUserID(
    const QString& userID, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarInfo"), { { KEY("userId"), userID }, { KEY("starInfoId"), starInfoID } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarNewsWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarNewsInfos"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarAlbumWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarAlbumList"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarVideoWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarVedioCollections"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarFansWithPage(
    const QString& page, const QString& pageSize, const QString& userID, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarFans"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID }, { KEY("starInfoId"), starInfoID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarVideoListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
    const QString& collectionID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarVedioList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID }, { KEY("collectionId"), collectionID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForStarImageListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
    const QString& multimediaAlbumID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarImgList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID },
            { KEY("multimediaAlbumId"), multimediaAlbumID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForConcernedStarListWithPage(
    const QString& page, const QString& pageSize, const QString& userID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserFocusStars"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryAllStarListWithUserId(
    const QString& userId, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryAllStarListByUserId"), { { KEY("userId"), userId }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryStarListWithUserId(
    const QString& userId, const QString& se, const QString& starName, const QString& starIds, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarList"),
        { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("starName"), starName }, { KEY("starIds"), starIds } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestScoreForTaskWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryPointTaskList"), { { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestGetAwardWithPointTypeId(
    const QString& pointTypeId, const QString& se, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("AddPoint"), { { KEY("pointTypeId"), pointTypeId }, { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserPointLogListWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserPointLogList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserNotificationWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryNoticeList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserCommentListWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserCommentList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryMyPrivateMessageWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryMessageList"), { { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryMyPrivateMessageDetailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
    const QString& sender, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserNoticeGroup"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("sender"), sender }, { KEY("type"), type } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestUserSendMessageWithUserId(
    const QString& userId, const QString& se, const QString& content, const QString& title, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("UserSendEmail"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("content"), content }, { KEY("title"), title } },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryIdeaListWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryIdeaList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } }, std::move(succeed),
        std::move(failed)));
}

SendTask NetworkManager::getRequestUserInsertIdeaWithSe(const QString& se, const QString& content, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("UserInsertIdea"), { { KEY("se"), se }, { KEY("content"), content } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryMyCollectStarTrailWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, const QString& userId, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserCollectStarTrail"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("userId"), userId } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryMyActivityWithSe(const QString& se, bool ActType, const QString& startRow, const QString& pageSize,
    const QString& userId, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(ActType ? KEY("QueryUserCollectAct") : KEY("QueryUserJoinAct"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("userId"), userId } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserAttentionListWithUserId(
    const QString& userId, const QString& se, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserAttentionList"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("type"), type } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserAddressWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserAddress"), { { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestInsertUserAddressWithSe(
    const QString& se, const QString& addressString, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("InsertUserAddress"), { { KEY("se"), se }, { KEY("address"), addressString } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestUpdateUserAddressWithSe(
    const QString& se, const QString& userAddressId, const QString& address, const QString& postCode, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("UpdateUserAddress"),
        { { KEY("se"), se }, { KEY("userAddressId"), userAddressId }, { KEY("address"), address }, { KEY("postCode"), postCode } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestSetDefaultAddressWithSe(
    const QString& se, const QString& userAddressId, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(
        KEY("UpdateUserAddressCommon"), { { KEY("se"), se }, { KEY("userAddressId"), userAddressId } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestDeleteUserAddressWithSe(
    const QString& se, const QString& userAddressId, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(KEY("DeleteUserAddress"), { { KEY("se"), se }, { KEY("userAddressId"), userAddressId } }, std::move(succeed), std::move(failed)));
}
