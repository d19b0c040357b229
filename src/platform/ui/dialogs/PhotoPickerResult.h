#pragma once

#include "platform/ui/ImageOrientation.h"

// What the photo picker hands back for a chosen picture.
struct PhotoPickerResult
{
    // The picture as stored, with the orientation it is meant to be seen in (a photo file's
    // orientation tag is kept, not applied, as a camera delivers it).
    OrientedImage originalImage;
    // With editing allowed: the largest centred square of the upright picture, orientation Up
    // (the crop a user gets by confirming the picker's square without moving it). Else empty.
    OrientedImage editedImage;
};
