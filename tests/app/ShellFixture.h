#pragma once

#include <QVariantMap>
#include <memory>

#include "platform/services/ServiceLog.h"
#include "support/ApiTestFixture.h"

class AlertView;
class AppDelegate;

// A test of the application shell: the scripted server, every area's screens registered, the
// local outside services back at their first-launch state and an empty service log. launch()
// runs the real launch sequence on a delegate of the test's own.
class ShellFixture : public ApiTestFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new delegate (the earlier one, with its window, is released first) launched with the
    // options; the version check is answered by what the test scripted for "CheckAppVersion".
    AppDelegate* launch(const QVariantMap& launchOptions = {});
    void endLaunch();
    AppDelegate* delegate() const { return m_delegate.get(); }

    // The alert on screen with the tag, waiting for it up to `timeoutMs`; null when none shows.
    static AlertView* waitForAlert(int tag, int timeoutMs = patienceMs());
    static QList<AlertView*> alertsWithTag(int tag);
    static void closeAlerts();
    // The texts of the toasts showing in the window.
    static QStringList toastTexts(QWidget* window);

    // Events of one service, as "event" texts, oldest first.
    static QStringList events(const QString& service);

    // Sets an environment variable for the test; restored in TearDown.
    void setEnv(const char* name, const QByteArray& value);

private:
    std::unique_ptr<AppDelegate> m_delegate;
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_savedEnv;
};

// The payload of a push notice whose "custom" text is the JSON of `fields`.
QVariantMap pushPayload(const QJsonObject& fields);
