// The request builders of stars (the directory, the follow guide, followed stars, following a star
// or a user, a star's page) and of the personal centre (points and tasks, the message centre,
// feedback, a user's lists, the postal address book). None of them adds the session token on its
// own: the callers pass `se` where it travels.
#include "core/network/NetworkManager.h"

// Expands to a compile-time QString literal, so each key in the tables below is built without a
// conversion from a char array at run time.
#define KEY(name) QStringLiteral(name) // keeps the tables of keys readable

// This is the only builder here that goes straight to transportGetRead, with the action's address
// from urlForAction and a reader the caller supplies, instead of through getAction or
// getActionMaking. The four pairs are passed on exactly as the caller gives them.
ReadTask NetworkManager::getRequestAllStarWithSe(const QString& /*se*/, const QString& startRow, const QString& pageSize, const QString& keyword,
    const QString& area, EnvelopeReader read, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(transportGetRead(urlForAction(KEY("QueryAllStarList")),
        { { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("keyword"), keyword }, { KEY("area"), area } }, std::move(read),
        std::move(succeed), std::move(failed)));
}

// This builder takes pageSize before startRow, the reverse of the star directory above. A caller
// must follow this signature, or the two values swap keys. The maker goes to getActionMaking along
// with both callbacks.
ReadTask NetworkManager::getRequestQueryStarGuideWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryGuideStarList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// It returns a SendRequest, not a ReadTask, so RequestScope::keep rejects it at compile time and
// it has to be started through SingleSend. starInfoIds is a single string, and any joining of
// several ids is left to the caller.
SendRequest NetworkManager::getRequestBatchPayOrCancelAttentionStarWithSe(const QString& se, const QString& starInfoIds)
{
    return getSend(KEY("BatchPayOrCancelAttentionStar"), { { KEY("se"), se }, { KEY("starInfoIds"), starInfoIds } });
}

// It pages with startRow then pageSize. otherUserInfoId travels under its own key next to the
// session, so the list asked for is chosen by that id rather than by se alone.
ReadTask NetworkManager::getRequestQueryUserFocusStarListWithSe(const QString& se, const QString& startRow, const QString& pageSize,
    const QString& otherUserInfoId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserFocusStarList"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("otherUserInfoId"), otherUserInfoId } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// `type` picks both the action and the key of the id. For example, type true with userId "42"
// gives PayOrCancelAttentionUser with userId=42. Type false with "42" gives
// PayOrCancelAttentionStar with starInfoId=42, so the parameter named userId then carries a star's
// id.
SendRequest NetworkManager::getRequestPayOrCancelAttentionUserWithUserId(const QString& userId, const QString& se, bool type)
{
    // One action follows and unfollows: the server turns the relation over.
    return getSend(type ? KEY("PayOrCancelAttentionUser") : KEY("PayOrCancelAttentionStar"),
        { { type ? KEY("userId") : KEY("starInfoId"), userId }, { KEY("se"), se } });
}

// No session travels here. The star's page is asked for by userId and starInfoId alone, through
// getAction, because no maker is taken.
ReadTask NetworkManager::getRequestForStarDetailWithUserID(
    const QString& userID, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryStarInfo"), { { KEY("userId"), userID }, { KEY("starInfoId"), starInfoID } }, std::move(succeed), std::move(failed)));
}

// The `page` argument is sent under the startRow key, as in every builder of this file that takes
// `page`. Whether it counts rows or pages is therefore up to the caller and the server.
ReadTask NetworkManager::getRequestForStarNewsWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(
        getActionMaking(KEY("QueryStarNewsInfos"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } },
            std::move(make), std::move(succeed), std::move(failed)));
}

// This takes the same three keys as the news list but no maker, so it goes through getAction.
ReadTask NetworkManager::getRequestForStarAlbumWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarAlbumList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } }, std::move(succeed), std::move(failed)));
}

// It has the same shape as the album list and differs only in the action it names.
ReadTask NetworkManager::getRequestForStarVideoWithPage(
    const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarVedioCollections"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID } }, std::move(succeed), std::move(failed)));
}

// userId is sent next to starInfoId, together with the paging pair, and the maker is passed on to
// getActionMaking.
ReadTask NetworkManager::getRequestForStarFansWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& starInfoID,
    SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryStarFans"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID }, { KEY("starInfoId"), starInfoID } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// collectionId is added to the star's id, so the pages come from one collection. Both ids are sent
// exactly as given.
ReadTask NetworkManager::getRequestForStarVideoListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
    const QString& collectionID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarVedioList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID }, { KEY("collectionId"), collectionID } },
        std::move(succeed), std::move(failed)));
}

// multimediaAlbumId is added to the star's id, so the pages come from one album.
ReadTask NetworkManager::getRequestForStarImageListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
    const QString& multimediaAlbumID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryStarImgList"),
        { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("starInfoId"), starInfoID },
            { KEY("multimediaAlbumId"), multimediaAlbumID } },
        std::move(succeed), std::move(failed)));
}

// It asks by userId, with no se and no maker, through getAction.
ReadTask NetworkManager::getRequestForConcernedStarListWithPage(
    const QString& page, const QString& pageSize, const QString& userID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserFocusStars"), { { KEY("startRow"), page }, { KEY("pageSize"), pageSize }, { KEY("userId"), userID } },
        std::move(succeed), std::move(failed)));
}

// This one takes pageSize before startRow, like the follow guide, so callers must keep to this
// order.
ReadTask NetworkManager::getRequestQueryAllStarListWithUserId(
    const QString& userId, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryAllStarListByUserId"),
        { { KEY("userId"), userId }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } }, std::move(succeed), std::move(failed)));
}

