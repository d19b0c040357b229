#include "platform/barrage/FlyingSprite.h"

#include "platform/barrage/SpriteImageSource.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/widgets/ImageView.h"

#include <QPainter>
#include <QtMath>

FlyingSprite::FlyingSprite() = default;

// The view goes first: a picture still on its way to one of its image views is then dropped
// before anything it would touch is gone.
FlyingSprite::~FlyingSprite() { m_view.reset(); }

void FlyingSprite::configure(const SpriteDescriptor& descriptor)
{
    setTrackCount(descriptor.trackCount);
    setSpeed(descriptor.speed);
    setDirection(descriptor.direction);
}

void FlyingSprite::prepare()
{
    if (m_view)
        return;
    m_view.reset(buildView());
    if (!m_view)
        m_view = std::make_unique<View>();
    m_size = spriteSize().expandedTo(QSizeF(0, 0));
    m_view->setSize(m_size);
}

void FlyingSprite::renderPicture(qreal devicePixelRatio)
{
    m_needsRedraw = false;
    ++m_renderCount;
    if (!m_view)
        return;
    // The widget covers whole pixels; the picture covers the widget.
    const QSize pixels = m_view->size();
    if (pixels.isEmpty()) {
        m_picture = QPixmap();
        return;
    }
    QPixmap picture(QSize(qCeil(pixels.width() * devicePixelRatio), qCeil(pixels.height() * devicePixelRatio)));
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    // Without DrawWindowBackground: what the view leaves clear stays clear.
    m_view->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    m_picture = picture;
}

void FlyingSprite::loadImageInto(ImageView* imageView, const QString& address)
{
    if (!imageView)
        return;
    ImageLoader::load(
        imageView, QStringLiteral("image"), QUrl(address), QImage(),
        [this, imageView](const QImage& image) {
            imageView->setImage(image);
            if (image.isNull())
                return;
            if (auto* source = dynamic_cast<SpriteImageSource*>(this))
                source->setImage(image);
            setNeedsRedraw();
        },
        {}, imageView->downloadShownSize(), imageView->downloadFit());
}
