/*
 * Exercises the photo picker through a recording delegate. Each test presents a picker from a root
 * view controller on the active window, then waits for the delegate to receive either a picture or
 * a cancellation. Pictures come from a scripted library answer, from the local camera service, or
 * from the file dialog the picker shows. Tests set any scripted answer before presenting. TearDown
 * clears the scripted answer and the camera so every test starts alike. A QPointer to each picker
 * lets a test wait until dismissal has released it.
 */
#include "../input/ActiveWindow.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "support/RowName.h"
#include "support/ScriptedCamera.h"
#include "support/WaitUntil.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Orientation = ImageOrientation::Orientation;

// Keeps every result in arrival order and counts cancellations, so a test can check both how many
// outcomes arrived and which kind.
struct RecordingDelegate : PhotoPickerDelegate
{
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override
    {
        results.append(result);
        // Dismissing from inside the callback is what lets a test's QPointer to the picker become
        // null afterwards.
        picker->dismiss();
    }
    void photoPickerDidCancel(PhotoPicker* picker) override
    {
        ++cancels;
        picker->dismiss();
    }
    QList<PhotoPickerResult> results;
    int cancels = 0;
};

class PhotoPickerTest : public ActiveWindowTest
{
protected:
    // The base class runs first because it creates the shown, active window that the root view
    // controller is installed on.
    void SetUp() override
    {
        ActiveWindowTest::SetUp();
        screen = new ViewController;
        window->setRootViewController(screen);
    }
    void TearDown() override
    {
        // The scripted answer and the camera service are reached through static calls and outlive
        // one test, so they are reset before the window goes. Otherwise a later test would receive
        // an earlier test's picture or camera state.
        PhotoPicker::clearScriptedResultForTesting();
        localCamera()->reset();
        ActiveWindowTest::TearDown();
    }

    // A picker presented from the screen; its answer arrives once the run loop turns.
    QPointer<PhotoPicker> present(bool allowsEditing = false, PhotoPicker::SourceType source = PhotoPicker::SourceType::PhotoLibrary)
    {
        // The test does not keep the picker; the returned QPointer only observes it and turns null
        // once the picker is released.
        auto* picker = new PhotoPicker;
        picker->setDelegate(&delegate);
        picker->setAllowsEditing(allowsEditing);
        picker->setSourceType(source);
        picker->presentFrom(screen);
        return picker;
    }

    // A 40 × 20 picture with one red pixel at (20, 10). A centred 20 × 20 square crop spans x 10
    // to 29, so that pixel lands at (10, 10) of the crop, which the editing case checks.
    static QImage wideImage()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.setPixelColor(20, 10, Qt::red);
        return image;
    }

    ViewController* screen = nullptr;
    RecordingDelegate delegate;
};

struct EditingCase
{
    const char* name;
    bool editing;
};

class PhotoPickerEditingTest : public PhotoPickerTest, public ::testing::WithParamInterface<EditingCase>
{
};

TEST_P(PhotoPickerEditingTest, AScriptedPictureArrivesLaterWithItsSquareCropWhenEditing)
{
    const bool editing = GetParam().editing;
    PhotoPicker::setScriptedResultForTesting(wideImage());
    QPointer<PhotoPicker> picker = present(editing);
    EXPECT_TRUE(delegate.results.isEmpty()) << "never from inside presentFrom";
    ASSERT_TRUE(waitUntil([&] { return delegate.results.size() == 1; }));
    const PhotoPickerResult& result = delegate.results.first();
    EXPECT_EQ(result.originalImage.image, wideImage());
    // A library answer scripted as a plain QImage comes back upright.
    EXPECT_EQ(result.originalImage.orientation, Orientation::Up);
    if (editing) {
        EXPECT_EQ(result.editedImage.image.size(), QSize(20, 20));
        EXPECT_EQ(result.editedImage.image.pixelColor(10, 10), QColor(Qt::red)) << "the centred square";
    } else {
        // Without editing, the edited image is left null rather than filled with a copy of the
        // original.
        EXPECT_TRUE(result.editedImage.image.isNull());
    }
    ASSERT_TRUE(waitUntil([&] { return picker.isNull(); })); // released once dismissed
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PhotoPickerEditingTest, ::testing::Values(EditingCase{ "without editing", false }, EditingCase{ "with editing", true }), RowNamed());

