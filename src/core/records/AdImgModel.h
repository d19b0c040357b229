#pragma once

#include <QJsonValue>
#include <QString>

// One picture of a recommendation, in one of the sizes the server keeps for it.
struct AdImgModel
{
    QString imgURL;
    QString type; // "1" marks the picture shown at the bottom of a banner
    QString width;
    QString height;

    static AdImgModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
