// A search keyword with how often it was searched.
#pragma once

#include <QString>

struct KeywordRecord
{
    QString id;
    QString name;
    QString channel;
    int searchNum = 0;
};
