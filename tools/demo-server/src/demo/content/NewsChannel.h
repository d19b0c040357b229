// A news channel (news type).
#pragma once

#include <QString>

struct NewsChannel
{
    QString id;
    QString name;
    bool isRecommend = false;
};
