#pragma once

#include <QJsonValue>
#include <QString>

// One points task of the task list, or the daily sign-in (type 3). Every field is held as its
// "%@" text, so a key missing from the reply reads "(null)" (whose integer value is 0).
struct TaskListModel
{
    QString iconImgUrl;
    QString pointName;
    QString pointDescribe;
    QString doneTimes;
    QString pointDailyTimes;
    QString isGot;
    QString pointAward;
    QString pointTypeId;
    QString type;

    // A record filled from one JSON object; anything else leaves every field empty.
    static TaskListModel instanceFromDic(const QJsonValue& value);
    static TaskListModel instanceFromDict(const QJsonValue& value) { return instanceFromDic(value); }
    void setAttributeFromDic(const QJsonValue& value);

    // The id to claim the reward with; empty when the record carries none.
    QString claimableTypeId() const;
    // The description up to its first "，" (all of it when there is none).
    static QString shortDescription(const QString& describe);

    bool operator==(const TaskListModel&) const = default;
};
