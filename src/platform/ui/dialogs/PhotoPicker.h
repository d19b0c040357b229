#pragma once

#include "platform/ui/ImageOrientation.h"
#include "platform/ui/dialogs/PhotoPickerDelegate.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <optional>

#include <QFileDialog>
class ViewController;

// The phone's photo picker, on a desktop: presented from a screen, it opens a file dialog of
// pictures (PNG, JPEG, WebP, BMP) that does not block the run loop, and tells its delegate the
// chosen picture or the cancel. The photo library and the saved-photos album are the picture
// folder; the camera is the camera service's, which says whether there is one and takes the
// picture.
//
// A choice or a cancel arrives on a later turn of the run loop, never inside presentFrom(). The
// delegate (or the signals) then dismiss the picker, which releases it when the presenting screen
// had adopted it. An unreadable file counts as a cancel.
//
// Tests script the answer instead of a dialog: setScriptedResultForTesting(image) makes every
// presentation pick that image, setScriptedResultForTesting(std::nullopt) makes it cancel, and
// clearScriptedResultForTesting() brings the dialog back. The camera source is scripted on the
// camera service.
class PhotoPicker : public QObject
{
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    Q_ENUM(SourceType)

    explicit PhotoPicker(QObject* parent = nullptr);
    ~PhotoPicker() override;

    static bool isSourceTypeAvailable(SourceType source);

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType source) { m_sourceType = source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    // Shown as the dialog's title.
    QString navigationTitle() const { return m_navigationTitle; }
    void setNavigationTitle(const QString& title) { m_navigationTitle = title; }
    QColor navigationBarTintColor() const { return m_tintColor; }
    void setNavigationBarTintColor(const QColor& color) { m_tintColor = color; }

    PhotoPickerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PhotoPickerDelegate* delegate) { m_delegate.reset(delegate); }

    // Opens the picker over the presenting screen's window. A picker without a parent becomes the
    // screen's. A source that is not available is reported as a cancel (with a log line).
    void presentFrom(ViewController* presenter, bool animated = true);
    // Closes the dialog if it is open; a picker the screen adopted is released afterwards.
    void dismiss(bool animated = true);
    bool isPresented() const { return m_presented; }
    // The open dialog, for tests that choose a file in it; null when none is open.
    QFileDialog* fileDialog() const { return m_dialog.data(); }

    // The result for a picture file (editing as the picker is set); nothing for an unreadable file.
    std::optional<PhotoPickerResult> resultForFile(const QString& path) const;
    PhotoPickerResult resultForImage(const OrientedImage& image) const;

    static void setScriptedResultForTesting(
        std::optional<QImage> image, ImageOrientation::Orientation orientation = ImageOrientation::Orientation::Up);
    static void clearScriptedResultForTesting();

    static inline const QString kNameFilter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.webp *.bmp)");

Q_SIGNALS:
    void finishedPicking(const PhotoPickerResult& result);
    void cancelled();

private:
    void openDialog(QWidget* parentWindow);
    void finish(const PhotoPickerResult& result);
    void cancel();

    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    QString m_navigationTitle;
    QColor m_tintColor;
    DelegatePointer<PhotoPickerDelegate> m_delegate;
    QPointer<QFileDialog> m_dialog;
    bool m_presented = false;
    bool m_adopted = false;
    bool m_answered = false;
};
