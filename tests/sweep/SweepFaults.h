// The faults the scripted server plays on every action during a sweep: broken transports, broken
// envelopes, refused and expired replies, and payloads of every wrong shape, filled with the keys
// the records read.
#pragma once

#include <QList>
#include <QStringList>

#include "support/ScriptedReply.h"

struct SweepFault
{
    // AfterAnotherLogin: the replies to the requests of the session the screen opened in are held
    // until another user has logged in; the requests of the next session are answered in time.
    enum class Timing { InTime, SlowerThanTheStay, AfterAnotherLogin };

    const char* name;
    ScriptedReply reply;
    Timing timing = Timing::InTime;
    // The reply says that the session has expired: the screen ends what it began and says nothing.
    bool expired = false;
    // The first request to arrive is answered at once with sweepSuccess(), the rest with the fault,
    // held at the server until the answer has been drawn (the sweep's gate): the reads that start
    // only once a first read has answered (a detail's follow-ups, a room's posts and its poll) get
    // the expired replies.
    bool firstAnswered = false;
    // Played on the requests a tap starts too, beside the expired faults: one fault of each way a
    // reply can fail (a status, a body that is no JSON, a cut, a reply later than the stay, a
    // refusal whose word is markup, markup in the records) and the old session's success.
    bool onTaps = false;
};

// The session the sweeps open their screens in, and the one another login brings meanwhile.
inline const char* const kSweepSession = "SESSION-TOKEN";
inline const char* const kSweepNextSession = "S-NEXT";

// The header every expired reply of the sweeps carries ("1"), by which the sweeps see one come in.
inline const char* const kSweepExpiredHeader = "X-Sweep-Expired";
// The header the answered reply of a first-answer fault carries ("1"), by which the sweeps see it
// delivered.
inline const char* const kSweepAnsweredHeader = "X-Sweep-Answered";

// The text every key of the records holds in the replies of the first session that come after
// another login has succeeded (the fault "success after another login"): no screen of the next
// user may show it, and the session may not keep it.
inline const char* const kSweepOldSessionText = "上一位用户的";

// The keys the application's records read, gathered from its sources when the build is configured.
const QStringList& recordKeys();
// Every fault, in a fixed order.
const QList<SweepFault>& sweepFaults();
// A plain successful reply with two records: what the next session's requests get.
ScriptedReply sweepSuccess();
// A plain successful reply with one record, for a read of one record.
ScriptedReply sweepRecord();
// The same with these values in the record.
ScriptedReply sweepRecordWith(const QJsonObject& values);
// A plain successful reply whose payload is the text "1", for a read of one text.
ScriptedReply sweepText();
// A successful reply with a page more of records than any list asks for at once, each of its own
// values: what a screen is opened with before it is tapped, so that its lists can load more.
ScriptedReply sweepFullPage();
// The full page whose first records take these values.
ScriptedReply sweepFullPageWith(const QList<QJsonObject>& values);
// The first session's successful replies played after another login: two records, one record or
// the text, each holding kSweepOldSessionText in every key.
ScriptedReply sweepOldSessionSuccess();
ScriptedReply sweepOldSessionRecord();
ScriptedReply sweepOldSessionText();
// The markup that the markup payloads carry in every text.
QString sweepMarkup();
