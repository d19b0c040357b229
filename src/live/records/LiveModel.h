#pragma once

#include <QJsonValue>
#include <QString>

// One live room as the live list shows it. Every field is the "%@" text of the reply value: a
// missing key reads "(null)", a number its digits, a truth value "1" or "0"; codes are read with
// JsonText::integerFromText and flagFromText.
struct LiveModel
{
    QString liveInfoID;
    QString title; // every "<br/>" removed
    QString imgURL;
    // 0: a room with video; anything else: a cover picture alone.
    QString type;
    QString city; // shown as given, breaks included
    QString startTime;
    // 0 upcoming, 1 live now, 2 over (a replay).
    QString state;
    // Written "1" or "0" by the screens after a confirmed subscribe or unsubscribe.
    QString isSubscibe;

    // A record filled from one JSON object; every field stays without a value for anything else.
    static LiveModel instanceFromDict(const QJsonValue& value) { return make<LiveModel>(value); }
    void setAttributeFromDic(const QJsonValue& value);

    qint64 stateValue() const;
    qint64 typeValue() const;

protected:
    // The factory of every live record: a record of the class it is made for, filled by that
    // class's own fill.
    template<typename Record>
    static Record make(const QJsonValue& value)
    {
        Record record;
        record.setAttributeFromDic(value);
        return record;
    }
};
