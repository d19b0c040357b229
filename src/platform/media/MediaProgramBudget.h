#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// How many media programs run at once: each may take the whole of its memory limit, so the sum
// is bounded by their number, kPrograms. A player asks for a program when it prepares and gives
// its place back when it ends. When a player on screen asks while every place is taken, the one
// covered longest (its view not shown: a room pushed under another screen) gives its program up,
// and asks again by itself: it is granted one when it shows again. A program killed and not yet
// gone still holds its place, so the new one starts only once the old one has left the memory.
//
// A player off screen asking for a program waits until it is shown: a stack of covered rooms that
// all start again (the application coming back from the background) starts only the one on top.
//
// Used on the GUI thread only. Looks at what is shown every kLookMs while any player holds or
// waits.
class MediaProgramBudget : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPrograms = 2;
    static constexpr int kLookMs = 250;

    // What asks for a program: the player of one stream.
    class Holder
    {
    public:
        virtual ~Holder() = default;
        // Whether what the program would play is on screen now.
        virtual bool isShown() const = 0;
        // The program may start now.
        virtual void programGranted() = 0;
        // The program must end now; the holder waits to be granted one again.
        virtual void programTaken() = 0;
    };

    // `endingPrograms` counts the programs killed that have not left yet.
    explicit MediaProgramBudget(std::function<int()> endingPrograms, QObject* parent = nullptr);
    ~MediaProgramBudget() override;

    // The application's budget, counting the programs KilledPrograms still waits for.
    static MediaProgramBudget* shared();

    // `holder` wants a program: granted now (programGranted() runs before this returns) or later.
    void ask(Holder* holder);
    // `holder` wants none any more and holds none (its program is ended or given to
    // KilledPrograms); nothing more is called on it.
    void leave(Holder* holder);

    // The holders granted a program now.
    int granted() const;
    // Looks at what is shown and grants what can be: the budget's own timer calls this, and
    // a program that has gone.
    void review();

private:
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        Holder* holder = nullptr;
        bool holds = false;
        bool shown = false;
        Clock::time_point coveredSince;
    };

    // The entry covered longest among those holding a program, or -1.
    int coveredLongest() const;
    void updateTimer();

    std::function<int()> m_endingPrograms;
    // In the order they asked.
    QList<Entry> m_entries;
    QTimer m_look;
    bool m_reviewing = false;
    bool m_reviewAgain = false;
};
