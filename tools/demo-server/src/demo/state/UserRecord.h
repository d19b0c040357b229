// A user account of the demo server. The password is kept only as the lower-case hex MD5 of its
// UTF-8 bytes, which is what the application's password transfer form carries.
#pragma once

#include <QDate>
#include <QString>

struct UserRecord
{
    QString userId;
    QString userInfoId; // the public number shown on a user's page
    QString phone;
    QString passwordMd5;
    QString nickName;
    QString headImg;
    QString sex;
    QString borth;
    QString commonAddress;
    QString userSetCity;
    int userAllPoint = 0;
    QString weixinId;
    QString weiboId;
    QString qqId;
    QDate lastSignIn; // the day of the last daily sign-in
};
