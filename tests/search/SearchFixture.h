#pragma once

#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/ScopedScreenFactory.h"

#include "SearchHistoryFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <optional>

// The search screens against the scripted server: a fresh history folder, the application frame,
// the search area's screens registered, and stand-ins for the detail screens they open, which
// remember the route that made them.
class SearchFixture : public ApiTestFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // `count` list records of the kind with ids prefix0, prefix1, ...
    static QJsonArray trails(int count, const QString& prefix = QStringLiteral("t"));
    static QJsonArray news(int count, const QString& prefix = QStringLiteral("n"));
    static QJsonArray activities(int count, const QString& prefix = QStringLiteral("a"));

    // Runs the clock past any slide or fade in progress.
    void settle() { clock.advance(600); }

    ManualClock clock;
    std::unique_ptr<SearchHistoryFolder> history;
    std::unique_ptr<AppFrame> frame;
    QList<Route> opened;

private:
    std::vector<std::unique_ptr<ScopedScreenFactory>> m_factories;
};
