/*
 * Shares kPrograms places among the players that ask for a media program. ask(), leave(), the look
 * timer and a program that has gone all run review(), which reads each holder's isShown(), then
 * grants or takes at most one place a pass, and passes again until nothing changes.
 */
#include "platform/media/MediaProgramBudget.h"

#include "platform/media/KilledPrograms.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

MediaProgramBudget::MediaProgramBudget(std::function<int()> endingPrograms, QObject* parent)
    : QObject(parent)
    , m_endingPrograms(std::move(endingPrograms))
{
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, &MediaProgramBudget::review);
}

MediaProgramBudget::~MediaProgramBudget() = default;

MediaProgramBudget* MediaProgramBudget::shared()
{
    // A QPointer, so a budget deleted with the application is made anew on the next call.
    static QPointer<MediaProgramBudget> budget;
    if (!budget) {
        KilledPrograms* killed = KilledPrograms::shared();
        // Captured as a QPointer: once KilledPrograms is gone, no program counts as ending.
        budget = new MediaProgramBudget([killed = QPointer<KilledPrograms>(killed)] { return killed ? killed->ending() : 0; },
            QCoreApplication::instance());
        // A place freed by a program that has gone goes at once to a player waiting on screen.
        connect(killed, &KilledPrograms::programLeft, budget, &MediaProgramBudget::review);
    }
    return budget;
}

void MediaProgramBudget::ask(Holder* holder)
{
    // Asking twice adds no second entry, but still reviews.
    const bool known = std::any_of(m_entries.cbegin(), m_entries.cend(), [holder](const Entry& entry) { return entry.holder == holder; });
    if (!known)
        m_entries.append(Entry{ holder, false, false, Clock::now() });
    review();
}

void MediaProgramBudget::leave(Holder* holder)
{
    const qsizetype removed = m_entries.removeIf([holder](const Entry& entry) { return entry.holder == holder; });
    if (removed > 0)
        review();
}

int MediaProgramBudget::granted() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry& entry) { return entry.holds; }));
}

int MediaProgramBudget::coveredLongest() const
{
    int found = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        // An entry never shown keeps the time it asked as its coveredSince.
        if (entry.holds && !entry.shown && (found < 0 || entry.coveredSince < m_entries[found].coveredSince))
            found = i;
    }
    return found;
}

void MediaProgramBudget::review()
{
    // A holder told something may ask, leave or end at once: the look starts over after it.
    if (m_reviewing) {
        m_reviewAgain = true;
        return;
    }
    m_reviewing = true;
    do {
        m_reviewAgain = false;
        const Clock::time_point now = Clock::now();
        for (Entry& entry : m_entries) {
            const bool shown = entry.holder->isShown();
            // Only the change from shown to covered stamps the time, so a holder covered across
            // several looks keeps its first stamp.
            if (entry.shown && !shown)
                entry.coveredSince = now;
            entry.shown = shown;
        }
        for (const Entry& entry : std::as_const(m_entries)) {
            if (entry.holds || !entry.shown)
                continue;
            Holder* const asking = entry.holder;
            // With kPrograms 2: one place held and one program ending gives 1 + 1, no room; no
            // place held and one ending gives 0 + 1, and the asker is granted.
            if (granted() + m_endingPrograms() < kPrograms) {
                // The loop reads the entries as const, so the asker's entry is looked up again to
                // be changed; it is always found, being the entry the loop is on.
                std::find_if(m_entries.begin(), m_entries.end(), [asking](const Entry& e) { return e.holder == asking; })->holds = true;
                asking->programGranted();
                m_reviewAgain = true;
                break;
            }
            // Every place held by a program still on its way out: the first to leave frees one.
            if (granted() < kPrograms)
                break;
            // Every place is held by a live program here: the holder covered longest gives its own
            // up, or, when all holders are shown, the asker waits.
            const int covered = coveredLongest();
            if (covered < 0)
                break;
            m_entries[covered].holds = false;
            m_entries[covered].holder->programTaken();
            m_reviewAgain = true;
            break;
        }
    } while (m_reviewAgain);
    m_reviewing = false;
    updateTimer();
}

void MediaProgramBudget::updateTimer()
{
    // A timer already running is left alone, so a review does not restart its interval.
    if (m_entries.isEmpty())
        m_look.stop();
    else if (!m_look.isActive())
        m_look.start();
}
