#include "platform/services/ShareService.h"

#include "platform/services/LocalShareService.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<ShareService, LocalShareService>;

ShareService* ShareService::shared() { return Slot::shared(); }

void ShareService::install(ShareService* service) { Slot::install(service); }
