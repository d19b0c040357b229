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
};
