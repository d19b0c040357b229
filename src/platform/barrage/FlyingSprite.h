#pragma once

#include "platform/barrage/SpriteDescriptor.h"

#include <QPixmap>
#include <QRectF>
#include <QSizeF>

#include <memory>

class ImageView;
class View;

// One sprite of a barrage canvas: a view that moves along a track at a constant speed.
//
// A kind of sprite answers two hooks: buildView() makes the sprite's view, and spriteSize()
// reports the size the sprite takes, which the canvas then gives the view. The view never goes
// on screen: the canvas draws it once into a picture at the screen's pixel ratio and paints that
// picture in every frame. When the view's content changes later (a picture that arrives), the
// sprite calls setNeedsRedraw() and the canvas draws the view again on its next frame;
// loadImageInto() does this for a picture loaded by address.
class FlyingSprite
{
public:
    FlyingSprite();
    virtual ~FlyingSprite();
    FlyingSprite(const FlyingSprite&) = delete;
    FlyingSprite& operator=(const FlyingSprite&) = delete;

    int trackCount() const { return m_trackCount; }
    void setTrackCount(int count) { m_trackCount = count; }
    // Points per second.
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    SpriteDirection direction() const { return m_direction; }
    void setDirection(SpriteDirection direction) { m_direction = direction; }

    // Takes the descriptor's parameters that this kind knows. A kind with parameters of its own
    // takes them and calls its base.
    virtual void configure(const SpriteDescriptor& descriptor);

    // The view, once the canvas has asked for it, else null. The sprite owns it.
    View* view() const { return m_view.get(); }
    // The size the sprite reported.
    QSizeF size() const { return m_size; }
    // Where the sprite is on the canvas, in the canvas view's points, as of the canvas's latest
    // look at the clock; empty while the sprite waits for a track.
    QRectF frame() const { return m_frame; }
    // The track the sprite flies on (0 is the top), -1 while it waits.
    int track() const { return m_track; }

    // Makes the view and takes its size: the hooks, called once.
    void prepare();
    // The view drawn at the given pixel ratio; null until drawn.
    QPixmap picture() const { return m_picture; }
    // Draws the view into the picture now.
    void renderPicture(qreal devicePixelRatio);
    // How often the view has been drawn into a picture.
    int pictureRenderCount() const { return m_renderCount; }
    // The view's content changed: the picture is drawn again before it is next painted.
    void setNeedsRedraw() { m_needsRedraw = true; }
    bool needsRedraw() const { return m_needsRedraw || m_picture.isNull(); }

protected:
    // A new view, without a parent, for the sprite to own.
    virtual View* buildView() = 0;
    // The size the sprite takes on the canvas; asked once, after buildView().
    virtual QSizeF spriteSize() = 0;

    // Loads the picture at `address` through the image loader (its memory and disk cache, no
    // placeholder) into `imageView`, one of this sprite's views; when it arrives the sprite is
    // drawn again, and a sprite that is a SpriteImageSource keeps it as its image.
    void loadImageInto(ImageView* imageView, const QString& address);

private:
    friend class BarrageCanvas;

    std::unique_ptr<View> m_view;
    QSizeF m_size;
    QPixmap m_picture;
    int m_renderCount = 0;
    bool m_needsRedraw = false;

    int m_trackCount = 1;
    float m_speed = 0;
    SpriteDirection m_direction = SpriteDirection::RightToLeft;

    // The canvas's bookkeeping.
    qint64 m_arrivedNs = 0;
    qint64 m_enteredNs = 0;
    qreal m_startX = 0;
    int m_track = -1;
    int m_tracks = 1; // the track count in use, at least 1
    QRectF m_frame;
    QRectF m_shownFrame; // where the canvas last asked for it to be painted
};
