#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/images/ImageDrawing.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(ImageLibraryTest, NamesResolveWithOrWithoutExtensionAndMissingOnesGiveNothing)
{
    const struct
    {
        const char* name;
        QSizeF size; // points; empty when no picture is expected
    } cases[] = {
        { "navbar_back.png", QSizeF(12, 21) },
        { "navbar_back", QSizeF(12, 21) },
        { "navbar_back.svg", QSizeF(12, 21) },
        { "User_Head_Default.png", QSizeF(80, 80) },
        { "news_list_default.png", QSizeF(100, 75) },
        { "icon_networksucks", QSizeF(120, 120) },
        { "btn_networksucks", QSizeF(116, 46) },
        { "MRRefresh_1.png", QSizeF(30, 30) },
        { "MRRefresh_11.png", QSizeF(30, 30) },
        { "MRRefresh_12.png", QSizeF() },
        { "no_such_picture.png", QSizeF() },
        { "", QSizeF() },
        { "../../etc/passwd", QSizeF() },
    };
    for (const auto& c : cases) {
        const QPixmap pixmap = ImageLibrary::named(QString::fromUtf8(c.name));
        EXPECT_EQ(pixmap.isNull(), c.size.isEmpty()) << c.name;
        if (!c.size.isEmpty()) {
            EXPECT_EQ(ImageDrawing::pointSize(pixmap), c.size) << c.name;
        }
        // Asking again is answered from the cache, missing names included.
        EXPECT_EQ(ImageLibrary::named(QString::fromUtf8(c.name)).cacheKey(), pixmap.cacheKey()) << c.name;
    }
    // The names no picture answers are kept, each once, for the walk through the screens to list;
    // an empty name asks for nothing.
    const QStringList missing = ImageLibrary::missingNames();
    for (const char* name : { "MRRefresh_12.png", "no_such_picture.png", "../../etc/passwd" })
        EXPECT_EQ(missing.count(QString::fromUtf8(name)), 1) << name;
    EXPECT_FALSE(missing.contains(QStringLiteral("navbar_back")));
    EXPECT_FALSE(missing.contains(QString()));
}

TEST(ImageLibraryTest, DrawingsRenderSharplyAtTheSizeAskedFor)
{
    const QPixmap large = ImageLibrary::named("User_Head_Default.png", QSizeF(160, 160));
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(ImageDrawing::pointSize(large), QSizeF(160, 160));
    // Our own drawing: a grey avatar, not an empty picture.
    const QImage image = large.toImage();
    EXPECT_NE(image.pixelColor(80, 60).alpha(), 0);
}

TEST(ImageDrawingTest, StretchedPicturesKeepTheirCaps)
{
    // A picture with a 4-point blue frame around a red middle, stretched with 4-point caps: the
    // frame stays 4 points wide at any size.
    QPixmap source(12, 12);
    source.fill(Qt::blue);
    {
        QPainter painter(&source);
        painter.fillRect(4, 4, 4, 4, Qt::red);
    }
    QImage canvas(100, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        ImageDrawing::drawStretched(painter, QRectF(0, 0, 100, 40), QPixmap(source), EdgeInsets(4, 4, 4, 4));
    }
    // Probed a pixel away from the seams, where smoothing may blend the two.
    EXPECT_EQ(canvas.pixelColor(1, 20), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(7, 20), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(92, 20), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(98, 20), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(50, 38), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(50, 32), QColor(Qt::red));
}
