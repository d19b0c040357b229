/*
 * Picks one picture, from the camera, from a result scripted by tests or from Qt's file dialog,
 * and reports it once, as a finish or a cancel. presentFrom chooses the source, and every source
 * answers after presentFrom has returned. finish and cancel share m_answered, so only the first
 * answer is delivered; each tells the delegate, emits a signal and dismisses when there is no
 * delegate. dismiss closes a dialog that is still open and deletes a picker it adopted from its
 * presenter.
 */
#include "platform/ui/dialogs/PhotoPicker.h"

#include "platform/services/CameraService.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageIOHandler>
#include <QImageReader>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A result set by tests for the non-camera sources: while active, presentation answers with
// `image`, or cancels when it has none, instead of opening a dialog.
struct Script
{
    bool active = false;
    std::optional<QImage> image;
    ImageOrientation::Orientation orientation = ImageOrientation::Orientation::Up;
};

Script& script()
{
    static Script current;
    return current;
}

// A photo file's orientation tag, as Qt reads it, in the camera's terms.
ImageOrientation::Orientation orientationFor(QImageIOHandler::Transformations transformation)
{
    using O = ImageOrientation::Orientation;
    // Transformation values not listed, including none, give Up.
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return O::UpMirrored;
    case QImageIOHandler::TransformationRotate180:
        return O::Down;
    case QImageIOHandler::TransformationFlip:
        return O::DownMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return O::LeftMirrored;
    case QImageIOHandler::TransformationRotate90:
        return O::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return O::RightMirrored;
    case QImageIOHandler::TransformationRotate270:
        return O::Left;
    default:
        return O::Up;
    }
}

} // namespace

PhotoPicker::PhotoPicker(QObject* parent)
    : QObject(parent)
{
}

PhotoPicker::~PhotoPicker()
{
    // Disconnected first, so closing the dialog cannot call cancel() on the picker being
    // destroyed.
    if (m_dialog) {
        m_dialog->disconnect(this);
        m_dialog->close();
    }
}

// Only the camera is checked; every other source counts as available.
bool PhotoPicker::isSourceTypeAvailable(SourceType source) { return source != SourceType::Camera || CameraService::shared()->isCameraAvailable(); }

void PhotoPicker::presentFrom(ViewController* presenter, bool animated)
{
    Q_UNUSED(animated);
    if (m_presented)
        return;
    m_presented = true;
    m_answered = false;
    // A picker without a parent is given to the presenter and marked adopted, so dismiss() deletes
    // it.
    if (!parent() && presenter) {
        setParent(presenter);
        m_adopted = true;
    }

    if (!isSourceTypeAvailable(m_sourceType)) {
        qWarning() << "PhotoPicker: source" << m_sourceType << "is not available on this device";
        // Deferred with a zero timer so that the cancel arrives after presentFrom has returned.
        QTimer::singleShot(0, this, &PhotoPicker::cancel);
        return;
    }
    if (m_sourceType == SourceType::Camera) {
        // The shot is taken when the user presses the shutter, after the camera has opened.
        QTimer::singleShot(0, this, [this] {
            const OrientedImage shot = CameraService::shared()->takePicture();
            if (shot.image.isNull())
                cancel();
            else
                finish(resultForImage(shot));
        });
        return;
    }
    if (script().active) {
        // The script is copied at presentation, so changing or clearing it afterwards does not
        // change this answer.
        QTimer::singleShot(0, this, [this, scripted = script()] {
            if (scripted.image)
                finish(resultForImage({ *scripted.image, scripted.orientation }));
            else
                cancel();
        });
        return;
    }
    QWidget* window = presenter ? presenter->presentationWindow() : Window::keyWindow();
    openDialog(window ? window : QApplication::activeWindow());
}

void PhotoPicker::openDialog(QWidget* parentWindow)
{
    // The dialog opens on the user's pictures folder; without a navigation title a default title
    // is used.
    const QString title = m_navigationTitle.isEmpty() ? QStringLiteral("照片") : m_navigationTitle;
    auto* dialog = new QFileDialog(parentWindow, title, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), kNameFilter);
    dialog->setObjectName(QStringLiteral("photoPickerDialog"));
    // Qt's own dialog: the same on every desktop, and it does not stop the run loop.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog deletes itself on close; open() shows it window-modal and returns at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // A file that QImageReader cannot decode ends as a cancel.
        if (std::optional<PhotoPickerResult> result = resultForFile(path)) {
            finish(*result);
        } else {
            qWarning() << "PhotoPicker: not a readable picture:" << path;
            cancel();
        }
    });
    connect(dialog, &QFileDialog::rejected, this, &PhotoPicker::cancel);
    dialog->open();
}

void PhotoPicker::dismiss(bool animated)
{
    Q_UNUSED(animated);
    if (!m_presented)
        return;
    m_presented = false;
    if (m_dialog) {
        // Disconnected so that the close below cannot reach cancel() through rejected.
        m_dialog->disconnect(this);
        // After an answer the dialog is closing by itself; otherwise it is closed now.
        if (!m_answered)
            m_dialog->close();
    }
    if (m_adopted)
        deleteLater();
}

std::optional<PhotoPickerResult> PhotoPicker::resultForFile(const QString& path) const
{
    QImageReader reader(path);
    // The orientation tag is reported with the picture, not applied to it, as from a camera.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return resultForImage({ image, orientationFor(reader.transformation()) });
}

PhotoPickerResult PhotoPicker::resultForImage(const OrientedImage& image) const
{
    PhotoPickerResult result;
    result.originalImage = image;
    if (m_allowsEditing && !image.image.isNull()) {
        // Editing turns the picture upright and keeps its centred square. Example: an upright
        // 4000×3000 picture gives side 3000 and the square (500, 0, 3000, 3000), tagged Up.
        const QImage upright = ImageOrientation::fixOrientation(image).image;
        const int side = qMin(upright.width(), upright.height());
        const QRect square((upright.width() - side) / 2, (upright.height() - side) / 2, side, side);
        result.editedImage = { upright.copy(square), ImageOrientation::Orientation::Up };
    }
    return result;
}

void PhotoPicker::finish(const PhotoPickerResult& result)
{
    // Only the first answer counts; later ones, and any after dismiss, are dropped.
    if (!m_presented || m_answered)
        return;
    m_answered = true;
    QPointer<PhotoPicker> alive(this);
    // Read once before the call, so the dismissal below depends on whether there was a delegate
    // when the answer began.
    PhotoPickerDelegate* delegate = m_delegate.get();
    if (delegate)
        delegate->photoPickerDidFinishPicking(this, result);
    if (!alive)
        return;
    Q_EMIT finishedPicking(result);
    // Without a delegate nobody would take the picker away.
    if (alive && !delegate)
        dismiss();
}

void PhotoPicker::cancel()
{
    if (!m_presented || m_answered)
        return;
    m_answered = true;
    QPointer<PhotoPicker> alive(this);
    PhotoPickerDelegate* delegate = m_delegate.get();
    if (delegate)
        delegate->photoPickerDidCancel(this);
    if (!alive)
        return;
    Q_EMIT cancelled();
    if (alive && !delegate)
        dismiss();
}

void PhotoPicker::setScriptedResultForTesting(std::optional<QImage> image, ImageOrientation::Orientation orientation)
{
    // Stays active for every later presentation until clearScriptedResultForTesting; an empty
    // optional makes them cancel.
    script() = Script{ true, std::move(image), orientation };
}

void PhotoPicker::clearScriptedResultForTesting() { script() = Script{}; }
