#include "platform/services/LocalMapManager.h"

#include "platform/services/ServiceLog.h"

LocalMapManager::LocalMapManager(QObject* parent)
    : MapManager(parent)
{
}

bool LocalMapManager::start(const QString& accessKey)
{
    m_started = !accessKey.trimmed().isEmpty() && qEnvironmentVariableIntValue("MIRELO_MAP_START_FAIL") != 1;
    // The access key identifies the application to the map service; it is no secret.
    ServiceLog::shared()->append(
        QStringLiteral("map"), QStringLiteral("start"), { { QStringLiteral("accessKey"), accessKey }, { QStringLiteral("started"), m_started } });
    return m_started;
}
