// The points tasks of the demo: what each user has done today (signed in, commented, shared) or
// ever (collected something, followed somebody). Done counts come from what the user did on the
// server; claims, the sign-in streak and the points log are kept with the user's account.
#pragma once

#include "demo/actions/DemoContext.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QString>

struct PointTask
{
    QString typeId;
    QString name;
    QString describe;
    int type = 0; // 0 daily, 1 once, 3 the daily sign-in
    int award = 0;
    int daily = 1;
    int done = 0;
    bool got = false;
};

class PointTasks
{
public:
    static constexpr int kTaskCount = 6;
    static constexpr int kSignInPoints = 5;
    static QString signInTypeId() { return QStringLiteral("1"); }

    // Every task with the user's progress and claims, sign-in first.
    QList<PointTask> tasksFor(const DemoContext& context, const QString& userId) const;
    // How many tasks the user has done in full (what the discover hub shows).
    static int doneCount(const DemoContext& context, const QString& userId);
    static QJsonArray json(const QList<PointTask>& tasks);

    // The sign-in of today: false when the user already signed in.
    bool signIn(const DemoContext& context, const QString& userId);
    int streak(const DemoContext& context, const QString& userId) const;

    // The user's points log, newest first; it adds up to the user's points. `todayPoints` sums
    // today's entries.
    QJsonArray logFor(const DemoContext& context, const QString& userId, int* todayPoints) const;

    enum class Claim { Granted, Unknown, NotDone, AlreadyClaimed };
    // Claims a task's reward (not the sign-in's), adding its points to the user's total.
    Claim claim(const DemoContext& context, const QString& userId, const QString& typeId, int* award);

private:
    static QList<PointTask> progress(const DemoContext& context, const QString& userId);
    bool claimed(const DemoContext& context, const QString& userId, const PointTask& task) const;
};
