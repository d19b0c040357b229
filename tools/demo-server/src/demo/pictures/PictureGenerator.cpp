/*
 * Draws placeholder pictures as PNG. png() clamps the size and returns a cached copy when kind,
 * seed, label and size match an earlier call. Otherwise it hashes kind and seed with SHA-1 and
 * takes the gradient colours and the circles' sizes and positions from the digest bytes. It writes
 * the label only for the kinds carriesLabel lists, then encodes and caches the result. Colours and
 * shapes depend only on kind, seed and size, never on the label.
 */
#include "demo/pictures/PictureGenerator.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

namespace {

// Where Debian's fonts-wqy-microhei puts its font; fontconfig finds it too, this only makes sure.
const char* const kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The hue comes from two digest bytes modulo 360; for example, 0x01 0x2C gives 300. Saturation
// runs from 150 to 229, and lightness is the caller's.
QColor colourFrom(const QByteArray& digest, int offset, int lightness)
{
    const int hue = ((quint8(digest.at(offset)) << 8) | quint8(digest.at(offset + 1))) % 360;
    return QColor::fromHsl(hue, 150 + quint8(digest.at(offset + 2)) % 80, lightness);
}

bool carriesLabel(const QString& kind)
{
    // Kinds not listed here get no text, whatever label is passed.
    static const QStringList kLabelled{ QStringLiteral("user"), QStringLiteral("star"), QStringLiteral("task"), QStringLiteral("channel"),
        QStringLiteral("tag"), QStringLiteral("ad") };
    return kLabelled.contains(kind);
}

} // namespace

// QCache evicts the least recently used entries once their costs sum past this limit, so about 64
// MiB of PNG data is kept.
PictureGenerator::PictureGenerator()
    : m_cache(64 * 1024 * 1024) // cost in bytes of PNG data
{
}

QSize PictureGenerator::clampedSize(int width, int height)
{
    // For example, clampedSize(0, 5000) gives 300 by 2000.
    const auto side = [](int value) { return value <= 0 ? kDefaultSide : qMin(value, kMaxSide); };
    return { side(width), side(height) };
}

QString PictureGenerator::fontFamily()
{
    // The font file is tried once only. If it cannot be added, the family name is used and font
    // matching is left to Qt.
    if (!m_fontLoaded) {
        m_fontLoaded = true;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kCjkFontFile));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        m_fontFamily = families.isEmpty() ? QStringLiteral("WenQuanYi Micro Hei") : families.first();
    }
    return m_fontFamily;
}

QByteArray PictureGenerator::png(const QString& kind, const QString& seed, const QString& label, int width, int height)
{
    const QSize size = clampedSize(width, height);
    const QString cacheKey = QStringLiteral("%1/%2/%3/%4x%5").arg(kind, seed, label).arg(size.width()).arg(size.height());
    if (const QByteArray* cached = m_cache.object(cacheKey))
        return *cached;

    // SHA-1 gives 20 bytes, and the drawing below reads bytes 0 to 14 only.
    const QByteArray digest = QCryptographicHash::hash((kind + QLatin1Char('/') + seed).toUtf8(), QCryptographicHash::Sha1);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, colourFrom(digest, 0, 150));
    gradient.setColorAt(1, colourFrom(digest, 3, 85));
    painter.fillRect(image.rect(), gradient);

    // A few soft circles so that pictures of one kind do not look alike.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const int side = qMin(size.width(), size.height());
        // With a 300-pixel short side, the radius runs from 60 to 159. qMax keeps the modulo from
        // dividing by zero on sides under 3 pixels.
        const int radius = side / 5 + quint8(digest.at(6 + i)) % qMax(1, side / 3);
        // A byte of 0 puts the centre on the left or top edge and 255 on the right or bottom edge.
        const QPoint centre(quint8(digest.at(9 + i)) * size.width() / 255, quint8(digest.at(12 + i)) * size.height() / 255);
        painter.setBrush(QColor(255, 255, 255, 28));
        painter.drawEllipse(centre, radius, radius);
    }

    // The label is trimmed and cut to 24 characters; a blank label draws no text.
    const QString text = carriesLabel(kind) ? label.trimmed().left(24) : QString();
    if (!text.isEmpty()) {
        QFont font(fontFamily());
        // The text size is the smaller of a quarter of the height and five sixths of the width per
        // character, and at least 6. At 300 by 300 with four characters this is min(75, 62), so 62
        // pixels.
        font.setPixelSize(qMax(6, qMin(size.height() / 4, size.width() * 5 / 6 / qMax<int>(1, int(text.size())))));
        font.setBold(true);
        painter.setFont(font);
        const QRect area = image.rect().adjusted(size.width() / 20, 0, -size.width() / 20, 0);
        painter.setPen(QColor(0, 0, 0, 90));
        // A dark copy offset by a sixteenth of the font size, and at least 1 pixel, is drawn first
        // as a shadow under the white text.
        painter.drawText(area.translated(qMax(1, font.pixelSize() / 16), qMax(1, font.pixelSize() / 16)), Qt::AlignCenter | Qt::TextWordWrap, text);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    // Painting has to end before the image is encoded.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The cache owns its own copy. The cost is at least 1 so that an empty result still counts
    // against the limit.
    m_cache.insert(cacheKey, new QByteArray(bytes), qMax<qsizetype>(1, bytes.size()));
    return bytes;
}
