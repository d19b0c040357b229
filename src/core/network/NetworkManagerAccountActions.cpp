// The request builders of the application itself and of the account.
#include "core/network/NetworkManager.h"

#include "platform/foundation/UserDefaults.h"

namespace {
const QString kUnknown = QStringLiteral("unknown");
}

DataTask NetworkManager::getRequestForCheckAppVersionWithAppVersion(
    const QString& appVersion, const QString& deviceToken, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("CheckAppVersion"),
        { { QStringLiteral("appVersion"), appVersion }, { QStringLiteral("device_Token"), deviceToken } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForRecommendPositionWithPositionID(const QString& positionID, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("QueryRecToApp"), { { QStringLiteral("positionId"), positionID } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForLoginWithPhone(const QString& phone, const QString& psw, SucceedCallback succeed, FailedCallback failed)
{
    const QString deviceToken = UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN"));
    return getAction(QStringLiteral("UserLoginByMD5"),
        {
            { QStringLiteral("phone"), phone },
            { QStringLiteral("password"), passwordTransferForm(psw) },
            { QStringLiteral("deviceType"), QStringLiteral("iOS") },
            { QStringLiteral("deviceToken"), deviceToken.isNull() ? kUnknown : deviceToken },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForThirdLoginWithDeviceToken(const QString& deviceToken, const QString& deviceType, const QString& uuid,
    const QString& type, const QString& nickName, const QString& headImg, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UserThirdLogin"),
        {
            { QStringLiteral("deviceToken"), deviceToken },
            { QStringLiteral("deviceType"), deviceType },
            { QStringLiteral("uuid"), uuid },
            { QStringLiteral("type"), type },
            { QStringLiteral("nickName"), nickName },
            { QStringLiteral("headImg"), headImg },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForRegisterWithPhone(const QString& phone, const QString& psw, const QString& captcha, const QString& nickName,
    const QString& deviceType, const QString& deviceToken, const QString& channel, const QString& headImg, SucceedCallback succeed,
    FailedCallback failed)
{
    return getAction(QStringLiteral("UserRegistByMD5"),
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
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestForCaptchaWithPhone(const QString& phone, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), phone }, { QStringLiteral("type"), type } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestQueryUserInfoDetailsWithSe(
    const QString& se, const QString& userId, const QString& userInfoId, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("QueryUserInfoDetails"),
        { { QStringLiteral("se"), se }, { QStringLiteral("userId"), userId }, { QStringLiteral("userInfoId"), userInfoId } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestUserLoginOutWithSe(const QString& se, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UserLoginOut"), { { QStringLiteral("se"), se } }, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::postRequestUserUpdateInfoWithhHeadImg(const QString& headImg, const QString& se, const QString& nickName, const QString& sex,
    const QString& address, const QString& borth, SucceedCallback succeed, FailedCallback failed)
{
    return postAction(QStringLiteral("UserUpdateInfo"),
        {
            { QStringLiteral("headImg"), headImg },
            { QStringLiteral("se"), se },
            { QStringLiteral("nickName"), nickName },
            { QStringLiteral("sex"), sex },
            { QStringLiteral("address"), address },
            { QStringLiteral("borth"), borth },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestQueryCitiesWithUrlType(const QString& urlType, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(urlType, {}, std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestUserBindingPhoneWithSe(const QString& se, const QString& phone, const QString& /*password: never sent*/,
    const QString& code, const QString& type, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UserPhoneBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone }, { QStringLiteral("code"), code }, { QStringLiteral("type"), type } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestUpdateUserPhoneWithSe(
    const QString& se, const QString& phone, const QString& password, const QString& code, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UpdateUserPhone"),
        { { QStringLiteral("se"), se }, { QStringLiteral("phone"), phone }, { QStringLiteral("password"), password },
            { QStringLiteral("code"), code } },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestUpdateUserPasswordWithSe(
    const QString& se, const QString& oldPassword, const QString& password, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("UpdateUserPasswordByMD5"),
        {
            { QStringLiteral("se"), se },
            { QStringLiteral("oldPassword"), passwordTransferForm(oldPassword) },
            { QStringLiteral("password"), passwordTransferForm(password) },
        },
        std::move(succeed), std::move(failed));
}

DataTask NetworkManager::getRequestResetUserPasswordWithCode(
    const QString& code, const QString& password, const QString& phone, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(QStringLiteral("ResetUserPassword"),
        { { QStringLiteral("code"), code }, { QStringLiteral("password"), password }, { QStringLiteral("phone"), phone } }, std::move(succeed),
        std::move(failed));
}

DataTask NetworkManager::getRequestUserThirdBindWithSe(
    const QString& se, const QString& uuid, const QString& type, bool isBindingOrCancel, SucceedCallback succeed, FailedCallback failed)
{
    return getAction(isBindingOrCancel ? QStringLiteral("UserThirdBind") : QStringLiteral("UserUnThirdBind"),
        { { QStringLiteral("se"), se }, { QStringLiteral("uuid"), uuid }, { QStringLiteral("type"), type } }, std::move(succeed), std::move(failed));
}
