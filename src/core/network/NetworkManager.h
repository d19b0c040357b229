#pragma once

#include "core/network/ApiEvents.h"
#include "core/network/ApiReply.h"
#include "core/network/CompileRule.h"
#include "core/network/ReadTask.h"
#include "core/network/RequestFailure.h"
#include "core/network/SendRequest.h"
#include "platform/net/DataTask.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpSessionManager.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// The API client. Never instantiated: every operation is a class operation. Three transport
// operations carry every exchange with the two servers (a GET and a POST to the API server and an
// image upload to the media server); one request builder per server action composes the action's
// address and parameters and hands them to GET or POST. Only the builders reach the transport.
//
// Every builder is a read or a send, and its types say which. A read (a load, a refresh, a page, a
// search) starts at once and answers a `ReadTask`, which a screen keeps in its `RequestScope`, in a
// `renew` slot where only the latest counts. A send (anything that changes what the server holds)
// answers a `SendRequest` that only `SingleSend` starts: a send cannot be started past it, and a
// read cannot be started through it.
class NetworkManager
{
public:
    using Parameters = QMap<QString, QString>;
    // The reply, read once. A GET reply that reported an expired session never reaches the
    // success callback: the request fails with the kind SessionExpired, which ends what the
    // request began and reports nothing (`RequestFailure`). When the request was started in the
    // session that is still current (and carried its token or none), the client then announces
    // the expiry (ApiEvents), and the application ends the session with the only notice the user
    // sees of it. A late reply of a session that has ended since ends nothing else.
    using SucceedCallback = std::function<void(const ApiReply& reply)>;
    using FailedCallback = RequestFailure;
    // A reader of a reply's body of the caller's own, for a reply too long to be parsed whole
    // before anything is shown, run where every body is read, off the main thread. `read` gives
    // the envelope it read, which then goes the way of every reply's; a body it does not take
    // (nothing) is decoded as every other body is, and judged so, and `takeDecoded` (if any) then
    // takes what it needs of that envelope there too (a list made into records), leaving what the
    // main thread is handed. Either one throwing fails its own request, as every reader does.
    struct EnvelopeReader
    {
        std::function<std::optional<QJsonObject>(const QByteArray& body)> read;
        std::function<void(QJsonObject& envelope)> takeDecoded = {};
    };

    // Makes what a reply's owner will take from it where the reply is read, off the main thread:
    // a list at the size limit takes a second or more to make into records, which the main thread
    // would otherwise spend in the owner's callback. A read builder whose reply is a list takes
    // one from its caller, who names the records it takes (listOf).
    using RecordsMaker = std::function<void(ApiReply& reply)>;
    // The payload list's `Model` records, which the reply's records<Model>() then hands over.
    template<typename Model>
    static RecordsMaker listOf()
    {
        return [](ApiReply& reply) { reply.makeRecords<Model>(); };
    }

    NetworkManager() = delete;

    // Where the client announces expired sessions.
    static ApiEvents* events();

    // The transport is the builders' alone: a screen that reached it could start any action past
    // the rules of reads and sends.
    template<typename... Refused>
    static DataTask get(const QString&, const Parameters&, Refused&&...)
    {
        refuseTransport<Refused...>();
        return {};
    }
    template<typename... Refused>
    static DataTask post(const QString&, const Parameters&, Refused&&...)
    {
        refuseTransport<Refused...>();
        return {};
    }
    template<typename... Refused>
    static DataTask uploadFile(const QByteArray&, const QString&, Refused&&...)
    {
        refuseTransport<Refused...>();
        return {};
    }
    template<typename... Refused>
    static HttpSessionManager* sharedHttpManager(Refused&&...)
    {
        refuseTransport<Refused...>();
        return nullptr;
    }

    static SendRequest uploadRequestForUserHeadWithImg(const QByteArray& imageData);
    static SendRequest uploadRequestForLiveWithImg(const QByteArray& imageData);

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
    static ReadTask getRequestForCheckAppVersionWithAppVersion(
        const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed);
    // "0" the launch advertisement; the home screen asks for "2", "3", "5" and "6".
    static ReadTask getRequestForRecommendPositionWithPositionID(
        const QString& positionID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Login and registration ------------------------------------------------------------
    static SendRequest getRequestForLoginWithPhone(const QString& phone, const QString& psw);
    static SendRequest getRequestForThirdLoginWithDeviceToken(const QString& deviceToken, const QString& deviceType, const QString& uuid,
        const QString& type, const QString& nickName, const QString& headImg);
    // A null `deviceToken` is sent as "unknown".
    static SendRequest getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
        const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg);
    static SendRequest getRequestForCaptchaWithPhone(const QString& phone, const QString& type);
    static ReadTask getRequestQueryUserInfoDetailsWithSe(
        const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed);
    static SendRequest getRequestUserLoginOutWithSe(const QString& se);

