// A user account of the demo server. The password is kept only as the lower-case hex MD5 of its
// UTF-8 bytes, which is what the application's password transfer form carries.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// One line of a user's points log: when, what for, and the points won (or spent, below 0).
struct PointEntry
{
    QDateTime when;
    QString name;
    int points = 0;
};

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
    QDate lastSignIn;             // the day of the last daily sign-in
    int signInStreak = 0;         // days in a row up to the last sign-in
    QHash<QString, QDate> claims; // points task id -> the day its reward was claimed
    QList<PointEntry> pointLog;   // oldest first; its points always add up to userAllPoint

    // Wins (or spends) points: the total and the log move together.
    void addPoints(const QDateTime& when, const QString& name, int points)
    {
        userAllPoint += points;
        pointLog.append({ when, name, points });
    }
};
