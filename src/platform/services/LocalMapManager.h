#pragma once

#include "platform/services/MapManager.h"

// The map service on this machine: it starts with any access key, and refuses without one or
// when MIRELO_MAP_START_FAIL=1 is set. Each start is written to the service log ("map").
class LocalMapManager : public MapManager
{
    Q_OBJECT
public:
    explicit LocalMapManager(QObject* parent = nullptr);

    bool start(const QString& accessKey) override;
    bool isStarted() const override { return m_started; }

private:
    bool m_started = false;
};
