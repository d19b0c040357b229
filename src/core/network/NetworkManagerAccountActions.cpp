// The request builders of the application itself and of the account.
#include "core/network/NetworkManager.h"

#include "platform/foundation/UserDefaults.h"

namespace {
const QString kUnknown = QStringLiteral("unknown");
}

ReadTask NetworkManager::getRequestForCheckAppVersionWithAppVersion(
    const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(QStringLiteral("CheckAppVersion"),
        { { QStringLiteral("appVersion"), appVersion }, { QStringLiteral("device_Token"), deviceToken } }, std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestForRecommendPositionWithPositionID(const QString& positionID, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), positionID } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestForLoginWithPhone(const QString& phone, const QString& psw, SendSucceed succeed, SendFailed failed)
{
    const QString deviceToken = UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN"));
    return SendTask(getAction(QStringLiteral("UserLoginByMD5"),
        {
            { QStringLiteral("phone"), phone },
            { QStringLiteral("password"), passwordTransferForm(psw) },
            { QStringLiteral("deviceType"), QStringLiteral("iOS") },
            { QStringLiteral("deviceToken"), deviceToken.isNull() ? kUnknown : deviceToken },
        },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestForThirdLoginWithDeviceToken(const QString& deviceToken, const QString& deviceType, const QString& uuid,
    const QString& type, const QString& nickName, const QString& headImg, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UserThirdLogin"),
        {
            { QStringLiteral("deviceToken"), deviceToken },
            { QStringLiteral("deviceType"), deviceType },
            { QStringLiteral("uuid"), uuid },
            { QStringLiteral("type"), type },
            { QStringLiteral("nickName"), nickName },
            { QStringLiteral("headImg"), headImg },
        },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
    const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg, SendSucceed succeed,
    SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UserRegistByMD5"),
        {
            { QStringLiteral("phone"), phone },
            { QStringLiteral("password"), passwordTransferForm(psw) },
            { QStringLiteral("code"), captcha },
            { QStringLiteral("nickName"), nickName },
            { QStringLiteral("deviceType"), deviceType },
            { QStringLiteral("deviceToken"), deviceToken.isNull() ? kUnknown : deviceToken },
            { QStringLiteral("channel"), channel },
            { QStringLiteral("headImg"), headImg },
        },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestForCaptchaWithPhone(const QString& phone, const QString& type, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), phone }, { QStringLiteral("type"), type } }, std::move(succeed),
        std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryUserInfoDetailsWithSe(
    const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(QStringLiteral("QueryUserInfoDetails"),
        { { QStringLiteral("se"), se }, { QStringLiteral("userId"), userId }, { QStringLiteral("userInfoId"), userInfoId } }, std::move(succeed),
        std::move(failed)));
}

SendTask NetworkManager::getRequestUserLoginOutWithSe(const QString& se, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UserLoginOut"), { { QStringLiteral("se"), se } }, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::postRequestUserUpdateInfoWithhHeadImg(const QString& headImg, const QString& se, const QString& nickName, const QString& sex,
    const QString& address, const QString& borth, SendSucceed succeed, SendFailed failed)
{
    return SendTask(postAction(QStringLiteral("UserUpdateInfo"),
        {
            { QStringLiteral("headImg"), headImg },
            { QStringLiteral("se"), se },
            { QStringLiteral("nickName"), nickName },
            { QStringLiteral("sex"), sex },
            { QStringLiteral("address"), address },
            { QStringLiteral("borth"), borth },
        },
        std::move(succeed), std::move(failed)));
}

ReadTask NetworkManager::getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed)
{
    return ReadTask(getAction(urlType, {}, std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestUserBindingPhoneWithSe(const QString& se, const QString& phone, const QString& /*password: never sent*/,
    const QString& code, const QString& type, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UserPhoneBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone }, { QStringLiteral("code"), code }, { QStringLiteral("type"), type } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestUpdateUserPhoneWithSe(
    const QString& se, const QString& phone, const QString& password, const QString& code, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UpdateUserPhone"),
        { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone }, { QStringLiteral("password"), password },
            { QStringLiteral("code"), code } },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestUpdateUserPasswordWithSe(
    const QString& se, const QString& oldPassword, const QString& password, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("UpdateUserPasswordByMD5"),
        {
            { QStringLiteral("se"), se },
            { QStringLiteral("oldPassword"), passwordTransferForm(oldPassword) },
            { QStringLiteral("password"), passwordTransferForm(password) },
        },
        std::move(succeed), std::move(failed)));
}

SendTask NetworkManager::getRequestResetUserPasswordWithCode(
    const QString& code, const QString& password, const QString& phone, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(QStringLiteral("ResetUserPassword"),
        { { QStringLiteral("code"), code }, { QStringLiteral("password"), password }, { QStringLiteral("phone"), phone } }, std::move(succeed),
        std::move(failed)));
}

SendTask NetworkManager::getRequestUserThirdBindWithSe(
    const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel, SendSucceed succeed, SendFailed failed)
{
    return SendTask(getAction(isBindingOrCancel ? QStringLiteral("UserThirdBind") : QStringLiteral("UserUnThirdBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("uuid"), uuid }, { QStringLiteral("type"), type } }, std::move(succeed), std::move(failed)));
}
