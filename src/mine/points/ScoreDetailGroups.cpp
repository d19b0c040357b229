/*
 * Turns a flat points log into day sections. Each entry's date text is parsed into year, month and
 * day, and each distinct date text becomes one section. The sections are sorted newest first, then
 * filled by a second pass in input order. Entries whose date fails to parse go to one trailing
 * section titled kUndatedTitle.
 */
#include "mine/points/ScoreDetailGroups.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

const QString ScoreDetailGroups::kUndatedTitle = u"其他"_s;

namespace {

// Year, month and day of a date such as "2016-03-05"; none unless there are three parts of digits.
std::optional<std::array<qint64, 3>> dayOf(const QString& date)
{
    const QStringList parts = date.split(u'-');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<qint64, 3> day{};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts.at(i);
        // Nine digits at most keeps toLongLong well inside qint64; an empty part, as in
        // "2016--05", rejects the whole date.
        if (part.isEmpty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        day[i] = part.toLongLong();
    }
    return day;
}

} // namespace

ScoreDetailGroups ScoreDetailGroups::makeGroupWithArray(const QList<ScoreDetailModel>& entries)
{
    struct Day
    {
        QString title;
        std::array<qint64, 3> key;
    };
    QList<Day> days;
    QHash<QString, qsizetype> known;
    QList<ScoreDetailModel> undated;
    for (const ScoreDetailModel& entry : entries) {
        const std::optional<std::array<qint64, 3>> day = dayOf(entry.createDate);
        if (!day) {
            undated.append(entry);
            continue;
        }
        // Keyed by the exact text, so only the first entry of each spelling adds a day; later
        // entries with the same text add no section.
        if (!known.contains(entry.createDate)) {
            known.insert(entry.createDate, days.size());
            days.append({ entry.createDate, *day });
        }
    }
    // Newest first; two spellings of one day ("2016-3-5", "2016-03-05") stay apart, in text order.
    std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.key != b.key ? a.key > b.key : a.title > b.title; });

    ScoreDetailGroups groups;
    QHash<QString, qsizetype> sectionOf;
    for (const Day& day : days) {
        sectionOf.insert(day.title, groups.sections.size());
        groups.titles.append(day.title);
        groups.sections.append(QList<ScoreDetailModel>());
    }
    // This pass over the original list keeps each day's entries in arrival order. Undated entries
    // have no key in sectionOf and are skipped here, since they were already collected.
    for (const ScoreDetailModel& entry : entries) {
        const auto section = sectionOf.constFind(entry.createDate);
        if (section != sectionOf.constEnd())
            groups.sections[*section].append(entry);
    }
    if (!undated.isEmpty()) {
        groups.titles.append(kUndatedTitle);
        groups.sections.append(undated);
    }
    return groups;
}
