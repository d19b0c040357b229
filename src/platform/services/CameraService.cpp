/*
 * Routes shared() and install() for the camera to the ServiceSlot kept for CameraService with
 * LocalCameraService.
 */
#include "platform/services/CameraService.h"

#include "platform/services/LocalCameraService.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<CameraService, LocalCameraService>;

CameraService* CameraService::shared() { return Slot::shared(); }

void CameraService::install(CameraService* service) { Slot::install(service); }
