#pragma once

#include "content/activities/records/ActivityModel.h"
#include "content/news/records/NewsModel.h"
#include "content/trails/records/StarTrailModel.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// One news article as "QueryNewsDetail" sends it: its texts and addresses, its counters and flags,
// and at most one related star trail, activity and news item. Ids, counts and flags are kept in
// their text form ("(null)" for a missing key), names, titles and addresses as sent.
//
// A relation is there when its key holds an object with at least one key (the record built from
// it) or a non-empty list (an empty record, as the records' reader makes of anything but an
// object); a missing key, an empty object or list, null, a text or a number give no relation.
struct NewsDetailModel
{
    QString newsInfoID;
    QString title;
    QString linkURL;     // the article page shown in the body's web view
    QString originalURL; // the source page ("查看原文")
    QString scanCount;
    QString publishTime; // year first, "yyyy-MM-dd HH:mm"
    QString isOriginal;  // true: the outlet's own article
    QString originalName;
    QString newsSource;
    QString newsType;
    QString coverImgURL;
    QString isCollect; // "1" or "0" once the user has collected or uncollected here
    QString shareURL;  // the empty text when the key is missing
    std::optional<StarTrailModel> relationStarTrail;
    std::optional<ActivityModel> relationAct;
    std::optional<NewsModel> relationNews;

    static NewsDetailModel instanceFromDict(const QJsonValue& value);
    void setAttributeFromDic(const QJsonValue& value);

    bool isOriginalArticle() const;
    bool isCollected() const;
};
