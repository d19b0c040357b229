/*
 * Shell test fixture. SetUp builds on the API fixture, registers every area's screens, clears the
 * listed environment variables and the keychain entry, and resets the local push, share and
 * payment services, reachability monitoring and the service log. TearDown closes alerts, releases
 * the launched delegate and restores any variables the test changed. launch keeps at most one
 * AppDelegate alive at a time.
 */
#include "ShellFixture.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

#include "app/ApplicationScreens.h"
#include "core/app/AppDelegate.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/PushService.h"
#include "platform/services/ShareService.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/dialogs/AlertView.h"
#include "support/WaitUntil.h"

void ShellFixture::SetUp()
{
    ApiTestFixture::SetUp();
    registerApplicationScreens();
    // The outside world of a first launch on this machine.
    for (const char* name : { "MIRELO_LOCATION", "MIRELO_LOCATION_FAIL", "MIRELO_MAP_START_FAIL", "MIRELO_PUSH_REGISTRATION_FAIL" })
        setEnv(name, {});
    // Removes the stored keychain entry so a launch finds none.
    KeychainStore::deletePassword(QString::fromLatin1(AppDelegate::kKeychainService), QString::fromLatin1(AppDelegate::kKeychainAccount));
    // Casts to the local service classes to reach their reset.
    static_cast<LocalPushService*>(PushService::shared())->reset();
    static_cast<LocalShareService*>(ShareService::shared())->reset();
    static_cast<LocalPaymentClient*>(PaymentClient::shared())->reset();
    NetworkReachability::sharedManager()->stopMonitoring();
    ServiceLog::shared()->clear();
}

void ShellFixture::TearDown()
{
    // Alerts are closed and the delegate released before shared state is reset. The base fixture
    // is torn down last.
    closeAlerts();
    endLaunch();
    ApplicationState::shared()->resetForTesting();
    NetworkReachability::sharedManager()->stopMonitoring();
    // An empty saved value means the variable was unset before the test, so it is unset again.
    for (const auto& [name, value] : std::as_const(m_savedEnv)) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    ApiTestFixture::TearDown();
}

AppDelegate* ShellFixture::launch(const QVariantMap& launchOptions)
{
    // The earlier delegate is released first, so only one launch is alive at a time.
    endLaunch();
    // A launch begins before any frame of its own is on screen.
    FirstFrame::resetForTesting();
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->didFinishLaunchingWithOptions(launchOptions);
    return m_delegate.get();
}

void ShellFixture::endLaunch()
{
    m_delegate.reset();
    // Deletes objects queued with deleteLater now rather than on a later event loop turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

AlertView* ShellFixture::waitForAlert(int tag, int timeoutMs)
{
    // The wait's result is ignored. The alerts are read again, so a timeout simply yields null.
    static_cast<void>(waitUntil([tag] { return !alertsWithTag(tag).isEmpty(); }, timeoutMs));
    const QList<AlertView*> alerts = alertsWithTag(tag);
    return alerts.isEmpty() ? nullptr : alerts.last();
}

QList<AlertView*> ShellFixture::alertsWithTag(int tag)
{
    QList<AlertView*> result;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->tag() == tag && alert->isShown())
            result.append(alert);
    }
    return result;
}

void ShellFixture::closeAlerts()
{
    // Deletes every visible alert, whatever its tag.
    for (AlertView* alert : AlertView::visibleAlerts())
        delete alert;
}

QStringList ShellFixture::toastTexts(QWidget* window)
{
    QStringList texts;
    if (!window)
        return texts;
    for (ProgressHUD* hud : window->findChildren<ProgressHUD*>()) {
        if (hud->isVisible() && hud->mode() == ProgressHUD::Mode::Text)
            texts << hud->labelText();
    }
    return texts;
}

QStringList ShellFixture::events(const QString& service)
{
    QStringList result;
    for (const ServiceEvent& entry : ServiceLog::shared()->entries(service))
        result << entry.event;
    return result;
}

void ShellFixture::setEnv(const char* name, const QByteArray& value)
{
    // Only the first call for a name saves its prior value, so repeated calls still restore the
    // value from before the test.
    const bool known = std::any_of(m_savedEnv.cbegin(), m_savedEnv.cend(), [name](const auto& saved) { return saved.first == name; });
    if (!known) {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        m_savedEnv.append({ QByteArray(name), old });
    }
    // An empty value unsets the variable instead of setting it to empty text.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

QVariantMap pushPayload(const QJsonObject& fields)
{
    // The custom entry carries the fields as compact JSON text, not as a map.
    return { { QStringLiteral("aps"), QVariantMap{ { QStringLiteral("alert"), QStringLiteral("有新消息") } } },
        { QStringLiteral("custom"), QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)) } };
}
