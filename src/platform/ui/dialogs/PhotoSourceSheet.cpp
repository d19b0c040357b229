/*
 * Builds the picture-source action sheet and reads its buttons back as picker sources. show()
 * returns whether the camera row was added, and that flag must be passed to sourceAt(), because
 * the library row moves down one place when the camera row is there.
 */
#include "platform/ui/dialogs/PhotoSourceSheet.h"

#include "platform/ui/dialogs/ActionSheet.h"

bool PhotoSourceSheet::show(ActionSheetDelegate* delegate, QWidget* view, const QString& objectName)
{
    const bool camera = PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera);
    QStringList choices;
    if (camera)
        choices << QStringLiteral("拍照");
    choices << QStringLiteral("从相册选择");
    auto* sheet = new ActionSheet(QString(), delegate, QStringLiteral("取消"), QString(), choices);
    sheet->setObjectName(objectName);
    sheet->showInView(view);
    return camera;
}

std::optional<PhotoPicker::SourceType> PhotoSourceSheet::sourceAt(const ActionSheet* sheet, int buttonIndex, bool cameraOffered)
{
    if (!sheet || buttonIndex == sheet->cancelButtonIndex())
        return std::nullopt;
    // Button indexes are made relative to the first non-cancel button. Example: with the camera
    // offered, a tap at firstOtherButtonIndex()+1 gives choice 1, the library; without the camera,
    // the library is choice 0. Any other index gives none.
    const int choice = buttonIndex - sheet->firstOtherButtonIndex();
    if (cameraOffered && choice == 0)
        return PhotoPicker::SourceType::Camera;
    if (choice == (cameraOffered ? 1 : 0))
        return PhotoPicker::SourceType::PhotoLibrary;
    return std::nullopt;
}
