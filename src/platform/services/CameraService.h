#pragma once

#include "platform/ui/ImageOrientation.h"

#include <QObject>

// The phone's camera: whether the device has one, and taking a picture with it. A picture comes
// back as the camera stores it: the pixels plus the orientation tag they are meant to be seen in
// (a photo taken with the phone held upright is stored turned), so that the screen that asked
// straightens it itself.
class CameraService : public QObject
{
    Q_OBJECT
public:
    static CameraService* shared();
    static void install(CameraService* service);

    virtual bool isCameraAvailable() const = 0;
    // The picture the camera takes now; an empty image on a device without a camera.
    virtual OrientedImage takePicture() = 0;

protected:
    using QObject::QObject;
};
