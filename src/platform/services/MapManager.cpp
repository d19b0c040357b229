#include "platform/services/MapManager.h"

#include "platform/services/LocalMapManager.h"

// A factory that always creates the local map manager.
MapManager* MapManager::create(QObject* parent) { return new LocalMapManager(parent); }
