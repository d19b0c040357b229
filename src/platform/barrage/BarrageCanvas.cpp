/*
 * Flies sprites across a view on horizontal tracks. receive queues a sprite until a track of its
 * division is free, while placeAt puts one straight onto a track. settle admits waiting sprites in
 * arrival order and then sets every sprite's frame from its entry time and speed; sprites are not
 * stepped frame by frame. A frame timer repeats settle, picture rendering and repainting of
 * changed strips until nothing flies or waits, and the view's paint callback draws each picture at
 * its frame.
 */
#include "platform/barrage/BarrageCanvas.h"

#include "platform/barrage/BarrageCanvasView.h"
#include "platform/barrage/FlyingSprite.h"
#include "platform/barrage/SpriteImageSource.h"
#include "platform/barrage/SpriteKinds.h"
#include "platform/foundation/Clock.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {
Q_LOGGING_CATEGORY(lcBarrage, "mirelo.barrage", QtInfoMsg)

constexpr qint64 kNever = std::numeric_limits<qint64>::max();
constexpr double kNsPerSecond = 1e9;

// Nanoseconds a sprite of `speed` takes to cover `distance` points, rounded up; a distance that
// would take longer than the clock can count takes forever.
qint64 timeToCover(qreal distance, float speed)
{
    const double ns = std::ceil(std::max(0.0, double(distance)) / double(speed) * kNsPerSecond);
    return ns >= 4e18 ? kNever / 2 : qint64(ns);
}

// Rejects NaN, infinities, zero and negative speeds; timeToCover and moveAll would otherwise
// divide by them or never move the sprite.
bool isUsableSpeed(float speed) { return std::isfinite(speed) && speed > 0; }
} // namespace

// The view is created without a parent, and the destructor deletes it. Its painter callback draws
// through this canvas.
BarrageCanvas::BarrageCanvas(QObject* parent)
    : QObject(parent)
    , m_view(new BarrageCanvasView)
{
    m_view->setPainter([this](QPainter& painter, const QRect& exposed) { paint(painter, exposed); });
    m_frameTimer.setInterval(Clock::kFrameMs);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &ClockTimer::timeout, this, &BarrageCanvas::frame);
}

BarrageCanvas::~BarrageCanvas()
{
    // The view may live in its owner's area; it shows nothing without the canvas.
    delete m_view.data();
}

EdgeInsets BarrageCanvas::canvasMargin() const { return m_view ? m_view->margins() : EdgeInsets(); }

void BarrageCanvas::setCanvasMargin(const EdgeInsets& margin)
{
    if (m_view)
        m_view->setMargins(margin);
}

View* BarrageCanvas::view() const { return m_view.data(); }

// Only sets the flag; frames start with the first sprite.
void BarrageCanvas::start() { m_running = true; }

// Drops every sprite and pending change, then repaints the whole view so no picture lingers.
void BarrageCanvas::stop()
{
    m_running = false;
    m_frameTimer.stop();
    m_flying.clear();
    m_waiting.clear();
    m_changed.clear();
    if (m_view)
        m_view->update();
}

void BarrageCanvas::receive(const SpriteDescriptor& descriptor)
{
    if (!m_running) {
        qCInfo(lcBarrage) << "the canvas is not running; a sprite of kind" << descriptor.kind << "is dropped";
        return;
    }
    std::unique_ptr<FlyingSprite> sprite = makeSprite(descriptor);
    if (!sprite)
        return;
    // Earlier sprites first take the moments that have passed.
    settle();
    // The arrival time is stamped after the first settle. The second settle then lets the sprite
    // in at once if a track is already free.
    sprite->m_arrivedNs = Clock::nsecsNow();
    m_waiting.push_back(std::move(sprite));
    settle();
    renderPictures();
    updateChangedParts();
    startFrames();
}

// Bypasses the queue: the track is clamped into range (7 with 3 tracks becomes 2, -1 becomes 0)
// and the sprite enters now.
bool BarrageCanvas::placeAt(const SpriteDescriptor& descriptor, int track, qreal x)
{
    if (!m_running)
        return false;
    std::unique_ptr<FlyingSprite> sprite = makeSprite(descriptor);
    if (!sprite)
        return false;
    enter(*sprite, qBound(0, track, sprite->m_tracks - 1), Clock::nsecsNow());
    // Replaces the edge position that enter chose, so the sprite moves on from x.
    sprite->m_startX = x;
    m_flying.push_back(std::move(sprite));
    settle();
    renderPictures();
    updateChangedParts();
    startFrames();
    return true;
}

