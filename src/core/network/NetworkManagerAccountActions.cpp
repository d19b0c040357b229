// The request builders of the application itself and of the account.
#include "core/network/NetworkManager.h"

#include "platform/foundation/UserDefaults.h"

namespace {
// Placeholder sent as deviceToken when the token is a null QString. Only isNull() is tested, so an
// empty but non-null token is sent unchanged.
const QString kUnknown = QStringLiteral("unknown");
}

// Both callbacks are moved into getAction, so the caller's copies are left moved-from. The token
// goes under the key device_Token, which differs in spelling from the deviceToken key used by the
// login actions.
ReadTask NetworkManager::getRequestForCheckAppVersionWithAppVersion(
    const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(QStringLiteral("CheckAppVersion"),
        { { QStringLiteral("appVersion"), appVersion }, { QStringLiteral("device_Token"), deviceToken } }, std::move(succeed), std::move(failed)));
}

// The caller's RecordsMaker is handed to getActionMaking along with the callbacks, so the
// recommended records for the position are built by that maker. positionID is sent under
// positionId.
ReadTask NetworkManager::getRequestForRecommendPositionWithPositionID(
    const QString& positionID, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(
        QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), positionID } }, std::move(make), std::move(succeed), std::move(failed)));
}

// Takes no callbacks and returns the SendRequest from getSend directly, unlike the ReadTask
// builders above.
SendRequest NetworkManager::getRequestForLoginWithPhone(const QString& phone, const QString& psw)
{
    // The push token is read from user defaults each time this builder runs. If stringForKey
    // yields a null QString because nothing is stored, kUnknown is sent in its place.
    const QString deviceToken = UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN"));
    // The password goes through passwordTransferForm before it is sent. deviceType is fixed to iOS
    // rather than taken from the caller.
    return getSend(QStringLiteral("UserLoginByMD5"), {
                                                         { QStringLiteral("phone"), phone },
                                                         { QStringLiteral("password"), passwordTransferForm(psw) },
                                                         { QStringLiteral("deviceType"), QStringLiteral("iOS") },
                                                         { QStringLiteral("deviceToken"), deviceToken.isNull() ? kUnknown : deviceToken },
                                                     });
}

// All six values are sent exactly as given. Unlike login and register, a null deviceToken is not
// replaced by kUnknown here.
SendRequest NetworkManager::getRequestForThirdLoginWithDeviceToken(
    const QString& deviceToken, const QString& deviceType, const QString& uuid, const QString& type, const QString& nickName, const QString& headImg)
{
    return getSend(QStringLiteral("UserThirdLogin"), {
                                                         { QStringLiteral("deviceToken"), deviceToken },
                                                         { QStringLiteral("deviceType"), deviceType },
                                                         { QStringLiteral("uuid"), uuid },
                                                         { QStringLiteral("type"), type },
                                                         { QStringLiteral("nickName"), nickName },
                                                         { QStringLiteral("headImg"), headImg },
                                                     });
}

// Follows the same null-token rule as login: a null deviceToken becomes kUnknown. deviceType,
// channel and headImg pass through as given.
SendRequest NetworkManager::getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
    const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg)
{
    // The captcha argument is sent under the key code, and the password is transformed by
    // passwordTransferForm as in login.
    return getSend(QStringLiteral("UserRegistByMD5"), {
                                                          { QStringLiteral("phone"), phone },
                                                          { QStringLiteral("password"), passwordTransferForm(psw) },
                                                          { QStringLiteral("code"), captcha },
                                                          { QStringLiteral("nickName"), nickName },
                                                          { QStringLiteral("deviceType"), deviceType },
                                                          { QStringLiteral("deviceToken"), deviceToken.isNull() ? kUnknown : deviceToken },
                                                          { QStringLiteral("channel"), channel },
                                                          { QStringLiteral("headImg"), headImg },
                                                      });
}

// type is forwarded unchanged and not checked here, so it is up to the caller to choose which
// value to send.
SendRequest NetworkManager::getRequestForCaptchaWithPhone(const QString& phone, const QString& type)
{
    return getSend(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), phone }, { QStringLiteral("type"), type } });
}

