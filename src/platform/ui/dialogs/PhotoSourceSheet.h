#pragma once

#include "platform/ui/dialogs/PhotoPicker.h"

#include <optional>

class ActionSheet;
class ActionSheetDelegate;
class QWidget;

// The sheet asking where a picture comes from: "拍照" first where the phone has a camera, then
// "从相册选择", and "取消". A screen that lets the user add a picture shows it, then reads the
// tapped button back as the picker's source.
class PhotoSourceSheet
{
public:
    // Shows the sheet over `view`, answering to `delegate`; says whether the camera was offered.
    static bool show(ActionSheetDelegate* delegate, QWidget* view, const QString& objectName);

    // The source a tapped button stands for, or none for "取消".
    static std::optional<PhotoPicker::SourceType> sourceAt(const ActionSheet* sheet, int buttonIndex, bool cameraOffered);
};
