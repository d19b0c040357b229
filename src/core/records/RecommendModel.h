#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/records/AdImgModel.h"

// One recommendation: a home banner, a recommended item or the launch advertisement.
// `relevanceType` says what a tap opens and `relevanceID` / `relevanceURL` which one.
struct RecommendModel
{
    QString recommendID;
    QString title;
    QString imgURL;
    QString relevanceType;
    QString relevanceID;
    QString relevanceURL;
    QString isJump;
    QString adURL;
    QString holdTime;
    QList<AdImgModel> adImgAry;
    // The last picture of type 1.
    std::optional<AdImgModel> bottomAdImgModel;
    // The picture made for this screen: 960 points high on a screen at most 500 high, else 1136.
    std::optional<AdImgModel> currentAdImgModel;

    static RecommendModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
};
