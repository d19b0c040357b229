// A star trail of the sample content, placed in time at load from its day offset.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

struct TrailRecord
{
    QString id;
    QString title;
    QString viceTitle;
    QString typeId;
    QStringList starIds;
    QString cityCode;
    QString cityName;
    QString provinceCode;
    QString provinceName;
    QString address;
    QString latitude;
    QString longitude;
    QDateTime start;
    QDateTime end;
    int baseCollectCount = 0;
    bool isRec = false;
    QString synopsis;
    QString finderUserId; // the fan whose tip this trail came from, or empty
    int finderAwardPoint = 0;
    QJsonArray channels; // ticket and sign-up channels: {id, name, rmb}
};
