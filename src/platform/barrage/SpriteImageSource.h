#pragma once

#include <QImage>
#include <QString>

// A sprite that shows a picture from an address. The canvas hands the descriptor's image address
// to a sprite that adopts this before it asks for the sprite's view; the sprite loads the picture
// itself (FlyingSprite::loadImageInto), which also keeps it here once it has arrived.
class SpriteImageSource
{
public:
    virtual ~SpriteImageSource() = default;

    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    QString imageAddress() const { return m_imageAddress; }
    void setImageAddress(const QString& address) { m_imageAddress = address; }

private:
    QImage m_image;
    QString m_imageAddress;
};
