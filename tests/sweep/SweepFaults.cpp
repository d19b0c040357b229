/*
 * Builds the scripted replies that sweeps play: a fixed, lazily made list of named faults, plus
 * the plain and old-session successes that surround them. Every reply comes from reply(), which
 * wraps a body with a status, a content type, no delay, no drop and no extra headers; the helpers
 * below then adjust one field each. Records are made by giving every key from recordKeys() one
 * value, so a payload touches every key the records read. The fault list and the key list are each
 * built once, on their first call, and the same list is returned every time after that.
 */
#include "SweepFaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The key names are compiled in from the included list; recordKeys() turns them into QStrings on
// its first call, and every record built here iterates that list.
const char* const kKeys[] = {
#include "sweep/RecordKeys.inc"
};

// Every key holding one value.
QJsonObject recordOf(const QJsonValue& value)
{
    QJsonObject record;
    for (const QString& key : recordKeys())
        record.insert(key, value);
    return record;
}

// The keys hold the wrong kinds in turn, shifted by `shift`, so that across a few records every
// key gets every kind: numbers, a flag, null, a list of records, an object and a negative fraction.
QJsonObject wrongTypesRecord(int shift)
{
    // The six kinds are indexed from `shift`, so the key at position k gets kinds[(shift + k) %
    // 6]. With shift 1, the first key gets true, the second null, and the sixth wraps round to 7;
    // shifts 0 to 5 together give each key each kind once.
    const QJsonValue kinds[] = { 7, true, QJsonValue(QJsonValue::Null), QJsonArray{ recordOf(QStringLiteral("1")) }, QJsonObject{}, -1.5 };
    const int count = int(std::size(kinds));
    QJsonObject record;
    int index = shift;
    for (const QString& key : recordKeys())
        record.insert(key, kinds[index++ % count]);
    return record;
}

// Compact output keeps each body on one line, which is what the truncated-body fault halves.
QByteArray envelopeBytes(const QJsonObject& envelope) { return QJsonDocument(envelope).toJson(QJsonDocument::Compact); }

QByteArray successWith(const QJsonValue& datastr)
{
    // The error fields are all zero or empty, so whatever `datastr` holds is the only thing a
    // fault varies.
    return envelopeBytes({ { "errorcode", 0 }, { "errorid", 0 }, { "message", "" }, { "datastr", datastr } });
}

QJsonArray plainRecords() { return { recordOf(QStringLiteral("1")), recordOf(QStringLiteral("2")) }; }

// Unless a fault changes them, replies are 200 and labelled text/html; the "served as application
// json" fault differs only in this label.
ScriptedReply reply(QByteArray body, int status = 200, QByteArray contentType = "text/html")
{
    return ScriptedReply{ .body = std::move(body),
        .contentType = std::move(contentType),
        .status = status,
        .delayMs = 0,
        .drop = ScriptedReply::Drop::None,
        .extraHeaders = {} };
}

ScriptedReply dropped(ScriptedReply::Drop drop)
{
    // The body is a whole success, so the drop is the only thing that can fail.
    ScriptedReply r = reply(successWith(plainRecords()));
    r.drop = drop;
    return r;
}

ScriptedReply slow()
{
    ScriptedReply r = reply(successWith(plainRecords()));
    // Real time: the stay itself passes on the manual clock at once, so this arrives after leaving.
    r.delayMs = 300;
    return r;
}

// Real time, and held at the server until the next user has logged in: this arrives after it.
ScriptedReply held(ScriptedReply r)
{
    // Only the delay changes; the body, the status and the headers stay as the fault built them.
    r.delayMs = 300;
    return r;
}

// The record with these values in place of its own.
QJsonObject withValues(QJsonObject record, const QJsonObject& values)
{
    // Keys in `values` replace or add to the record's; with an empty `values` the record comes
    // back unchanged, which sweepRecord() relies on.
    for (auto value = values.constBegin(); value != values.constEnd(); ++value)
        record.insert(value.key(), value.value());
    return record;
}

ScriptedReply markedExpired(ScriptedReply r)
{
    // Appended beside any headers the reply already carries, so a held reply keeps the marker.
    r.extraHeaders << qMakePair(QByteArray(kSweepExpiredHeader), QByteArray("1"));
    return r;
}

// The fault, played on the requests a tap starts too.
SweepFault metOnTaps(SweepFault fault)
{
    fault.onTaps = true;
    return fault;
}

QJsonArray oldSessionRecords() { return { recordOf(QString::fromUtf8(kSweepOldSessionText)), recordOf(QString::fromUtf8(kSweepOldSessionText)) }; }

