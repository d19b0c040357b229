// A comment on an activity, a trail or a news item (type "0", "1", "2").
#pragma once

#include <QDateTime>
#include <QString>

struct CommentRecord
{
    QString id;
    QString userId;
    QString type;
    QString actId;
    QString content;
    QDateTime created;
};
