/*
 * A factory that always creates the local location service.
 */
#include "platform/services/LocationService.h"

#include "platform/services/LocalLocationService.h"

LocationService* LocationService::create(QObject* parent) { return new LocalLocationService(parent); }
