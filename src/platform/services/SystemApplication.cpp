/*
 * Backs the shared system-application accessor with a service slot whose default is the local
 * implementation, until install replaces it.
 */
#include "platform/services/SystemApplication.h"

#include "platform/services/LocalSystemApplication.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<SystemApplication, LocalSystemApplication>;

SystemApplication* SystemApplication::shared() { return Slot::shared(); }

void SystemApplication::install(SystemApplication* service) { Slot::install(service); }
