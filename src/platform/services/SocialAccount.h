#pragma once

#include <QString>

// The account a social platform signed the user in with, as the share service keeps it after a
// successful login: the platform's own user id, the name and the picture address the platform
// shows, and the platform's access token (a secret: never logged or shown).
struct SocialAccount
{
    QString platformName; // "wxsession", "sina" or "qq"
    QString usid;         // the user's id on the platform
    QString userName;
    QString iconURL;
    QString accessToken;

    bool operator==(const SocialAccount&) const = default;
};
