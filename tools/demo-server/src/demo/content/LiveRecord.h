// A live room of the sample content; whether it is upcoming, live or a replay follows from its
// start time.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct LiveRecord
{
    QString id;
    QString title;
    int type = 0; // 0 a room with video
    QString cityName;
    QDateTime start;
    QString starTrailId;
    int baseFlowers = 0;
    QStringList starIds;
    bool overdue = false; // an ended room whose recording has expired
    QString anchorUserId; // the user who publishes the room's posts; empty for most rooms
};
