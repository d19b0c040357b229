#pragma once

#include <QElapsedTimer>
#include <QHash>

#include "platform/services/UsageAnalytics.h"

// The usage analytics of this machine: it keeps the session and the pages on screen and writes
// each event, with the seconds a page was shown, to the service log ("usage-analytics").
class LocalUsageAnalytics : public UsageAnalytics
{
    Q_OBJECT
public:
    explicit LocalUsageAnalytics(QObject* parent = nullptr);

    void startWithAppkey(const QString& appKey, const QString& channel) override;
    void beginLogPageView(const QString& pageName) override;
    void endLogPageView(const QString& pageName) override;

    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
    QHash<QString, QElapsedTimer> m_openPages;
};