// userId, se, starName and starIds are all sent, and this code drops none of them when it is
// empty.
ReadTask NetworkManager::getRequestQueryStarListWithUserId(
    const QString& userId, const QString& se, const QString& starName, const QString& starIds, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(
        getAction(KEY("QueryStarList"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("starName"), starName }, { KEY("starIds"), starIds } },
            std::move(succeed), std::move(failed)));
}

// The session is the only argument. The task list comes back through the maker given to
// getActionMaking.
ReadTask NetworkManager::getRequestScoreForTaskWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryPointTaskList"), { { KEY("se"), se } }, std::move(make), std::move(succeed), std::move(failed)));
}

// This is another send. pointTypeId names the reward asked for, next to the session.
SendRequest NetworkManager::getRequestGetAwardWithPointTypeId(const QString& pointTypeId, const QString& se)
{
    return getSend(KEY("AddPoint"), { { KEY("pointTypeId"), pointTypeId }, { KEY("se"), se } });
}

// It pages with startRow then pageSize, the same order as the message builders below.
ReadTask NetworkManager::getRequestQueryUserPointLogListWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserPointLogList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// It takes the same three keys as the point log and differs only in the action.
ReadTask NetworkManager::getRequestQueryUserNotificationWithSe(
    const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryNoticeList"), { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// pageSize comes before startRow here, unlike the two builders just above.
ReadTask NetworkManager::getRequestQueryUserCommentListWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserCommentList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// Only the session is sent, with no paging pair.
ReadTask NetworkManager::getRequestQueryMyPrivateMessageWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryMessageList"), { { KEY("se"), se } }, std::move(make), std::move(succeed), std::move(failed)));
}

// `sender` and `type` narrow the group of messages. Both are passed through with the paging pair
// and the session.
ReadTask NetworkManager::getRequestQueryMyPrivateMessageDetailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
    const QString& sender, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserNoticeGroup"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("sender"), sender }, { KEY("type"), type } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// This send carries the recipient's userId, the session, a title and the content, all as given.
SendRequest NetworkManager::getRequestUserSendMessageWithUserId(
    const QString& userId, const QString& se, const QString& content, const QString& title)
{
    return getSend(KEY("UserSendEmail"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("content"), content }, { KEY("title"), title } });
}

// pageSize comes before startRow, like the comment list.
ReadTask NetworkManager::getRequestQueryIdeaListWithSe(
    const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryIdeaList"), { { KEY("se"), se }, { KEY("pageSize"), pageSize }, { KEY("startRow"), startRow } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// The feedback send carries only the session and the text.
SendRequest NetworkManager::getRequestUserInsertIdeaWithSe(const QString& se, const QString& content)
{
    return getSend(KEY("UserInsertIdea"), { { KEY("se"), se }, { KEY("content"), content } });
}

// userId is sent next to se, so the list is chosen by the id passed rather than by the session
// alone.
ReadTask NetworkManager::getRequestQueryMyCollectStarTrailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
    const QString& userId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserCollectStarTrail"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("userId"), userId } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// ActType true gives QueryUserCollectAct and false gives QueryUserJoinAct. The four keys are the
// same for both.
ReadTask NetworkManager::getRequestQueryMyActivityWithSe(const QString& se, bool ActType, const QString& startRow, const QString& pageSize,
    const QString& userId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(ActType ? KEY("QueryUserCollectAct") : KEY("QueryUserJoinAct"),
        { { KEY("se"), se }, { KEY("startRow"), startRow }, { KEY("pageSize"), pageSize }, { KEY("userId"), userId } }, std::move(make),
        std::move(succeed), std::move(failed)));
}

// `type` is passed on as given. This code does not check its values.
ReadTask NetworkManager::getRequestQueryUserAttentionListWithUserId(
    const QString& userId, const QString& se, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(KEY("QueryUserAttentionList"), { { KEY("userId"), userId }, { KEY("se"), se }, { KEY("type"), type } },
        std::move(make), std::move(succeed), std::move(failed)));
}

// It has no maker, so it goes through getAction with the session only.
ReadTask NetworkManager::getRequestQueryUserAddressWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(KEY("QueryUserAddress"), { { KEY("se"), se } }, std::move(succeed), std::move(failed)));
}

// addressString is sent under the key "address". Unlike the update below, this send carries no
// postCode.
SendRequest NetworkManager::getRequestInsertUserAddressWithSe(const QString& se, const QString& addressString)
{
    return getSend(KEY("InsertUserAddress"), { { KEY("se"), se }, { KEY("address"), addressString } });
}

// The update names the entry by userAddressId and sends both address and postCode.
SendRequest NetworkManager::getRequestUpdateUserAddressWithSe(
    const QString& se, const QString& userAddressId, const QString& address, const QString& postCode)
{
    return getSend(KEY("UpdateUserAddress"),
        { { KEY("se"), se }, { KEY("userAddressId"), userAddressId }, { KEY("address"), address }, { KEY("postCode"), postCode } });
}

// Setting the default is a send to UpdateUserAddressCommon with the entry's id.
SendRequest NetworkManager::getRequestSetDefaultAddressWithSe(const QString& se, const QString& userAddressId)
{
    return getSend(KEY("UpdateUserAddressCommon"), { { KEY("se"), se }, { KEY("userAddressId"), userAddressId } });
}

// It takes the same two keys as setting the default, under a different action.
SendRequest NetworkManager::getRequestDeleteUserAddressWithSe(const QString& se, const QString& userAddressId)
{
    return getSend(KEY("DeleteUserAddress"), { { KEY("se"), se }, { KEY("userAddressId"), userAddressId } });
}
