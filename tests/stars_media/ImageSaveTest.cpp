// Saving the viewer's current picture into the photo album: the downloaded picture's pixels in a
// new PNG of the album folder and "保存成功!"; nothing written and "保存失败!" while the placeholder
// shows, after the picture failed, and when the album refuses or cannot write.
#include "MediaScreens.h"

#include "platform/net/image/ImageCache.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/services/LocalPhotoAlbum.h"
#include "platform/ui/Screen.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/widgets/ImageView.h"
#include "stars/media/ImageDetailCollectionViewCell.h"
#include "stars/media/ImageDetailViewController.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtMath>

namespace {

const QString kSaved = QStringLiteral("保存成功!");
const QString kFailed = QStringLiteral("保存失败!");

class ImageSaveTest : public MediaScreens
{
protected:
    void SetUp() override
    {
        MediaScreens::SetUp();
        ASSERT_TRUE(folder.isValid());
        album = new LocalPhotoAlbum;
        album->setFolder(folder.filePath(QStringLiteral("album")));
        PhotoAlbum::install(album);
        server.setFile(QStringLiteral("/img/good.png"), png(shown), "image/png");
        server.setFile(QStringLiteral("/img/broken.png"), "these bytes are no picture", "image/png");
        server.setReply(QStringLiteral("img/slow.png"), ScriptedReply{ .body = png(shown), .contentType = "image/png", .delayMs = 4000 });
    }

    // Opens the viewer on the list's first page and waits until its picture has settled: loaded,
    // or, for the broken and slow ones, given up on or still on its way.
    void openOn(const QStringList& names, int position = 0)
    {
        QJsonArray objects;
        for (const QString& name : names)
            objects.append(QJsonObject{ { "unionId", name }, { "unionType", 1 }, { "img", server.baseUrl() + "img/" + name + ".png" } });
        viewer = openViewer(records(objects), position);
        ASSERT_TRUE(viewer && viewer->imgDetailCollectionView());
    }

    ImageDetailCollectionViewCell* page(int index) const
    {
        return qobject_cast<ImageDetailCollectionViewCell*>(viewer->imgDetailCollectionView()->cellForItemAtIndexPath(IndexPath(0, index)));
    }

    QStringList savedFiles() const { return QDir(album->folder()).entryList(QDir::Files); }

    // Taps the save button and waits for the toast.
    QString save()
    {
        tapView(viewer->saveButton());
        if (!waitUntil([this] { return !frame->toastTexts().isEmpty(); }))
            return {};
        return frame->toastTexts().join(QLatin1Char('|'));
    }

    const QImage shown = picture(QColor(200, 60, 30), QSize(64, 48));
    QTemporaryDir folder;
    QPointer<LocalPhotoAlbum> album;
    QPointer<ImageDetailViewController> viewer;
};

} // namespace

TEST_F(ImageSaveTest, ALoadedPictureIsWrittenAsANewPngWithItsPixels)
{
    openOn({ "broken", "good" }, 1);
    ASSERT_TRUE(waitUntil([this] { return page(1) && !page(1)->loadedImage().isNull(); }));
    EXPECT_EQ(save(), kSaved);
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QLatin1String(".png")));
    EXPECT_FALSE(files.first().contains(QLatin1String("good")));
    const QImage written(QDir(album->folder()).filePath(files.first()));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), shown);
}

struct SaveFailure
{
    std::string name;
    QString picture;
    std::function<void(LocalPhotoAlbum*, const QString& root)> album;
    friend void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.name; }
};

class ASaveThatFailsTest : public ImageSaveTest, public ::testing::WithParamInterface<SaveFailure>
{
};

