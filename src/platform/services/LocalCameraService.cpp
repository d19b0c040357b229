/*
 * Produces camera pictures on a machine without a camera. Availability comes from the environment
 * unless a test overrides it. takePicture() returns the scripted picture if one is set, or
 * otherwise a freshly drawn test pattern. It logs the size of each picture it returns.
 */
#include "platform/services/LocalCameraService.h"

#include "platform/services/ServiceLog.h"
#include "platform/ui/SystemColors.h"

#include <QFont>
#include <QPainter>
#include <QTransform>

LocalCameraService::LocalCameraService(QObject* parent)
    : CameraService(parent)
    , m_available(availableFromEnvironment())
{
}

bool LocalCameraService::availableFromEnvironment()
{
    // Any value but "none" (ignoring case and surrounding spaces) counts as a camera, and so does
    // an unset variable.
    return qEnvironmentVariable("MIRELO_CAMERA").trimmed().compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

void LocalCameraService::reset()
{
    m_available = availableFromEnvironment();
    // Dropping the scripted picture makes the next shot draw the test pattern again.
    m_scripted.reset();
}

OrientedImage LocalCameraService::takePicture()
{
    // Without a camera the shot is an empty OrientedImage and nothing is logged.
    if (!m_available)
        return {};
    const OrientedImage picture = m_scripted ? *m_scripted : testPattern(QDateTime::currentDateTime());
    ServiceLog::shared()->append(QStringLiteral("camera"), QStringLiteral("take"),
        { { QStringLiteral("width"), QString::number(picture.image.width()) },
            { QStringLiteral("height"), QString::number(picture.image.height()) } });
    return picture;
}

const QList<QColor>& LocalCameraService::barColors()
{
    // Copied once from the colour table, so every call returns the same list.
    static const QList<QColor> colors(std::begin(SystemColors::kTestPatternBars), std::end(SystemColors::kTestPatternBars));
    return colors;
}

OrientedImage LocalCameraService::testPattern(const QDateTime& time)
{
    QImage upright(kPatternWidth, kPatternHeight, QImage::Format_RGB32);
    upright.fill(SystemColors::kTestPatternGround);
    QPainter painter(&upright);
    const QList<QColor>& bars = barColors();
    // The bars fill the top two thirds, 600 of the 900 rows; the time is written in the remaining
    // 300.
    const int barsHeight = kPatternHeight * 2 / 3;
    for (int i = 0; i < bars.size(); ++i) {
        // Edges come from integer division over the full width, so neighbouring bars meet without
        // a gap and the last one ends at exactly 1200. With 7 bars, for example, bar 1 runs from
        // 171 to 342.
        const int left = kPatternWidth * i / int(bars.size());
        const int right = kPatternWidth * (i + 1) / int(bars.size());
        painter.fillRect(QRect(left, 0, right - left, barsHeight), bars.at(i));
    }
    QFont font = painter.font();
    // That is 150-pixel text for the time. The "UP" mark below is 75 pixels high and sits in the
    // top 112 rows.
    font.setPixelSize(kPatternHeight / 6);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, barsHeight, kPatternWidth, kPatternHeight - barsHeight), Qt::AlignCenter, time.toString(QStringLiteral("HH:mm:ss")));
    // Which way is up, readable whichever way a screen shows the picture.
    font.setPixelSize(kPatternHeight / 12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, kPatternWidth, kPatternHeight / 8), Qt::AlignCenter, QStringLiteral("UP"));
    // The painter must be ended before the image is transformed, so that all its drawing is in the
    // pixels. The stored picture is 900 wide and 1200 tall.
    painter.end();
    // Stored a quarter turned back: shown turned a quarter clockwise, it stands upright again.
    return { upright.transformed(QTransform().rotate(-90)), ImageOrientation::Orientation::Right };
}