// Three identifiers are sent, each as given: the session token se, userId and userInfoId. Empty
// values are not substituted.
ReadTask NetworkManager::getRequestQueryUserInfoDetailsWithSe(
    const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(QStringLiteral("QueryUserInfoDetails"),
        { { QStringLiteral("se"), se }, { QStringLiteral("userId"), userId }, { QStringLiteral("userInfoId"), userInfoId } }, std::move(succeed),
        std::move(failed)));
}

// Only builds the request from the given token. It changes no local state, such as the stored
// session.
SendRequest NetworkManager::getRequestUserLoginOutWithSe(const QString& se)
{
    return getSend(QStringLiteral("UserLoginOut"), { { QStringLiteral("se"), se } });
}

// The only builder in these files that goes through postSend instead of getSend. All six fields,
// including the key spelled borth, are sent as given.
SendRequest NetworkManager::postRequestUserUpdateInfoWithhHeadImg(
    const QString& headImg, const QString& se, const QString& nickName, const QString& sex, const QString& address, const QString& borth)
{
    return postSend(QStringLiteral("UserUpdateInfo"), {
                                                          { QStringLiteral("headImg"), headImg },
                                                          { QStringLiteral("se"), se },
                                                          { QStringLiteral("nickName"), nickName },
                                                          { QStringLiteral("sex"), sex },
                                                          { QStringLiteral("address"), address },
                                                          { QStringLiteral("borth"), borth },
                                                      });
}

// urlType is used as the action name itself and no parameters are sent, so the caller decides
// which endpoint is read.
ReadTask NetworkManager::getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed, RecordsMaker make)
{
    return ReadTask(getActionMaking(urlType, {}, std::move(make), std::move(succeed), std::move(failed)));
}

// Only four keys reach the request, so whatever is passed as the password argument does not change
// what is sent.
SendRequest NetworkManager::getRequestUserBindingPhoneWithSe(
    const QString& se, const QString& phone, const QString& /*password: never sent*/, const QString& code, const QString& type)
{
    return getSend(QStringLiteral("UserPhoneBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone }, { QStringLiteral("code"), code }, { QStringLiteral("type"), type } });
}

// Unlike UpdateUserPasswordByMD5, this password is not passed through passwordTransferForm. It is
// sent in whatever form the caller gives.
SendRequest NetworkManager::getRequestUpdateUserPhoneWithSe(const QString& se, const QString& phone, const QString& password, const QString& code)
{
    return getSend(QStringLiteral("UpdateUserPhone"), { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone },
                                                          { QStringLiteral("password"), password }, { QStringLiteral("code"), code } });
}

// Both the old and the new password go through passwordTransferForm, so callers pass them in the
// same form as the login password.
SendRequest NetworkManager::getRequestUpdateUserPasswordWithSe(const QString& se, const QString& oldPassword, const QString& password)
{
    return getSend(QStringLiteral("UpdateUserPasswordByMD5"), {
                                                                  { QStringLiteral("se"), se },
                                                                  { QStringLiteral("oldPassword"), passwordTransferForm(oldPassword) },
                                                                  { QStringLiteral("password"), passwordTransferForm(password) },
                                                              });
}

// The password is sent without passwordTransferForm. Only code, password and phone are sent; no
// session token is included.
SendRequest NetworkManager::getRequestResetUserPasswordWithCode(const QString& code, const QString& password, const QString& phone)
{
    return getSend(QStringLiteral("ResetUserPassword"),
        { { QStringLiteral("code"), code }, { QStringLiteral("password"), password }, { QStringLiteral("phone"), phone } });
}

// isBindingOrCancel picks the action: true sends UserThirdBind and false sends UserUnThirdBind.
// The same three keys are sent either way.
SendRequest NetworkManager::getRequestUserThirdBindWithSe(const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel)
{
    return getSend(isBindingOrCancel ? QStringLiteral("UserThirdBind") : QStringLiteral("UserUnThirdBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("uuid"), uuid }, { QStringLiteral("type"), type } });
}
