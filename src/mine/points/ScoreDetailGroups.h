#pragma once

#include "mine/points/ScoreDetailModel.h"

#include <QList>
#include <QStringList>

// The points log in sections, one per day, newest day first.
struct ScoreDetailGroups
{
    QList<QList<ScoreDetailModel>> sections;
    QStringList titles; // the section's date as the entries carry it; "其他" for the last, undated one

    // Groups the entries by their date, compared year, month and day; entries of one day keep
    // their order. Entries without a readable date ("yyyy-M-d") go to one last section.
    static ScoreDetailGroups makeGroupWithArray(const QList<ScoreDetailModel>& entries);
    static const QString kUndatedTitle;
};
