#pragma once

#include "platform/barrage/SpriteDescriptor.h"
#include "platform/foundation/ClockTimer.h"
#include "platform/ui/widgets/EdgeInsets.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <deque>
#include <memory>
#include <vector>

class BarrageCanvasView;
class FlyingSprite;
class QPainter;
class View;

// A barrage: sprites that fly across a transparent canvas along horizontal tracks.
//
// The owner places view() in an area; the view then covers that area less the canvas margins,
// lets every touch through to what lies beneath, and follows the area's size. Between start()
// and stop() the canvas takes descriptors: receive() makes a sprite of the named kind
// (SpriteKinds), gives it a track and moves it along at its speed until it has left the canvas.
//
// Tracks: the canvas view's height divided evenly by the descriptor's track count (a count below
// 1 means one track); a sprite flies with its top on its track's top. A sprite enters at the edge
// it starts from, on a track whose last sprite has fully come in and left a gap of kTrackGap
// points behind it. The track it takes is the one that lets it in soonest; among tracks free at
// once, the topmost. While no track is free it waits, first come first served, and counts.
//
// Time: motion follows the Clock, frames come about sixty times a second while sprites exist
// and the frame timer stops with the last one. Positions are worked out from the clock, not from
// frames, so a sprite is where its speed puts it at any moment the canvas is asked.
//
// Drawing: each sprite's view is drawn once into a picture at the screen's pixel ratio (and again
// when the sprite says its content changed); a frame paints the pictures in one paint event of
// the canvas view, over the parts of the canvas that changed. No widget per sprite is on screen.
class BarrageCanvas : public QObject
{
    Q_OBJECT
public:
    // The space between a track's last sprite and the next one to enter it, in points.
    static constexpr qreal kTrackGap = 10;

    explicit BarrageCanvas(QObject* parent = nullptr);
    ~BarrageCanvas() override;

    // Top, left, bottom, right: what the view leaves free of the area it is placed in.
    EdgeInsets canvasMargin() const;
    void setCanvasMargin(const EdgeInsets& margin);
    // The canvas view, for the owner to place; null once the owner has destroyed it.
    View* view() const;

    // Takes descriptors from now on. Starting a running canvas changes nothing.
    void start();
    // Clears the canvas and the waiting sprites and halts its clock; a later start() begins
    // with nothing on it.
    void stop();
    bool isRunning() const { return m_running; }

    // Makes, places and moves a sprite. Dropped, with a line in the log, while the canvas is not
    // running, for a kind nobody registered, and for a speed that is not a positive number.
    void receive(const SpriteDescriptor& descriptor);
    // The sprites of every kind on the canvas, those waiting for a track included.
    int spriteCount();
    // Those waiting for a track.
    int waitingCount();
    // Those flying, in the order they entered, placed as of now.
    QList<FlyingSprite*> sprites();
    // Whether frames are coming.
    bool isClockRunning() const { return m_frameTimer.isActive(); }

    // For measurements only: puts a sprite on a track at `x` now, whatever is on the track
    // already (sprites may overlap). Returns whether the sprite was made.
    bool placeAt(const SpriteDescriptor& descriptor, int track, qreal x);

private:
    std::unique_ptr<FlyingSprite> makeSprite(const SpriteDescriptor& descriptor);
    void enter(FlyingSprite& sprite, int track, qint64 atNs);
    // Brings the canvas to the clock's moment: lets waiting sprites in at the moments their
    // tracks freed, moves every sprite and takes off those that have left.
    void settle();
    void admitWaiting(qint64 nowNs);
    void moveAll(qint64 nowNs);
    void frame();
    void renderPictures();
    void updateChangedParts();
    void paint(QPainter& painter, const QRect& exposed);
    void startFrames();
    void markChanged(const FlyingSprite& sprite, const QRectF& rect);
    qreal canvasWidth() const;
    qreal canvasHeight() const;
    qreal devicePixelRatio() const;

    QPointer<BarrageCanvasView> m_view;
    ClockTimer m_frameTimer;
    std::vector<std::unique_ptr<FlyingSprite>> m_flying;
    std::deque<std::unique_ptr<FlyingSprite>> m_waiting;
    // Per band of the canvas (track count, track): the part to paint again at the next frame.
    QList<std::pair<std::pair<int, int>, QRectF>> m_changed;
    bool m_running = false;
};
