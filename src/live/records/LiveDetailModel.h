#pragma once

#include "live/records/LiveModel.h"

// One live room in full: the list record with the room's video addresses, counters and flags.
struct LiveDetailModel : LiveModel
{
    QString imgSmallURL;
    QString starTrailInfoID; // the room's recommended trail when not empty
    QString vedioQukliveID;
    QString vedioUrlRtmp;          // breaks removed
    QString vedioUrlHdl;           // breaks removed
    QString vedioUrlHls;           // breaks removed; played while the room is live
    QString vedioPlaybackURL;      // breaks removed; played in every other case
    QString vedioWebpageUrlIframe; // breaks removed
    QString isOverdueTime;         // flag: the recording has expired
    QString isVest;                // flag: the user is the room's anchor
    QString isFlowered;            // flag
    QString countComment;
    QString countFlower;
    QString shareURL;

    static LiveDetailModel instanceFromDict(const QJsonValue& value) { return make<LiveDetailModel>(value); }
    // The list record's fill first, then the room's own keys.
    void setAttributeFromDic(const QJsonValue& value);
};