TEST_P(ASaveThatFailsTest, SaysSoAndWritesNothing)
{
    const SaveFailure& c = GetParam();
    if (c.album)
        c.album(album, folder.path());
    openOn({ c.picture });
    if (c.picture == QLatin1String("good")) {
        ASSERT_TRUE(waitUntil([this] { return page(0) && !page(0)->loadedImage().isNull(); }));
    } else if (c.picture == QLatin1String("broken")) {
        // The bytes came and were no picture: the placeholder stays for good.
        ASSERT_TRUE(waitUntil([this] {
            return server.requestCount(QStringLiteral("img/broken.png")) > 0 && page(0)
                   && !ImageLoader::isLoading(page(0)->imgView(), QStringLiteral("image"));
        }));
    }
    EXPECT_EQ(save(), kFailed);
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("album")))) << "the album folder was made for nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, ASaveThatFailsTest,
    ::testing::Values(SaveFailure{ "PlaceholderShowing", QStringLiteral("slow"), {} }, SaveFailure{ "PictureFailed", QStringLiteral("broken"), {} },
        SaveFailure{ "AlbumRefused", QStringLiteral("good"), [](LocalPhotoAlbum* a, const QString&) { a->setRefusesAccess(true); } },
        // The album folder's place is taken by a file: nothing can be written there.
        SaveFailure{ "AlbumCannotWrite", QStringLiteral("good"),
            [](LocalPhotoAlbum* a, const QString& root) {
                QFile blocker(root + QStringLiteral("/blocker"));
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                a->setFolder(root + QStringLiteral("/blocker/album"));
            } }),
    [](const ::testing::TestParamInfo<SaveFailure>& info) { return info.param.name; });

TEST_F(ImageSaveTest, ThePageIndexIsKeptWithinTheList)
{
    openOn({ "good" });
    ASSERT_TRUE(waitUntil([this] { return page(0) && !page(0)->loadedImage().isNull(); }));
    CollectionView* pager = viewer->imgDetailCollectionView();
    // A bounce past either end still reads as the page shown.
    for (const double x : { -40.0, 500.0 }) {
        pager->setContentOffset(QPointF(x, 0));
        EXPECT_EQ(viewer->currentIndex(), 0) << x;
    }
    pager->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(waitUntil([this] { return page(0) && !page(0)->loadedImage().isNull(); }));
    EXPECT_EQ(save(), kSaved);
    EXPECT_EQ(savedFiles().size(), 1);
}

// A photo of 9000 x 6000 (216 MB whole at four bytes a pixel) shows at no more pixels than cover
// the screen at the viewer's largest zoom, and that is what a save writes.
TEST_F(ImageSaveTest, AHugePictureIsHeldAtTheScreenAtItsLargestZoom)
{
    // A JPEG whose header claims the size: the reader believes it and fills in grey what the data
    // does not hold.
    QByteArray huge;
    QBuffer buffer(&huge);
    buffer.open(QIODevice::WriteOnly);
    picture(Qt::red, QSize(16, 16)).save(&buffer, "JPEG");
    const qsizetype frame = huge.indexOf("\xff\xc0");
    qToBigEndian(quint16(6000), huge.data() + frame + 5);
    qToBigEndian(quint16(9000), huge.data() + frame + 7);
    server.setFile(QStringLiteral("/img/huge.png"), huge, "image/jpeg");

    openOn({ "huge" });
    ASSERT_TRUE(waitUntil([this] { return page(0) && !page(0)->loadedImage().isNull(); }));
    const QSizeF largest = Screen::size() * ImageDetailCollectionViewCell::kLargestZoom;
    const QImage held = page(0)->loadedImage();
    EXPECT_EQ(held.height(), qRound(largest.height()));
    EXPECT_GE(held.width(), qRound(largest.width()));
    EXPECT_LE(held.width(), qCeil(held.height() * 1.5));
    EXPECT_EQ(save(), kSaved);

    // Shown again once memory has let it go, it comes from the disk, not the server.
    ImageCache::shared()->clearMemory();
    openOn({ "huge" });
    ASSERT_TRUE(waitUntil([this] { return page(0) && !page(0)->loadedImage().isNull(); }));
    EXPECT_EQ(page(0)->loadedImage().size(), held.size());
    EXPECT_EQ(server.requestCount(QStringLiteral("img/huge.png")), 1);
}
