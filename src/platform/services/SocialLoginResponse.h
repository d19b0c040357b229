#pragma once

#include <QVariantMap>

// How a social login ended, reported once per login: a response code (200 when the platform
// signed the user in) and the data that goes with it. On success the data holds one entry, keyed
// by the platform name, whose value is a map of the account: kUsidKey (the platform's user id),
// kUserNameKey and kIconURLKey. The access token stays in the service's account store.
struct SocialLoginResponse
{
    static constexpr int kSuccess = 200;
    // The user closed the account sheet.
    static constexpr int kCancelled = 5010;
    // The platform refused the sign-on.
    static constexpr int kFailed = 5050;

    static inline const QString kUsidKey = QStringLiteral("usid");
    static inline const QString kUserNameKey = QStringLiteral("userName");
    static inline const QString kIconURLKey = QStringLiteral("iconURL");

    int responseCode = kCancelled;
    QVariantMap data;

    bool isSuccess() const { return responseCode == kSuccess; }
};
