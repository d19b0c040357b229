#pragma once

#include <QJsonValue>
#include <QString>

#include <array>

#include "platform/foundation/JsonKeys.h"
#include "platform/foundation/TextBlock.h"

// A star trail as the lists show it.
struct StarTrailModel
{
    QString starTrailInfoID;
    QString title;
    QString viceTitle;
    QString starIDs;  // the star names joined by ","
    QString holdTime; // the date part of the trail's time
    QString starID;
    QString province;
    QString city;
    QString headImg;
    QString imgURL;
    QString collectStatus;
    QString collectCount;
    QString address;
    QString isRec;

    // A list holds its trails until the next page replaces them; their texts share a few blocks
    // (TextBlock), let go in one step for each trail.
    StarTrailModel() = default;
    StarTrailModel(const StarTrailModel&) = default;
    StarTrailModel(StarTrailModel&&) noexcept = default;
    StarTrailModel& operator=(const StarTrailModel&) = default;
    StarTrailModel& operator=(StarTrailModel&&) noexcept = default;
    ~StarTrailModel();

    // A record filled from one JSON object; every field stays without a value for anything else.
    static StarTrailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);
    // The same for an element of a list, read where the list's last element held its keys, the
    // texts kept in the blocks of the list's TextBlock.
    void setAttributeFromDic(const QJsonValue& value, JsonKeys::Places& places, TextBlock& texts);

    bool operator==(const StarTrailModel&) const = default;

private:
    static constexpr std::size_t kTexts = 14;
    // Every text field, for sharing their memory.
    std::array<QString*, kTexts> texts();
};
