// The camera of the test device: the local camera service, which tests give or take away and
// whose shot they script.
#pragma once

#include "platform/services/CameraService.h"
#include "platform/services/LocalCameraService.h"

inline LocalCameraService* localCamera() { return static_cast<LocalCameraService*>(CameraService::shared()); }
