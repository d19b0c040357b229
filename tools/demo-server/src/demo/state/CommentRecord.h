// A comment on an activity, a trail or a news item (type "0", "1", "2"). A reply names the
// author it answers and carries the reply markup in its content.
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
    QString answerUserId; // empty for a plain comment
};
