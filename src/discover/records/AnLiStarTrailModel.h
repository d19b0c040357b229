#pragma once

#include <QJsonValue>
#include <QString>

// The discover hub's recommended trail ("安利明星"), the `datastr` object of "QueryAnLiStarTrail".
// Fields are kept as sent; anything but an object gives an empty card.
struct AnLiStarTrailModel
{
    QString headImg;
    QString starIds;
    QString title;
    QString holdTime;
    QString city;
    QString starId;
    QString starTrailInfoId;

    static AnLiStarTrailModel instanceFromDict(const QJsonValue& value);
    // The task progress ("3/5") of the reply's top-level `pointTaks` as text; empty when it is
    // missing or null.
    static QString taskCountText(const QJsonValue& pointTaks);

    bool operator==(const AnLiStarTrailModel&) const = default;
};
