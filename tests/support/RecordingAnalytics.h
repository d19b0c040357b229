// Usage analytics that records the page views a screen logs ("begin <page>", "end <page>"), for
// tests to install in place of the local service.
#pragma once

#include "platform/services/UsageAnalytics.h"

#include <QString>
#include <QStringList>

class RecordingAnalytics : public UsageAnalytics
{
public:
    void startWithAppkey(const QString&, const QString&) override {}
    void beginLogPageView(const QString& pageName) override { events << QStringLiteral("begin ") + pageName; }
    void endLogPageView(const QString& pageName) override { events << QStringLiteral("end ") + pageName; }
    QStringList events;
};