// Counts waiting sprites too. Settling first drops sprites that have left and admits due ones.
int BarrageCanvas::spriteCount()
{
    settle();
    return int(m_flying.size() + m_waiting.size());
}

int BarrageCanvas::waitingCount()
{
    settle();
    return int(m_waiting.size());
}

// Flying sprites only. The pointers are owned by the canvas and die when their sprite leaves or
// stop is called.
QList<FlyingSprite*> BarrageCanvas::sprites()
{
    settle();
    QList<FlyingSprite*> flying;
    flying.reserve(qsizetype(m_flying.size()));
    for (const auto& sprite : m_flying)
        flying.append(sprite.get());
    return flying;
}

// A kind's own speed is kept if usable, otherwise the descriptor's speed is used. The image
// address goes only to kinds that take one. The track count is at least 1, which keeps the
// per-track division in moveAll defined.
std::unique_ptr<FlyingSprite> BarrageCanvas::makeSprite(const SpriteDescriptor& descriptor)
{
    if (!isUsableSpeed(descriptor.speed)) {
        qCInfo(lcBarrage) << "a sprite of kind" << descriptor.kind << "with speed" << descriptor.speed << "would never leave; dropped";
        return nullptr;
    }
    std::unique_ptr<FlyingSprite> sprite = SpriteKinds::make(descriptor.kind);
    if (!sprite) {
        qCInfo(lcBarrage) << "no sprite kind" << descriptor.kind << "is registered; the sprite is dropped";
        return nullptr;
    }
    sprite->configure(descriptor);
    // The kind may have its own idea of speed; it still has to move.
    if (!isUsableSpeed(sprite->speed()))
        sprite->setSpeed(descriptor.speed);
    if (auto* source = dynamic_cast<SpriteImageSource*>(sprite.get()))
        source->setImageAddress(descriptor.imageAddress);
    sprite->m_tracks = std::max(1, sprite->trackCount());
    sprite->prepare();
    return sprite;
}

void BarrageCanvas::enter(FlyingSprite& sprite, int track, qint64 atNs)
{
    sprite.m_track = track;
    sprite.m_enteredNs = atNs;
    // The sprite starts just outside the side it enters from. For example, a rightward sprite 80
    // wide starts at -80.
    sprite.m_startX = sprite.direction() == SpriteDirection::LeftToRight ? -sprite.size().width() : canvasWidth();
}

// Admits before moving, so newly admitted sprites get a frame in the same pass.
void BarrageCanvas::settle()
{
    const qint64 nowNs = Clock::nsecsNow();
    admitWaiting(nowNs);
    moveAll(nowNs);
}

// First in, first out: a head that cannot enter yet holds back everyone behind it. Only flying
// sprites with the same track count compete.
void BarrageCanvas::admitWaiting(qint64 nowNs)
{
    while (!m_waiting.empty()) {
        FlyingSprite& next = *m_waiting.front();
        // When each track of the sprite's division lets a sprite in: once its last sprite has
        // come in with the gap behind it. Tracks without sprites are missing here: free.
        std::map<int, qint64> freeAt;
        for (const auto& flying : m_flying) {
            if (flying->m_tracks != next.m_tracks)
                continue;
            const qint64 in = flying->m_enteredNs + timeToCover(flying->size().width() + kTrackGap, flying->speed());
            // With several sprites on one track, the latest free moment wins.
            auto [slot, added] = freeAt.try_emplace(flying->m_track, in);
            if (!added)
                slot->second = std::max(slot->second, in);
        }
        int best = -1;
        qint64 bestAt = kNever;
        for (int track = 0; track < next.m_tracks; ++track) {
            const auto found = freeAt.find(track);
            // Example, 3 tracks and arrival at 2 s: track 0 frees at 5 s, giving 5 s; track 1 is
            // empty, giving 2 s and ending the search on track 1.
            const qint64 at = found == freeAt.end() ? next.m_arrivedNs : std::max(found->second, next.m_arrivedNs);
            if (at < bestAt) {
                bestAt = at;
                best = track;
            }
            // An empty track lets the sprite in on arrival: no track below it does better.
            if (found == freeAt.end())
                break;
        }
        // The sprite waits while its earliest moment is still ahead; a later settle retries. The
        // entry time may lie in the past, and the sprite then moves as if it had entered then.
        if (best < 0 || bestAt > nowNs)
            return;
        enter(next, best, bestAt);
        m_flying.push_back(std::move(m_waiting.front()));
        m_waiting.pop_front();
    }
}

