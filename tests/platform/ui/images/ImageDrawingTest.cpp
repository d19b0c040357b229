#include "platform/ui/images/ImageDrawing.h"
#include "support/PixelDifference.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A picture of our own: red left half, blue right half, a green bar across the middle.
QPixmap testPicture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, side / 2, side), Qt::red);
    painter.fillRect(QRect(0, side / 2 - 3, side, 6), Qt::green);
    painter.end();
    return QPixmap::fromImage(image);
}

QImage canvas()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The rounded picture as the antialiased fill with the picture as its brush draws it.
QImage roundFill(const QPixmap& picture, const QRectF& target, qreal radius)
{
    QImage image = canvas();
    QPainter painter(&image);
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawRoundedRect(target, radius, radius);
    return image;
}

QImage drawn(const QPixmap& picture, const QRectF& target, qreal radius)
{
    QImage image = canvas();
    QPainter painter(&image);
    ImageDrawing::drawPixmap(painter, target, picture, nullptr, target, radius);
    return image;
}

} // namespace

// A round picture drawn again and again (an avatar in every row) looks as the rounded fill draws
// it, wherever it lands: on whole pixels its corners are cut once and the copy is reused.
TEST(ImageDrawingTest, RoundedPicturesLookAsTheRoundedFillDrawsThem)
{
    const QPixmap picture = testPicture(60);
    const struct
    {
        const char* name;
        QRectF target;
        qreal radius;
    } cases[] = {
        { "a circle on whole pixels", QRectF(10, 10, 60, 60), 30 },
        { "rounded corners on whole pixels", QRectF(5, 7, 60, 60), 8 },
        { "a circle between pixels", QRectF(10.5, 10.25, 60, 60), 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = roundFill(picture, c.target, c.radius);
        // Twice: the second time from the kept copy.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_LE(largestDifference(drawn(picture, c.target, c.radius), expected), 2) << "pass " << pass;
        const QImage shot = drawn(picture, c.target, c.radius);
        const QPoint corner = c.target.topLeft().toPoint() + QPoint(1, 1);
        EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::white)) << "the corner is cut";
        EXPECT_EQ(shot.pixelColor(c.target.center().toPoint() + QPoint(-15, 15)), QColor(Qt::red));
        EXPECT_EQ(shot.pixelColor(c.target.center().toPoint() + QPoint(15, -15)), QColor(Qt::blue));
    }
}
