#include "../input/ActiveWindow.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/PhotoPicker.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Orientation = ImageOrientation::Orientation;

struct RecordingDelegate : PhotoPickerDelegate
{
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override
    {
        results.append(result);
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
    void SetUp() override
    {
        ActiveWindowTest::SetUp();
        screen = new ViewController;
        window->setRootViewController(screen);
    }
    void TearDown() override
    {
        PhotoPicker::clearScriptedResultForTesting();
        PhotoPicker::setCameraAvailableForTesting(false);
        ActiveWindowTest::TearDown();
    }

    // A picker presented from the screen; its answer arrives once the run loop turns.
    QPointer<PhotoPicker> present(bool allowsEditing = false, PhotoPicker::SourceType source = PhotoPicker::SourceType::PhotoLibrary)
    {
        auto* picker = new PhotoPicker;
        picker->setDelegate(&delegate);
        picker->setAllowsEditing(allowsEditing);
        picker->setSourceType(source);
        picker->presentFrom(screen);
        return picker;
    }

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

TEST_F(PhotoPickerTest, AScriptedPictureArrivesLaterWithItsSquareCropWhenEditing)
{
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        delegate.results.clear();
        PhotoPicker::setScriptedResultForTesting(wideImage());
        QPointer<PhotoPicker> picker = present(editing);
        EXPECT_TRUE(delegate.results.isEmpty()) << "never from inside presentFrom";
        QTRY_COMPARE_WITH_TIMEOUT(delegate.results.size(), 1, 1000);
        const PhotoPickerResult& result = delegate.results.first();
        EXPECT_EQ(result.originalImage.image, wideImage());
        EXPECT_EQ(result.originalImage.orientation, Orientation::Up);
        if (editing) {
            EXPECT_EQ(result.editedImage.image.size(), QSize(20, 20));
            EXPECT_EQ(result.editedImage.image.pixelColor(10, 10), QColor(Qt::red)) << "the centred square";
        } else {
            EXPECT_TRUE(result.editedImage.image.isNull());
        }
        QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 1000); // released once dismissed
    }
}

TEST_F(PhotoPickerTest, CancelsWhenScriptedSoOrWhenTheSourceIsMissing)
{
    PhotoPicker::setScriptedResultForTesting(std::nullopt);
    present();
    QTRY_COMPARE_WITH_TIMEOUT(delegate.cancels, 1, 1000);

    PhotoPicker::setScriptedResultForTesting(wideImage());
    EXPECT_FALSE(PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera));
    present(false, PhotoPicker::SourceType::Camera);
    QTRY_COMPARE_WITH_TIMEOUT(delegate.cancels, 2, 1000);
    EXPECT_TRUE(delegate.results.isEmpty());

    PhotoPicker::setCameraAvailableForTesting(true);
    present(false, PhotoPicker::SourceType::Camera);
    QTRY_COMPARE_WITH_TIMEOUT(delegate.results.size(), 1, 1000);
}

TEST_F(PhotoPickerTest, TheFileDialogOffersPicturesAndReportsTheChoice)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath("photo.png");
    const QString notAPicture = folder.filePath("notes.png");
    ASSERT_TRUE(wideImage().save(photo));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();

    struct Case
    {
        const char* what;
        std::function<void(QFileDialog*)> answer;
        int results;
        int cancels;
    };
    const Case cases[] = {
        {"a picture", [&](QFileDialog* dialog) { dialog->selectFile(photo); static_cast<QDialog*>(dialog)->accept(); }, 1, 0},
        {"a file that is no picture", [&](QFileDialog* dialog) { dialog->selectFile(notAPicture); static_cast<QDialog*>(dialog)->accept(); }, 0, 1},
        {"cancel", [](QFileDialog* dialog) { dialog->reject(); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = {};
        QPointer<PhotoPicker> picker = present();
        QFileDialog* dialog = picker->fileDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->nameFilters(), QStringList{PhotoPicker::kNameFilter});
        dialog->setDirectory(folder.path());
        c.answer(dialog);
        EXPECT_EQ(delegate.results.size(), c.results);
        EXPECT_EQ(delegate.cancels, c.cancels);
        if (c.results) {
            EXPECT_EQ(delegate.results.first().originalImage.image.convertToFormat(QImage::Format_RGB32), wideImage());
        }
        QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 1000);
    }
}

} // namespace