QList<SweepFault> makeFaults()
{
    const QByteArray whole = successWith(plainRecords());
    // The expired envelopes still carry a valid list in `datastr`, so a screen that ignores the
    // error would show rows and fail the end-state check.
    const ScriptedReply errorcode1
        = markedExpired(reply(envelopeBytes({ { "errorcode", 1 }, { "message", "登录已过期" }, { "datastr", plainRecords() } })));
    const ScriptedReply errorid1
        = markedExpired(reply(envelopeBytes({ { "errorcode", 0 }, { "errorid", 1 }, { "message", "" }, { "datastr", plainRecords() } })));
    // Ten thousand copies of one character, used as every key's value.
    const QString longText(10000, QChar(u'长'));
    const QJsonArray wrongTypes{ wrongTypesRecord(0), wrongTypesRecord(1), wrongTypesRecord(2), wrongTypesRecord(3), wrongTypesRecord(4),
        wrongTypesRecord(5) };
    // In the braces, the fields follow SweepFault's order: name, reply, timing, expired, then
    // firstAnswered. So "errorcode 1 after a first answer" is InTime, expired and first-answered.
    return {
        metOnTaps({ "status 500", reply("<html><body>Internal Server Error</html>", 500) }),
        { "served as application json", reply(whole, 200, "application/json") },
        metOnTaps({ "not json", reply("<html><body>系统维护中</body></html>") }),
        { "top level a list", reply("[{\"errorcode\":0,\"datastr\":[]}]") },
        { "truncated body", reply(whole.left(whole.size() / 2)) },
        { "dropped before the reply", dropped(ScriptedReply::Drop::BeforeReply) },
        metOnTaps({ "dropped mid body", dropped(ScriptedReply::Drop::MidBody) }),
        metOnTaps({ "slower than the stay", slow(), SweepFault::Timing::SlowerThanTheStay }),
        { "errorcode 1", errorcode1, SweepFault::Timing::InTime, true },
        { "errorid 1", errorid1, SweepFault::Timing::InTime, true },
        { "errorcode 1 after a first answer", errorcode1, SweepFault::Timing::InTime, true, true },
        { "errorcode 1 after another login", held(errorcode1), SweepFault::Timing::AfterAnotherLogin, true },
        { "errorid 1 after another login", held(errorid1), SweepFault::Timing::AfterAnotherLogin, true },
        // The first session's requests that carried its token are answered in full after another
        // login (those that carried none are anybody's, and answered plainly).
        metOnTaps({ "success after another login", held(sweepOldSessionSuccess()), SweepFault::Timing::AfterAnotherLogin }),
        metOnTaps({ "errorcode 2 with a message",
            reply(envelopeBytes({ { "errorcode", 2 }, { "message", sweepMarkup() }, { "datastr", plainRecords() } })) }),
        { "datastr missing", reply(envelopeBytes({ { "errorcode", 0 }, { "message", "" } })) },
        { "datastr null", reply(successWith(QJsonValue(QJsonValue::Null))) },
        { "datastr a record", reply(successWith(recordOf(QStringLiteral("1")))) },
        { "datastr a text", reply(successWith(QStringLiteral("1"))) },
        { "datastr an empty list", reply(successWith(QJsonArray{})) },
        { "datastr an empty object", reply(successWith(QJsonObject{})) },
        { "datastr non objects",
            reply(successWith(QJsonArray{ 1, true, QJsonValue(QJsonValue::Null), QStringLiteral("1"), QJsonArray{ 1 }, -1.5 })) },
        { "wrong types in a list", reply(successWith(wrongTypes)) },
        { "wrong types in a record", reply(successWith(wrongTypesRecord(3))) },
        { "long texts in a list", reply(successWith(QJsonArray{ recordOf(longText) })) },
        { "long texts in a record", reply(successWith(recordOf(longText))) },
        metOnTaps({ "markup in a list", reply(successWith(QJsonArray{ recordOf(sweepMarkup()), recordOf(sweepMarkup()) })) }),
        { "markup in a record", reply(successWith(recordOf(sweepMarkup()))) },
    };
}

} // namespace

const QStringList& recordKeys()
{
    // The lambda runs once; later calls return the same list.
    static const QStringList keys = [] {
        QStringList list;
        for (const char* key : kKeys)
            list << QString::fromLatin1(key);
        return list;
    }();
    return keys;
}

const QList<SweepFault>& sweepFaults()
{
    // Built on the first call; the order here is the order sweeps play the faults in.
    static const QList<SweepFault> faults = makeFaults();
    return faults;
}

ScriptedReply sweepSuccess() { return reply(successWith(plainRecords())); }

ScriptedReply sweepRecord() { return sweepRecordWith({}); }

ScriptedReply sweepRecordWith(const QJsonObject& values) { return reply(successWith(withValues(recordOf(QStringLiteral("1")), values))); }

ScriptedReply sweepText() { return reply(successWith(QStringLiteral("1"))); }

ScriptedReply sweepFullPage() { return sweepFullPageWith({}); }

ScriptedReply sweepFullPageWith(const QList<QJsonObject>& values)
{
    // The longest page a list of the application asks for, bar the whole-list reads, is 40.
    QJsonArray records;
    // values.value(i - 1) gives an empty object past the end of `values`, so only the first
    // records take values. For example, with two objects, records 1 and 2 take them, and records 3
    // to 40 hold only their own number.
    for (int i = 1; i <= 40; ++i)
        records.append(withValues(recordOf(QString::number(i)), values.value(i - 1)));
    return reply(successWith(records));
}

ScriptedReply sweepOldSessionSuccess() { return reply(successWith(oldSessionRecords())); }

// Same holder text as sweepOldSessionSuccess(), shaped for a read of one record.
ScriptedReply sweepOldSessionRecord() { return reply(successWith(recordOf(QString::fromUtf8(kSweepOldSessionText)))); }

ScriptedReply sweepOldSessionText() { return reply(successWith(QString::fromUtf8(kSweepOldSessionText))); }

// This one string is used both as the message of the "errorcode 2" refusal and as every key's
// value in the markup payloads.
QString sweepMarkup() { return QStringLiteral("<b>粗体</b><a href=\"http://x/\">链接</a><img src=\"x.png\"><script>alert(1)</script>&amp;"); }
