#pragma once

#include "core/network/ApiEvents.h"
#include "core/network/ApiReply.h"
#include "platform/net/DataTask.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpSessionManager.h"

#include <QMap>
#include <QString>
#include <functional>

// The API client. Never instantiated: every operation is a class operation. Three transport
// operations carry every exchange with the two servers (a GET and a POST to the API server and an
// image upload to the media server); one request builder per server action composes the action's
// address and parameters and hands them to GET or POST, returning the started task.
class NetworkManager
{
public:
    using Parameters = QMap<QString, QString>;
    // The reply, read once. A GET reply that reported an expired session reaches the screen as
    // an expired reply without data; when the request carried the session that is still current
    // (or none), the client then announces the expiry (ApiEvents), and the application ends the
    // session.
    using SucceedCallback = std::function<void(const ApiReply& reply)>;
    using FailedCallback = std::function<void(const HttpError& error)>;

    NetworkManager() = delete;

    static HttpSessionManager* sharedHttpManager();
    // Where the client announces expired sessions.
    static ApiEvents* events();

    static DataTask get(const QString& url, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask post(const QString& url, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask uploadFile(const QByteArray& imageData, const QString& url, SucceedCallback succeed, FailedCallback failed = {});

    static DataTask uploadRequestForUserHeadWithImg(const QByteArray& imageData, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask uploadRequestForLiveWithImg(const QByteArray& imageData, SucceedCallback succeed, FailedCallback failed = {});

    // "<api base><action>/index.do".
    static QString urlForAction(const QString& action);
    // "<media base>media/upload.do?suburl=<folder>&uploadid=<24 random>&token=<token>".
    static QString uploadUrlForFolder(const QString& folder);

    // The form in which a password travels: six random characters from 0-9 and a-z, then the 32
    // lower-case hex digits of the MD5 of the password's UTF-8 bytes.
    static QString passwordTransferForm(const QString& password);

    // The reply reports an expired session: `errorcode` 1, or else `errorid` 1.
    static bool isSessionExpired(const QJsonObject& reply) { return ApiReply::reportsExpiredSession(reply); }

    // ---- The application -------------------------------------------------------------------
    static DataTask getRequestForCheckAppVersionWithAppVersion(
        const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed = {});
    // "0" the launch advertisement; the home screen asks for "2", "3", "5" and "6".
    static DataTask getRequestForRecommendPositionWithPositionID(const QString& positionID, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Login and registration ------------------------------------------------------------
    static DataTask getRequestForLoginWithPhone(const QString& phone, const QString& psw, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForThirdLoginWithDeviceToken(const QString& deviceToken, const QString& deviceType, const QString& uuid,
        const QString& type, const QString& nickName, const QString& headImg, SucceedCallback succeed, FailedCallback failed = {});
    // A null `deviceToken` is sent as "unknown".
    static DataTask getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
        const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg, SucceedCallback succeed,
        FailedCallback failed = {});
    static DataTask getRequestForCaptchaWithPhone(const QString& phone, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserInfoDetailsWithSe(
        const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUserLoginOutWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Account changes -------------------------------------------------------------------
    static DataTask postRequestUserUpdateInfoWithhHeadImg(const QString& headImg, const QString& se, const QString& nickName, const QString& sex,
        const QString& address, const QString& borth, SucceedCallback succeed, FailedCallback failed = {});
    // `urlType` is the action name itself; no parameters are sent.
    static DataTask getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed = {});
    // The password is taken and never sent.
    static DataTask getRequestUserBindingPhoneWithSe(const QString& se, const QString& phone, const QString& password, const QString& code,
        const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUpdateUserPhoneWithSe(
        const QString& se, const QString& phone, const QString& password, const QString& code, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUpdateUserPasswordWithSe(
        const QString& se, const QString& oldPassword, const QString& password, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestResetUserPasswordWithCode(
        const QString& code, const QString& password, const QString& phone, SucceedCallback succeed, FailedCallback failed = {});
    // "UserThirdBind" to bind, "UserUnThirdBind" to cancel.
    static DataTask getRequestUserThirdBindWithSe(
        const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Star trail lists and filters ------------------------------------------------------
    static DataTask getRequestForStarTrailDateListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailTypeListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailCityListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForProvinceListWithType(const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForCityListWithType(
        const QString& type, const QString& provinceCode, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailHotCitySucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSatrTrailListWithTypeID(const QString& typeID, const QString& dateID, const QString& cityCode,
        const QString& provinceCode, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A trail's detail and its follow-up lists ------------------------------------------
    static DataTask getRequestForStarTrailDetailWithStarTrailInfoID(
        const QString& starTrailInfoID, const QString& isSeachIn, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForPerformerWithUnionID(
        const QString& unionID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailJoinWayWithStarTrailInfoID(
        const QString& starTrailInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailRelatedNewsListWithStarTrailID(
        const QString& starTrailID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForRecommendStarTrailListWithStarTrailID(
        const QString& starTrailID, SucceedCallback succeed, FailedCallback failed = {});
    // `resourceType` 0: an activity's media ("QueryActMultimediaList", `actId`); otherwise a
    // trail's ("QueryStarTrailMultimediaList", `starTrailInfo`).
    static DataTask getRequestForHighlightsWithID(const QString& resourceID, int resourceType, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForRecommendActivityWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A star's itinerary ----------------------------------------------------------------
    static DataTask getRequestForStarTravelListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& holdTime, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTravelCalendarListWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarIsFocusedWithID(const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestPayOrCancelAttentionStarWithUserId(
        const QString& userId, const QString& se, const QString& starInfoId, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Users' tips -----------------------------------------------------------------------
    static DataTask postRequestBrokeNewsStarTrailWithContent(const QString& content, const QString& address, const QString& longitude,
        const QString& latitude, const QString& province, const QString& town, const QString& imgUrl, const QString& holdTime,
        SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForUserAddStarTrailListWithWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Comments, collecting and sharing of detail screens --------------------------------
    static DataTask getRequestForCommentListWithPage(
        const QString& page, const QString& pageSize, const QString& actID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForPublishCommentWithContent(const QString& content, const QString& session, const QString& type, const QString& actID,
        const QString& userQueAnswerID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForCollectWithUserID(
        const QString& userID, const QString& destType, const QString& destID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForShareSucceedWithContentID(
        const QString& contentID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});

    // ---- The home screen ---------------------------------------------------------------------
    static DataTask getRequestForNewsTypeWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForNewsListWithPage(const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForLatelySatrTrailWithSession(const QString& session, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForTodaySatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForHotSatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActivityListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Search ----------------------------------------------------------------------------
    static DataTask getRequestForHotKeywordListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForHotSearchSatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSatrTrailListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForNewsListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActivityListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- News and discovery ----------------------------------------------------------------
    static DataTask getRequestForNewsDetailWithNewsInfoID(const QString& newsInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestFindApiWithSe(const QString& se, const QString& startRow, const QString& pageSize, const QString& newsTypeId,
        SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestStarAroundWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryAnLiStarTrailWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Home and discovery lists the client offers and no screen sends ---------------------
    static DataTask getRequestForNearActivityListWithSession(const QString& session, const QString& queryType, const QString& longitude,
        const QString& latitude, const QString& starName, const QString& searchType, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed = {});
    // `traceType` 0: today's trails ("QueryTodayStarTrailList"); any other value the recommended
    // ones ("QueryRecStarTrailList"). The parameters are the same.
    static DataTask getRequestForTraceListWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& city,
        int traceType, SucceedCallback succeed, FailedCallback failed = {});
    // `type` travels as `topicTypeId`.
    static DataTask getRequestForSubjectListUserID(const QString& userID, const QString& type, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed = {});

    // ---- Activities ------------------------------------------------------------------------
    static DataTask getRequestForActivityDetailWithSession(
        const QString& session, const QString& actInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActivityJoinWayWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActivityAwardsWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActJoinWriteInfoWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed = {});
    // "JoinActByPoint" for a join paid with points, else "JoinAct"; the same parameters for both.
    static DataTask getRequestForJoinActWithActID(const QString& actID, const QString& ticketNum, const QString& realName, const QString& phone,
        const QString& cardID, const QString& address, const QString& memo, const QString& actJoinID, bool isIntegral, SucceedCallback succeed,
        FailedCallback failed = {});
    static DataTask getRequestForOrderSignerWithTitle(const QString& title, const QString& content, const QString& price, const QString& actJoinID,
        SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActPayBackWithResponseCode(
        const QString& responseCode, const QString& orderNo, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActOrderDetailWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForActivityHighlightsWithID(
        const QString& actID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Live rooms ------------------------------------------------------------------------
    static DataTask getRequestForLiveListWithPage(const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSubscibeLiveWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForLiveDetailWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForImageTextListWithLiveID(
        const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    // The posts newer than `imageTextID` ("QueryLiveImageTextListRefresh") or older than it
    // ("QueryLiveImageTextListPage"); no `startRow`.
    static DataTask getRequestForLiveImageTextListWithImageTextID(const QString& imageTextID, const QString& liveID, bool isRefresh,
        const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForPushImageTextListWithLiveID(
        const QString& liveID, const QString& title, const QString& imgURL, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForBarrageListWithLiveID(
        const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSendBarrageWithLiveID(const QString& liveID, const QString& content, const QString& reminderUserID,
        const QString& parentID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSendFlowerWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Stars and following ---------------------------------------------------------------
    // The session token is taken and never sent: the directory is the same for everyone.
    static DataTask getRequestAllStarWithSe(const QString& se, const QString& startRow, const QString& pageSize, const QString& keyword,
        const QString& area, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryStarGuideWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed = {});
    // `starInfoIds`: the stars' ids joined by commas.
    static DataTask getRequestBatchPayOrCancelAttentionStarWithSe(
        const QString& se, const QString& starInfoIds, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserFocusStarListWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& otherUserInfoId, SucceedCallback succeed, FailedCallback failed = {});
    // `type` YES: follow or unfollow the user `userId` ("PayOrCancelAttentionUser"); NO: the star
    // whose id `userId` then holds ("PayOrCancelAttentionStar", sent as `starInfoId`).
    static DataTask getRequestPayOrCancelAttentionUserWithUserId(
        const QString& userId, const QString& se, bool type, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A star's page ---------------------------------------------------------------------
    static DataTask getRequestForStarDetailWithUserID(
        const QString& userID, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarNewsWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarAlbumWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarVideoWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarFansWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& starInfoID,
        SucceedCallback succeed, FailedCallback failed = {});

    // ---- Star lists the client offers and no screen sends ----------------------------------
    static DataTask getRequestForStarVideoListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& collectionID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarImageListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& multimediaAlbumID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForConcernedStarListWithPage(
        const QString& page, const QString& pageSize, const QString& userID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryAllStarListWithUserId(
        const QString& userId, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryStarListWithUserId(const QString& userId, const QString& se, const QString& starName, const QString& starIds,
        SucceedCallback succeed, FailedCallback failed = {});

    // ---- Points and tasks ------------------------------------------------------------------
    static DataTask getRequestScoreForTaskWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestGetAwardWithPointTypeId(
        const QString& pointTypeId, const QString& se, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserPointLogListWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Message centre and feedback -------------------------------------------------------
    static DataTask getRequestQueryUserNotificationWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserCommentListWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryMyPrivateMessageWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryMyPrivateMessageDetailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& sender, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUserSendMessageWithUserId(
        const QString& userId, const QString& se, const QString& content, const QString& title, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryIdeaListWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUserInsertIdeaWithSe(const QString& se, const QString& content, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A user's lists --------------------------------------------------------------------
    static DataTask getRequestQueryMyCollectStarTrailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& userId, SucceedCallback succeed, FailedCallback failed = {});
    // `ActType` YES: the activities the user collected ("QueryUserCollectAct"); NO: those the user
    // joined ("QueryUserJoinAct"). The parameters are the same.
    static DataTask getRequestQueryMyActivityWithSe(const QString& se, bool ActType, const QString& startRow, const QString& pageSize,
        const QString& userId, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserAttentionListWithUserId(
        const QString& userId, const QString& se, const QString& type, SucceedCallback succeed, FailedCallback failed = {});

    // ---- The postal address book, offered and sent by no screen ----------------------------
    static DataTask getRequestQueryUserAddressWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});
    // The text travels as `address`.
    static DataTask getRequestInsertUserAddressWithSe(
        const QString& se, const QString& addressString, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUpdateUserAddressWithSe(const QString& se, const QString& userAddressId, const QString& address,
        const QString& postCode, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestSetDefaultAddressWithSe(
        const QString& se, const QString& userAddressId, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestDeleteUserAddressWithSe(
        const QString& se, const QString& userAddressId, SucceedCallback succeed, FailedCallback failed = {});

private:
    // Sends an action to the API server by GET: the common last step of every builder.
    static DataTask getAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed);
    static DataTask postAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed);
    static QString session();
};
