#include "platform/services/SessionAnalytics.h"

#include "platform/services/LocalSessionAnalytics.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<SessionAnalytics, LocalSessionAnalytics>;

SessionAnalytics* SessionAnalytics::shared() { return Slot::shared(); }

void SessionAnalytics::install(SessionAnalytics* service) { Slot::install(service); }
