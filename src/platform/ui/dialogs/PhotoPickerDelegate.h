#pragma once

#include "platform/ui/dialogs/PhotoPickerResult.h"

class PhotoPicker;

// What the photo picker tells the screen that presented it. The screen dismisses the picker
// itself in both cases. A delegate that is a QObject is forgotten when it is destroyed.
class PhotoPickerDelegate
{
public:
    virtual ~PhotoPickerDelegate() = default;

    virtual void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) {}
    virtual void photoPickerDidCancel(PhotoPicker* picker) {}
};
