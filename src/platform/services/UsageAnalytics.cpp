/*
 * Routes the shared analytics service through a service slot that falls back to the local
 * implementation until another is installed.
 */
#include "platform/services/UsageAnalytics.h"

#include "platform/services/LocalUsageAnalytics.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<UsageAnalytics, LocalUsageAnalytics>;

UsageAnalytics* UsageAnalytics::shared() { return Slot::shared(); }

void UsageAnalytics::install(UsageAnalytics* service) { Slot::install(service); }
