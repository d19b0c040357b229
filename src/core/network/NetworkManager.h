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
    // an expired reply without data; the client then announces the expiry (ApiEvents), and the
    // application ends the session.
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
    static DataTask getRequestForCheckAppVersionWithAppVersion(const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed = {});
    // "0" the launch advertisement; the home screen asks for "2", "3", "5" and "6".
    static DataTask getRequestForRecommendPositionWithPositionID(const QString& positionID, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Login and registration ------------------------------------------------------------
    static DataTask getRequestForLoginWithPhone(const QString& phone, const QString& psw, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForThirdLoginWithDeviceToken(const QString& deviceToken, const QString& deviceType, const QString& uuid, const QString& type,
        const QString& nickName, const QString& headImg, SucceedCallback succeed, FailedCallback failed = {});
    // A null `deviceToken` is sent as "unknown".
    static DataTask getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
        const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForCaptchaWithPhone(const QString& phone, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestQueryUserInfoDetailsWithSe(const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUserLoginOutWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Account changes -------------------------------------------------------------------
    static DataTask postRequestUserUpdateInfoWithhHeadImg(const QString& headImg, const QString& se, const QString& nickName, const QString& sex,
        const QString& address, const QString& borth, SucceedCallback succeed, FailedCallback failed = {});
    // `urlType` is the action name itself; no parameters are sent.
    static DataTask getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed = {});
    // The password is taken and never sent.
    static DataTask getRequestUserBindingPhoneWithSe(const QString& se, const QString& phone, const QString& password, const QString& code,
        const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUpdateUserPhoneWithSe(const QString& se, const QString& phone, const QString& password, const QString& code, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestUpdateUserPasswordWithSe(const QString& se, const QString& oldPassword, const QString& password, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestResetUserPasswordWithCode(const QString& code, const QString& password, const QString& phone, SucceedCallback succeed, FailedCallback failed = {});
    // "UserThirdBind" to bind, "UserUnThirdBind" to cancel.
    static DataTask getRequestUserThirdBindWithSe(const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Star trail lists and filters ------------------------------------------------------
    static DataTask getRequestForStarTrailDateListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailTypeListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailCityListWithSucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForProvinceListWithType(const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForCityListWithType(const QString& type, const QString& provinceCode, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailHotCitySucceedCallback(SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForSatrTrailListWithTypeID(const QString& typeID, const QString& dateID, const QString& cityCode, const QString& provinceCode,
        const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A trail's detail and its follow-up lists ------------------------------------------
    static DataTask getRequestForStarTrailDetailWithStarTrailInfoID(const QString& starTrailInfoID, const QString& isSeachIn, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForPerformerWithUnionID(const QString& unionID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailJoinWayWithStarTrailInfoID(const QString& starTrailInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTrailRelatedNewsListWithStarTrailID(const QString& starTrailID, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForRecommendStarTrailListWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed = {});
    // `resourceType` 0: an activity's media ("QueryActMultimediaList", `actId`); otherwise a
    // trail's ("QueryStarTrailMultimediaList", `starTrailInfo`).
    static DataTask getRequestForHighlightsWithID(const QString& resourceID, int resourceType, const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForRecommendActivityWithStarTrailID(const QString& starTrailID, SucceedCallback succeed, FailedCallback failed = {});

    // ---- A star's itinerary ----------------------------------------------------------------
    static DataTask getRequestForStarTravelListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID, const QString& holdTime, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarTravelCalendarListWithPage(const QString& page, const QString& pageSize, const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForStarIsFocusedWithID(const QString& starInfoID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestPayOrCancelAttentionStarWithUserId(const QString& userId, const QString& se, const QString& starInfoId, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Users' tips -----------------------------------------------------------------------
    static DataTask postRequestBrokeNewsStarTrailWithContent(const QString& content, const QString& address, const QString& longitude, const QString& latitude,
        const QString& province, const QString& town, const QString& imgUrl, const QString& holdTime, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForUserAddStarTrailListWithWithPage(const QString& page, const QString& pageSize, SucceedCallback succeed, FailedCallback failed = {});

    // ---- Comments, collecting and sharing of detail screens --------------------------------
    static DataTask getRequestForCommentListWithPage(const QString& page, const QString& pageSize, const QString& actID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForPublishCommentWithContent(const QString& content, const QString& session, const QString& type, const QString& actID,
        const QString& userQueAnswerID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForCollectWithUserID(const QString& userID, const QString& destType, const QString& destID, SucceedCallback succeed, FailedCallback failed = {});
    static DataTask getRequestForShareSucceedWithContentID(const QString& contentID, const QString& type, SucceedCallback succeed, FailedCallback failed = {});

private:
    // Sends an action to the API server by GET: the common last step of every builder.
    static DataTask getAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed);
    static DataTask postAction(const QString& action, const Parameters& parameters, SucceedCallback succeed, FailedCallback failed);
    static QString session();
};
