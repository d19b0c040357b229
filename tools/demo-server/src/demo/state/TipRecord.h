// A tip a fan sent in about where a star is or will be.
#pragma once

#include <QDateTime>
#include <QString>

struct TipRecord
{
    QString id;
    QString userId;
    QString content;
    QString address;
    QString longitude;
    QString latitude;
    QString province;
    QString town;
    QString imgUrl;   // in the form records keep (PublicUrls), or empty
    QString holdTime; // when the fan says it happens, as sent
    QDateTime created;
};