    // ---- Account changes -------------------------------------------------------------------
    static SendRequest postRequestUserUpdateInfoWithhHeadImg(
        const QString& headImg, const QString& se, const QString& nickName, const QString& sex, const QString& address, const QString& borth);
    // `urlType` is the action name itself; no parameters are sent.
    static ReadTask getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    // The password is taken and never sent.
    static SendRequest getRequestUserBindingPhoneWithSe(
        const QString& se, const QString& phone, const QString& password, const QString& code, const QString& type);
    static SendRequest getRequestUpdateUserPhoneWithSe(const QString& se, const QString& phone, const QString& password, const QString& code);
    static SendRequest getRequestUpdateUserPasswordWithSe(const QString& se, const QString& oldPassword, const QString& password);
    static SendRequest getRequestResetUserPasswordWithCode(const QString& code, const QString& password, const QString& phone);
    // "UserThirdBind" to bind, "UserUnThirdBind" to cancel.
    static SendRequest getRequestUserThirdBindWithSe(const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel);

    // ---- Star trail lists and filters ------------------------------------------------------
    static ReadTask getRequestForStarTrailDateListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTrailTypeListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTrailCityListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForProvinceListWithType(const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForCityListWithType(
        const QString& type, const QString& provinceCode, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTrailHotCitySucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForSatrTrailListWithTypeID(const QString& typeID, const QString& dateID, const QString& cityCode,
        const QString& provinceCode, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed,
        RecordsMaker make = {});

    // ---- A trail's detail and its follow-up lists ------------------------------------------
    static ReadTask getRequestForStarTrailDetailWithStarTrailInfoID(
        const QString& starTrailInfoID, const QString& isSeachIn, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForPerformerWithUnionID(
        const QString& unionID, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTrailJoinWayWithStarTrailInfoID(
        const QString& starTrailInfoID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTrailRelatedNewsListWithStarTrailID(const QString& starTrailID, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForRecommendStarTrailListWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed);
    // `resourceType` 0: an activity's media ("QueryActMultimediaList", `actId`); otherwise a
    // trail's ("QueryStarTrailMultimediaList", `starTrailInfo`).
    static ReadTask getRequestForHighlightsWithID(const QString& resourceID, int resourceType, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForRecommendActivityWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed);

    // ---- A star's itinerary ----------------------------------------------------------------
    static ReadTask getRequestForStarTravelListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& holdTime, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarTravelCalendarListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarIsFocusedWithID(const QString& starInfoID, SucceedCallback succeed, FailedCallback failed);
    static SendRequest getRequestPayOrCancelAttentionStarWithUserId(const QString& userId, const QString& se, const QString& starInfoId);

    // ---- Users' tips -----------------------------------------------------------------------
    static SendRequest postRequestBrokeNewsStarTrailWithContent(const QString& content, const QString& address, const QString& longitude,
        const QString& latitude, const QString& province, const QString& town, const QString& imgUrl, const QString& holdTime);
    static ReadTask getRequestForUserAddStarTrailListWithWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Comments, collecting and sharing of detail screens --------------------------------
    static ReadTask getRequestForCommentListWithPage(const QString& page, const QString& pageSize, const QString& actID, const QString& type,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestForPublishCommentWithContent(
        const QString& content, const QString& session, const QString& type, const QString& actID, const QString& userQueAnswerID);
    static SendRequest getRequestForCollectWithUserID(const QString& userID, const QString& destType, const QString& destID);
    static SendRequest getRequestForShareSucceedWithContentID(const QString& contentID, const QString& type);

    // ---- The home screen ---------------------------------------------------------------------
    static ReadTask getRequestForNewsTypeWithSucceedCallback(SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForNewsListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForLatelySatrTrailWithSession(const QString& session, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForTodaySatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForHotSatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForActivityListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Search ----------------------------------------------------------------------------
    static ReadTask getRequestForHotKeywordListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForHotSearchSatrTrailWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForSatrTrailListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForNewsListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForActivityListWithKeyWord(
        const QString& keyWord, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- News and discovery ----------------------------------------------------------------
    static ReadTask getRequestForNewsDetailWithNewsInfoID(const QString& newsInfoID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestFindApiWithSe(const QString& se, const QString& startRow, const QString& pageSize, const QString& newsTypeId,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestStarAroundWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestQueryAnLiStarTrailWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed);

    // ---- Home and discovery lists the client offers and no screen sends ---------------------
    static ReadTask getRequestForNearActivityListWithSession(const QString& session, const QString& queryType, const QString& longitude,
        const QString& latitude, const QString& starName, const QString& searchType, const QString& page, const QString& pageSize,
        SucceedCallback succeed, FailedCallback failed);
    // `traceType` 0: today's trails ("QueryTodayStarTrailList"); any other value the recommended
    // ones ("QueryRecStarTrailList"). The parameters are the same.
    static ReadTask getRequestForTraceListWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& city,
        int traceType, SucceedCallback succeed, FailedCallback failed);
    // `type` travels as `topicTypeId`.
    static ReadTask getRequestForSubjectListUserID(
        const QString& userID, const QString& type, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed);

    // ---- Activities ------------------------------------------------------------------------
    static ReadTask getRequestForActivityDetailWithSession(
        const QString& session, const QString& actInfoID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForActivityJoinWayWithActID(
        const QString& actID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForActivityAwardsWithActID(
        const QString& actID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForActJoinWriteInfoWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed);
    // "JoinActByPoint" for a join paid with points, else "JoinAct"; the same parameters for both.
    static SendRequest getRequestForJoinActWithActID(const QString& actID, const QString& ticketNum, const QString& realName, const QString& phone,
        const QString& cardID, const QString& address, const QString& memo, const QString& actJoinID, bool isIntegral);
    static SendRequest getRequestForOrderSignerWithTitle(
        const QString& title, const QString& content, const QString& price, const QString& actJoinID);
    static SendRequest getRequestForActPayBackWithResponseCode(const QString& responseCode, const QString& orderNo);
    static ReadTask getRequestForActOrderDetailWithActID(const QString& actID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForActivityHighlightsWithID(
        const QString& actID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Live rooms ------------------------------------------------------------------------
    static ReadTask getRequestForLiveListWithPage(
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestForSubscibeLiveWithLiveID(const QString& liveID);
    static ReadTask getRequestForLiveDetailWithLiveID(const QString& liveID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForImageTextListWithLiveID(
        const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    // The posts newer than `imageTextID` ("QueryLiveImageTextListRefresh") or older than it
    // ("QueryLiveImageTextListPage"); no `startRow`.
    static ReadTask getRequestForLiveImageTextListWithImageTextID(const QString& imageTextID, const QString& liveID, bool isRefresh,
        const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestForPushImageTextListWithLiveID(const QString& liveID, const QString& title, const QString& imgURL);
    static ReadTask getRequestForBarrageListWithLiveID(
        const QString& liveID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestForSendBarrageWithLiveID(
        const QString& liveID, const QString& content, const QString& reminderUserID, const QString& parentID);
    static SendRequest getRequestForSendFlowerWithLiveID(const QString& liveID);

    // ---- Stars and following ---------------------------------------------------------------
    // The session token is taken and never sent: the directory is the same for everyone.
    // The body is read by `read` where it arrives (the directory's list is thousands of stars long).
    static ReadTask getRequestAllStarWithSe(const QString& se, const QString& startRow, const QString& pageSize, const QString& keyword,
        const QString& area, EnvelopeReader read, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestQueryStarGuideWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    // `starInfoIds`: the stars' ids joined by commas.
    static SendRequest getRequestBatchPayOrCancelAttentionStarWithSe(const QString& se, const QString& starInfoIds);
    static ReadTask getRequestQueryUserFocusStarListWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& otherUserInfoId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    // `type` YES: follow or unfollow the user `userId` ("PayOrCancelAttentionUser"); NO: the star
    // whose id `userId` then holds ("PayOrCancelAttentionStar", sent as `starInfoId`).
    static SendRequest getRequestPayOrCancelAttentionUserWithUserId(const QString& userId, const QString& se, bool type);

    // ---- A star's page ---------------------------------------------------------------------
    static ReadTask getRequestForStarDetailWithUserID(
        const QString& userID, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForStarNewsWithPage(const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed,
        FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestForStarAlbumWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForStarVideoWithPage(
        const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForStarFansWithPage(const QString& page, const QString& pageSize, const QString& userID, const QString& starInfoID,
        SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Star lists the client offers and no screen sends ----------------------------------
    static ReadTask getRequestForStarVideoListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& collectionID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForStarImageListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID,
        const QString& multimediaAlbumID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestForConcernedStarListWithPage(
        const QString& page, const QString& pageSize, const QString& userID, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestQueryAllStarListWithUserId(
        const QString& userId, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed);
    static ReadTask getRequestQueryStarListWithUserId(
        const QString& userId, const QString& se, const QString& starName, const QString& starIds, SucceedCallback succeed, FailedCallback failed);

    // ---- Points and tasks ------------------------------------------------------------------
    static ReadTask getRequestScoreForTaskWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestGetAwardWithPointTypeId(const QString& pointTypeId, const QString& se);
    static ReadTask getRequestQueryUserPointLogListWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- Message centre and feedback -------------------------------------------------------
    static ReadTask getRequestQueryUserNotificationWithSe(
        const QString& se, const QString& startRow, const QString& pageSize, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestQueryUserCommentListWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestQueryMyPrivateMessageWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestQueryMyPrivateMessageDetailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& sender, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestUserSendMessageWithUserId(const QString& userId, const QString& se, const QString& content, const QString& title);
    static ReadTask getRequestQueryIdeaListWithSe(
        const QString& se, const QString& pageSize, const QString& startRow, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static SendRequest getRequestUserInsertIdeaWithSe(const QString& se, const QString& content);

    // ---- A user's lists --------------------------------------------------------------------
    static ReadTask getRequestQueryMyCollectStarTrailWithSe(const QString& se, const QString& startRow, const QString& pageSize,
        const QString& userId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    // `ActType` YES: the activities the user collected ("QueryUserCollectAct"); NO: those the user
    // joined ("QueryUserJoinAct"). The parameters are the same.
    static ReadTask getRequestQueryMyActivityWithSe(const QString& se, bool ActType, const QString& startRow, const QString& pageSize,
        const QString& userId, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});
    static ReadTask getRequestQueryUserAttentionListWithUserId(
        const QString& userId, const QString& se, const QString& type, SucceedCallback succeed, FailedCallback failed, RecordsMaker make = {});

    // ---- The postal address book, offered and sent by no screen ----------------------------
    static ReadTask getRequestQueryUserAddressWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed);
    // The text travels as `address`.
    static SendRequest getRequestInsertUserAddressWithSe(const QString& se, const QString& addressString);
    static SendRequest getRequestUpdateUserAddressWithSe(
        const QString& se, const QString& userAddressId, const QString& address, const QString& postCode);
    static SendRequest getRequestSetDefaultAddressWithSe(const QString& se, const QString& userAddressId);
    static SendRequest getRequestDeleteUserAddressWithSe(const QString& se, const QString& userAddressId);

private:
    template<typename... Refused>
    static void refuseTransport()
    {
        static_assert(
            kRefusedByTheClientRules<Refused...>, "Only NetworkManager's request builders reach the transport: start the action through its builder");
    }

    // The tests reach the transport through a door of their own.
    friend class NetworkManagerTestDoor;

    using TransportFailed = std::function<void(const HttpError& error)>;

    static HttpSessionManager* transport();
    static DataTask transportGet(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed);
    static DataTask transportGetRead(
        const QString& url, const Parameters& parameters, EnvelopeReader read, SucceedCallback succeed, TransportFailed failed);
    static DataTask transportGetMaking(
        const QString& url, const Parameters& parameters, RecordsMaker make, SucceedCallback succeed, TransportFailed failed);
    static DataTask transportPost(const QString& url, const Parameters& parameters, SucceedCallback succeed, TransportFailed failed);
    static DataTask transportUpload(const QByteArray& imageData, const QString& url, SucceedCallback succeed, TransportFailed failed);

    // Sends an action to the API server by GET: the common last step of every read builder.
    static DataTask getAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed);
    // The same, with the reply's records made where it is read; without a maker, getAction.
    static DataTask getActionMaking(
        const QString& action, const Parameters& parameters, RecordsMaker make, SucceedCallback succeed, FailedCallback failed);
    // The same for a send builder: the send starts when SingleSend starts it.
    static SendRequest getSend(const QString& action, const Parameters& parameters);
    static SendRequest postSend(const QString& action, const Parameters& parameters);
    static QString session();
};