void BarrageCanvas::moveAll(qint64 nowNs)
{
    const qreal width = canvasWidth();
    const qreal height = canvasHeight();
    auto gone = std::remove_if(m_flying.begin(), m_flying.end(), [&](const std::unique_ptr<FlyingSprite>& sprite) {
        // Example: leftward, start 320, speed 100, 2 s elapsed gives x = 120.
        const qreal travelled = qreal(double(sprite->speed()) * double(nowNs - sprite->m_enteredNs) / kNsPerSecond);
        const bool rightward = sprite->direction() == SpriteDirection::LeftToRight;
        const qreal x = sprite->m_startX + (rightward ? travelled : -travelled);
        const QSizeF size = sprite->size();
        // A rightward sprite leaves when its left edge reaches the width; a leftward one leaves
        // when its right edge reaches 0.
        if (rightward ? x >= width : x + size.width() <= 0) {
            // Painted last where it was asked to be, or since at its latest place.
            markChanged(*sprite, sprite->m_shownFrame);
            markChanged(*sprite, sprite->m_frame);
            return true;
        }
        // Example: height 90 with 3 tracks puts track 2 at top 60.
        const qreal top = sprite->m_track * height / sprite->m_tracks;
        sprite->m_frame = QRectF(QPointF(x, top), size);
        return false;
    });
    m_flying.erase(gone, m_flying.end());
}

void BarrageCanvas::frame()
{
    settle();
    renderPictures();
    updateChangedParts();
    if (m_flying.empty() && m_waiting.empty())
        m_frameTimer.stop();
}

void BarrageCanvas::renderPictures()
{
    const qreal ratio = devicePixelRatio();
    // Only sprites that ask for it are redrawn, at the current pixel ratio.
    for (const auto& sprite : m_flying) {
        if (sprite->needsRedraw())
            sprite->renderPicture(ratio);
    }
}

void BarrageCanvas::updateChangedParts()
{
    for (const auto& sprite : m_flying) {
        if (sprite->m_frame == sprite->m_shownFrame)
            continue;
        // Both the old and the new place are marked, so the old one is cleared.
        markChanged(*sprite, sprite->m_shownFrame);
        markChanged(*sprite, sprite->m_frame);
        sprite->m_shownFrame = sprite->m_frame;
    }
    if (m_changed.isEmpty())
        return;
    QRegion region;
    for (const auto& band : std::as_const(m_changed))
        region += band.second.toAlignedRect().adjusted(-1, -1, 1, 1);
    m_changed.clear();
    if (m_view)
        m_view->update(region);
}

// Keeps one rectangle per track-count and track band, so a sprite's moves merge into a single
// strip. Empty rectangles, such as a never-shown frame, are skipped.
void BarrageCanvas::markChanged(const FlyingSprite& sprite, const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    const std::pair<int, int> band(sprite.m_tracks, sprite.m_track);
    for (auto& changed : m_changed) {
        if (changed.first == band) {
            changed.second |= rect;
            return;
        }
    }
    m_changed.append({ band, rect });
}

void BarrageCanvas::paint(QPainter& painter, const QRect& exposed)
{
    const qreal ratio = devicePixelRatio();
    for (const auto& sprite : m_flying) {
        const QPixmap& picture = sprite->m_picture;
        // Skips sprites with no picture and sprites outside the exposed area.
        if (picture.isNull() || !exposed.intersects(sprite->m_frame.toAlignedRect()))
            continue;
        // On whole device pixels, so the picture is copied rather than resampled.
        const QPointF at(std::round(sprite->m_frame.x() * ratio) / ratio, std::round(sprite->m_frame.y() * ratio) / ratio);
        painter.drawPixmap(at, picture);
    }
}

void BarrageCanvas::startFrames()
{
    if (!m_frameTimer.isActive() && (!m_flying.empty() || !m_waiting.empty()))
        m_frameTimer.start();
}

qreal BarrageCanvas::canvasWidth() const { return m_view ? m_view->frameWidth() : 0; }

qreal BarrageCanvas::canvasHeight() const { return m_view ? m_view->frameHeight() : 0; }

// Falls back to the application's ratio once the view is gone.
qreal BarrageCanvas::devicePixelRatio() const { return m_view ? m_view->devicePixelRatioF() : qApp->devicePixelRatio(); }
