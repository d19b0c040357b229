#pragma once

#include <QJsonValue>
#include <QString>

// One merchandise item of the "偶像周边" grid. The price is the value read as a number and shown
// with one decimal ("%.1f": 19.99 shows 20.0; missing or unreadable 0.0).
struct StarAroundModel
{
    QString imgUrl;
    QString title;
    QString price;
    QString linkUrl;

    // An empty record for anything but an object.
    static StarAroundModel instanceFromDic(const QJsonValue& value);
    static StarAroundModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeFromDic(const QJsonValue& value);
    // A number, or the leading number of a text ("12.5元" reads 12.5), formatted "%.1f".
    static QString priceText(const QJsonValue& value);

    bool operator==(const StarAroundModel&) const = default;
};
