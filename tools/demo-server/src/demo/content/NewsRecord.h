// A news item of the sample content.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct NewsRecord
{
    QString id;
    QString title;
    QString typeId;
    int scanCount = 0;
    bool isOriginal = false;
    QString originalName;
    QString source;
    QDateTime published;
    QStringList starIds;
    QString starTrailId; // the trail the item reports on, or empty
    QString summary;
    // A star activity's or star movie group's date as the server words it, and its town; empty
    // for other news.
    QString actBeginTime;
    QString town;
};
