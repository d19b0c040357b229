// The points log read from its page reply: every value a reply could hold an entry in goes through
// the entry's factory; all entries of a reply are grouped by day, each entry landing in exactly one
// section, in its order, under its own date, the dated sections newest first and the undated one
// last; the totals beside the list are read as texts, never as placeholder words.
#include "core/network/ApiReply.h"
#include "mine/points/ScoreDetailGroups.h"
#include "mine/points/ScoreDetailModel.h"
#include "platform/foundation/JsonText.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

void readEntry(const QJsonValue& value)
{
    const ScoreDetailModel entry = ScoreDetailModel::instanceFromDic(value);
    if (!value.isObject()) {
        if (entry != ScoreDetailModel())
            FuzzSupport::fail("a value that is not an object filled an entry");
        return;
    }
    if (entry.awardPoint.isNull())
        FuzzSupport::fail("an object left the points without text");
    if (!entry.createTime.startsWith(entry.createDate) || entry.createDate.contains(u' '))
        FuzzSupport::fail("an entry's date is not the start of its time");
}

void checkGroups(const QList<ScoreDetailModel>& entries)
{
    const ScoreDetailGroups groups = ScoreDetailGroups::makeGroupWithArray(entries);
    if (groups.sections.size() != groups.titles.size())
        FuzzSupport::fail("sections and titles differ in number");
    qsizetype placed = 0;
    for (qsizetype s = 0; s < groups.sections.size(); ++s) {
        const bool undated = s == groups.sections.size() - 1 && groups.titles[s] == ScoreDetailGroups::kUndatedTitle;
        if (groups.sections[s].isEmpty())
            FuzzSupport::fail("an empty section");
        for (const ScoreDetailModel& entry : groups.sections[s]) {
            if (!undated && entry.createDate != groups.titles[s])
                FuzzSupport::fail("an entry under another day's title");
        }
        placed += groups.sections[s].size();
        if (s > 0 && !undated) {
            const QStringList a = groups.titles[s - 1].split(u'-');
            const QStringList b = groups.titles[s].split(u'-');
            const auto key = [](const QStringList& parts) {
                return std::array<qint64, 3>{ parts.value(0).toLongLong(), parts.value(1).toLongLong(), parts.value(2).toLongLong() };
            };
            if (key(a) < key(b))
                FuzzSupport::fail("a day listed before a later one");
        }
    }
    if (placed != entries.size())
        FuzzSupport::fail("an entry was lost or placed twice");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const QByteArray reply = input.all();
    FuzzSupport::forEachRecordValue(reply, readEntry);
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    QJsonArray list = document.array();
    if (document.isObject()) {
        const QJsonObject envelope = document.object();
        for (const char* key : { "userAllPoint", "userTodayPoint" }) {
            const QString total = JsonText::asSent(envelope, QLatin1StringView(key));
            if (total == "(null)"_L1 || total == "<null>"_L1)
                FuzzSupport::fail("a placeholder word read as a total");
        }
        list = envelope.value("datastr"_L1).toArray();
    }
    checkGroups(ApiReply::recordsOf<ScoreDetailModel>(list));
    return 0;
}