TEST_F(PhotoPickerTest, CancelsWhenScriptedSoOrWhenTheSourceIsMissing)
{
    // A scripted nullopt makes the library source cancel instead of answering.
    PhotoPicker::setScriptedResultForTesting(std::nullopt);
    present();
    ASSERT_TRUE(waitUntil([&] { return delegate.cancels == 1; }));

    PhotoPicker::setScriptedResultForTesting(wideImage());
    // The camera is unavailable until the camera service is told otherwise. Presenting an
    // unavailable source cancels even though a library picture is scripted.
    EXPECT_FALSE(PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera));
    present(false, PhotoPicker::SourceType::Camera);
    ASSERT_TRUE(waitUntil([&] { return delegate.cancels == 2; }));
    EXPECT_TRUE(delegate.results.isEmpty());

    // With the camera made available, the same presentation now yields a picture instead of a
    // third cancellation.
    localCamera()->setCameraAvailable(true);
    present(false, PhotoPicker::SourceType::Camera);
    ASSERT_TRUE(waitUntil([&] { return delegate.results.size() == 1; }));
}

TEST_F(PhotoPickerTest, TheCameraSourceTakesItsPictureFromTheCameraService)
{
    // The library's scripted answer is not the camera's.
    PhotoPicker::setScriptedResultForTesting(wideImage());
    localCamera()->setCameraAvailable(true);
    present(false, PhotoPicker::SourceType::Camera);
    ASSERT_TRUE(waitUntil([&] { return delegate.results.size() == 1; }));
    // With nothing scripted on the camera, the service answers with its own pattern, turned right,
    // at the service's pattern size.
    const OrientedImage pattern = delegate.results.first().originalImage;
    EXPECT_EQ(pattern.orientation, ImageOrientation::Orientation::Right);
    EXPECT_EQ(pattern.size(), QSizeF(LocalCameraService::kPatternWidth, LocalCameraService::kPatternHeight));

    QImage shot(30, 10, QImage::Format_RGB32);
    shot.fill(Qt::green);
    // A scripted camera picture replaces the pattern and keeps the orientation it was given.
    localCamera()->setScriptedPicture(OrientedImage{ shot, ImageOrientation::Orientation::Down });
    present(false, PhotoPicker::SourceType::Camera);
    ASSERT_TRUE(waitUntil([&] { return delegate.results.size() == 2; }));
    EXPECT_EQ(delegate.results.last().originalImage.orientation, ImageOrientation::Orientation::Down);
    EXPECT_EQ(delegate.results.last().originalImage.image.pixelColor(0, 0), QColor(Qt::green));
}

// Each row says how the file dialog is answered and how many results and cancellations the
// delegate must then have seen.
struct FileChoiceCase
{
    enum class Answer { Picture, FileThatIsNoPicture, Cancel };

    const char* name;
    Answer answer;
    int results;
    int cancels;
};

class PhotoPickerFileDialogTest : public PhotoPickerTest, public ::testing::WithParamInterface<FileChoiceCase>
{
};

TEST_P(PhotoPickerFileDialogTest, TheFileDialogOffersPicturesAndReportsTheChoice)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath("photo.png");
    // A .png name holding text, so only reading the contents can tell that it is no picture.
    const QString notAPicture = folder.filePath("notes.png");
    ASSERT_TRUE(wideImage().save(photo));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    const FileChoiceCase& c = GetParam();
    QPointer<PhotoPicker> picker = present();
    // Unlike the scripted paths, answering this dialog reports at once: the counts below are
    // checked without waiting.
    QFileDialog* dialog = picker->fileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->nameFilters(), QStringList{ PhotoPicker::kNameFilter });
    dialog->setDirectory(folder.path());
    switch (c.answer) {
    case FileChoiceCase::Answer::Picture:
        dialog->selectFile(photo);
        static_cast<QDialog*>(dialog)->accept();
        break;
    case FileChoiceCase::Answer::FileThatIsNoPicture:
        dialog->selectFile(notAPicture);
        static_cast<QDialog*>(dialog)->accept();
        break;
    case FileChoiceCase::Answer::Cancel:
        dialog->reject();
        break;
    }
    EXPECT_EQ(delegate.results.size(), c.results);
    EXPECT_EQ(delegate.cancels, c.cancels);
    if (c.results) {
        // The saved PNG may load in another pixel format, so it is converted before comparing with
        // the source.
        EXPECT_EQ(delegate.results.first().originalImage.image.convertToFormat(QImage::Format_RGB32), wideImage());
    }
    ASSERT_TRUE(waitUntil([&] { return picker.isNull(); }));
}

// A chosen file that does not load as a picture is reported as a cancellation, exactly like
// closing the dialog.
INSTANTIATE_TEST_SUITE_P(Choices, PhotoPickerFileDialogTest,
    ::testing::Values(FileChoiceCase{ "a picture", FileChoiceCase::Answer::Picture, 1, 0 },
        FileChoiceCase{ "a file that is no picture", FileChoiceCase::Answer::FileThatIsNoPicture, 0, 1 },
        FileChoiceCase{ "cancel", FileChoiceCase::Answer::Cancel, 0, 1 }),
    RowNamed());

} // namespace
