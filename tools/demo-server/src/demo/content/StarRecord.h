// A star of the sample content.
#pragma once

#include <QString>

struct StarRecord
{
    QString id;
    QString name;
    QString area; // region code of the star directory: 1 mainland, 2 Hong Kong and Taiwan, ...
    QString profession;
    int baseFans = 0; // followers before anyone follows through this server
};
