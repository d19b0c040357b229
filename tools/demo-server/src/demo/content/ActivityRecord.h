// An activity fans can apply for, of the sample content.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

struct ActivityRecord
{
    QString id;
    QString title;
    QString cityName; // empty for an online activity
    QString provinceName;
    int actInfoType = 0; // 8 is an online activity
    int isFee = 0;       // 0 free, 1 money, 2 points
    QString rmb;
    int point = 0;
    int baseCollectCount = 0;
    QDateTime begin;
    QStringList starIds;
    QString starTrailId;
    QJsonArray channels; // where fans join or buy a place: {id, name, rmb}
    // What a join buys and on which terms: the goods' name, the places in stock, the most one order
    // may hold, and the contact details the apply form asks for ("optionMap").
    QString goods;
    int goodsNum = 0;
    int goodsLimit = 0;
    QString optionMap;
    // What the detail page shows beyond the list: the venue, the texts, the organiser and the
    // winners (user ids), and the sales and application terms of the join states.
    QString town;
    QString address;
    QString longitude;
    QString latitude;
    QString joinTypeDescribe; // "<br/>" breaks lines
    QString memo;             // "<br/>" breaks lines
    QString sponsor;
    QStringList winnerIds;
    int salesStatus = 0;     // 1: sales paused
    int joinOpensInDays = 0; // applications open this many days from today (0: open)
    QStringList joinedUserIds; // users of the sample who have joined already
};
