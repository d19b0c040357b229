/*
 * Turns property changes made inside an animation block into timed animations of those views.
 * run() pushes a Capture on captureStack, so willChange() records each change while the block
 * runs. It then groups the records per view and property into an AnimationGroup, a Qt animation on
 * one clock. Each group claims its view and slot pairs in the shared s_owners table, taking them
 * from any older group. On each tick, applyChannel interpolates the segments and writes them
 * through the view setters under ApplyingScope, so willChange ignores those writes. A group
 * finishes once its clock stops or it has lost every channel to interruption, and it posts its
 * completion to a later turn of the run loop.
 */
#include "platform/ui/animation/AnimationEngine.h"

#include "platform/ui/View.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtMath>

namespace {

using Property = AnimationEngine::Property;

// Properties that move the same thing share one slot: a frame animation replaces a centre one.
int slotOf(Property property)
{
    switch (property) {
    case Property::Frame:
    case Property::Center:
        return 0;
    case Property::Alpha:
        return 1;
    case Property::Transform:
        return 2;
    case Property::BackgroundColor:
        return 3;
    case Property::Custom:
        return 4;
    }
    // Reached only for a value outside the enumerators, which then shares no slot with any of
    // them.
    return 5;
}

using SlotKey = QPair<const View*, int>;

// One keyframe of a channel. start and duration are fractions of the block's eased progress, and
// the defaults cover the whole block.
struct Segment
{
    QVariant from;
    QVariant to;
    qreal start = 0;
    qreal duration = 1;
};

// One property of one view within an animation, as one or more keyframe segments.
struct Channel
{
    QPointer<View> view;
    // Raw pointer kept beside the QPointer, so the channel can still be matched in s_owners and
    // m_watched after the view has been destroyed and `view` reads null.
    const View* key = nullptr;
    Property property = Property::Frame;
    QList<Segment> segments;
    // Set and called only for Property::Custom channels, which have no segments.
    std::function<void(qreal)> step;
};

// One willChange() call recorded during capture, stamped with the keyframe window that was current
// when it was made.
struct CapturedChange
{
    QPointer<View> view;
    Property property;
    QVariant from;
    QVariant to;
    qreal start;
    qreal duration;
};

// Capture state of one run() call. addKeyframe() changes keyframeStart and keyframeDuration only
// while its callback runs.
struct Capture
{
    bool keyframes = false;
    qreal keyframeStart = 0;
    qreal keyframeDuration = 1;
    QList<CapturedChange> changes;
};

// Nested run() calls stack up here, and willChange() records into the innermost one only.
QList<Capture*> captureStack;
// True while the engine itself writes values, so willChange() does not capture them or treat them
// as direct changes.
bool applying = false;

// Scale, rotation and translation of a transform without shear, interpolated one by one so that
// a turn stays a turn half way through.
struct Decomposed
{
    qreal scaleX = 1;
    qreal scaleY = 1;
    qreal rotation = 0;
    qreal dx = 0;
    qreal dy = 0;
};

Decomposed decompose(const QTransform& t)
{
    Decomposed d;
    d.scaleX = std::hypot(t.m11(), t.m12());
    d.rotation = std::atan2(t.m12(), t.m11());
    // For an affine transform, dividing the determinant by scaleX keeps a reflection as a negative
    // scaleY. Example: a 90° turn at scale 2 has m11 0, m12 2, m21 -2 and m22 0, which gives
    // scaleX 2, rotation π/2 and determinant 4, so scaleY is 2. When the first row is zero, the
    // second row's length is used instead.
    d.scaleY = d.scaleX > 0 ? t.determinant() / d.scaleX : std::hypot(t.m21(), t.m22());
    d.dx = t.dx();
    d.dy = t.dy();
    return d;
}

QTransform compose(const Decomposed& d)
{
    const qreal c = std::cos(d.rotation);
    const qreal s = std::sin(d.rotation);
    return QTransform(d.scaleX * c, d.scaleX * s, -d.scaleY * s, d.scaleY * c, d.dx, d.dy);
}

qreal lerp(qreal a, qreal b, qreal f) { return a + (b - a) * f; }

QVariant interpolate(Property property, const QVariant& from, const QVariant& to, qreal f)
{
    switch (property) {
    case Property::Frame: {
        const QRectF a = from.toRectF();
        const QRectF b = to.toRectF();
        return QRectF(lerp(a.x(), b.x(), f), lerp(a.y(), b.y(), f), lerp(a.width(), b.width(), f), lerp(a.height(), b.height(), f));
    }
    case Property::Center: {
        const QPointF a = from.toPointF();
        const QPointF b = to.toPointF();
        return QPointF(lerp(a.x(), b.x(), f), lerp(a.y(), b.y(), f));
    }
    case Property::Alpha:
        return lerp(from.toDouble(), to.toDouble(), f);
    case Property::Transform: {
        const Decomposed a = decompose(from.value<QTransform>());
        Decomposed b = decompose(to.value<QTransform>());
        // Turn the short way round.
        while (b.rotation - a.rotation > M_PI)
            b.rotation -= 2 * M_PI;
        while (a.rotation - b.rotation > M_PI)
            b.rotation += 2 * M_PI;
        Decomposed d;
        d.scaleX = lerp(a.scaleX, b.scaleX, f);
        d.scaleY = lerp(a.scaleY, b.scaleY, f);
        d.rotation = lerp(a.rotation, b.rotation, f);
        d.dx = lerp(a.dx, b.dx, f);
        d.dy = lerp(a.dy, b.dy, f);
        return QVariant::fromValue(compose(d));
    }
    case Property::BackgroundColor: {
        const QColor a = from.value<QColor>().toRgb();
        const QColor b = to.value<QColor>().toRgb();
        // Only colour clamps f, because a spring timing can run past 1 and the colour channels
        // must stay within 0 to 1. The other properties overshoot with the spring.
        const qreal g = qBound<qreal>(0, f, 1);
        return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), g)), float(lerp(a.greenF(), b.greenF(), g)), float(lerp(a.blueF(), b.blueF(), g)),
            float(lerp(a.alphaF(), b.alphaF(), g)));
    }
    case Property::Custom:
        break;
    }
    // Custom and any unknown property jump straight to the end value.
    return to;
}

void applyValue(View* view, Property property, const QVariant& value)
{
    switch (property) {
    case Property::Frame:
        view->setFrame(value.toRectF());
        break;
    case Property::Center:
        view->setCenter(value.toPointF());
        break;
    case Property::Alpha:
        view->setAlpha(value.toDouble());
        break;
    case Property::Transform:
        view->setTransform(value.value<QTransform>());
        break;
    case Property::BackgroundColor:
        view->setBackgroundColor(value.value<QColor>());
        break;
    case Property::Custom:
        break;
    }
}

// Restores the earlier flag on exit, so a nested scope does not clear `applying` for the outer
// one.
struct ApplyingScope
{
    ApplyingScope()
        : previous(applying)
    {
        applying = true;
    }
    ~ApplyingScope() { applying = previous; }
    bool previous;
};

} // namespace

// One animation block: its channels move together on one clock.
class AnimationGroup : public QAbstractAnimation
{
public:
    // Parented to the application, so the group lives until finish() calls deleteLater or the
    // application tears it down. Seconds become milliseconds and negatives become 0. Example: 0.25
    // s becomes 250 ms.
    AnimationGroup(double duration, double delay, const AnimationTiming& timing, AnimationEngine::Completion completion)
        : QAbstractAnimation(QCoreApplication::instance())
        , m_durationMs(qMax(0, qRound(duration * 1000)))
        , m_delayMs(qMax(0, qRound(delay * 1000)))
        , m_timing(timing)
        , m_completion(std::move(completion))
    {
    }

    // Removes this group's entries from s_owners, so the shared table keeps no pointer to a
    // deleted group.
    ~AnimationGroup() override
    {
        // The application is going away with the animation still registered.
        for (const Channel& channel : std::as_const(m_channels))
            unregister(channel);
    }

    // The delay is part of the clock: the group reports the start values for the first m_delayMs,
    // then animates for m_durationMs.
    int duration() const override { return m_delayMs + m_durationMs; }

    void addChannel(Channel channel)
    {
        // Each view and slot pair is owned by one group at a time. A different older owner gives
        // up its channel and is marked interrupted. s_channelCount tracks the table's size, which
        // keeps isEngaged() true while anything animates.
        const SlotKey key(channel.key, slotOf(channel.property));
        // Within one block a frame and a centre change of the same view both run.
        if (AnimationGroup* previous = s_owners.value(key); previous && previous != this)
            previous->dropChannel(key, true);
        s_owners.insert(key, this);
        AnimationEngine::s_channelCount = int(s_owners.size());
        // Listens for the destruction of each view only once per group.
        if (!m_watched.contains(channel.key)) {
            m_watched.insert(channel.key);
            const View* gone = channel.key;
            connect(channel.view.data(), &QObject::destroyed, this, [this, gone] { viewDestroyed(gone); });
        }
        m_channels.append(std::move(channel));
    }

    // Takes a channel out: interrupted by a newer animation, or ended by a direct change.
    void dropChannel(const SlotKey& key, bool interrupted)
    {
        // Removes only the first channel in that slot.
        for (qsizetype i = 0; i < m_channels.size(); ++i) {
            const Channel& channel = m_channels.at(i);
            if (channel.key == key.first && slotOf(channel.property) == key.second) {
                unregister(channel);
                m_channels.removeAt(i);
                break;
            }
        }
        // A direct change (`interrupted` false) leaves the group running even when it is empty, so
        // the block still ends with finished true when its clock stops.
        if (interrupted) {
            m_interrupted = true;
            if (m_channels.isEmpty())
                end();
        }
    }

    // Jumps the view's channels to their end values and ends them unfinished.
    void stopView(const View* view)
    {
        // Walks backwards so removeAt() does not skip entries. The channel is copied because it is
        // removed before its end value is applied. A Custom channel gets step(1).
        for (qsizetype i = m_channels.size() - 1; i >= 0; --i) {
            Channel channel = m_channels.at(i);
            if (channel.key != view)
                continue;
            unregister(channel);
            m_channels.removeAt(i);
            m_interrupted = true;
            if (channel.view)
                applyChannel(channel, 1, true);
        }
        if (m_channels.isEmpty())
            end();
    }

    void begin()
    {
        // A block without changes completes on the next turn of the run loop, finished.
        if (m_channels.isEmpty()) {
            finish(true);
            return;
        }
        // Puts the views back at their start values before the first tick.
        applyAll(0);
        // A zero duration finishes inside start(), at the end values.
        start();
    }

protected:
    void updateCurrentTime(int currentTime) override
    {
        // During the delay the start values hold. With a zero duration the branch is skipped and
        // time becomes 1. Example: delay 200, duration 300 and currentTime 350 give time 0.5,
        // which goes to valueAt(0.5).
        if (currentTime <= m_delayMs && m_durationMs > 0) {
            applyAll(0);
            return;
        }
        const qreal time = m_durationMs > 0 ? qreal(currentTime - m_delayMs) / m_durationMs : 1;
        // At the end the last segment's exact end value is written, rather than the curve's value.
        applyAll(time >= 1 ? 1 : m_timing.valueAt(time), time >= 1);
    }

    void updateState(State newState, State oldState) override
    {
        Q_UNUSED(oldState)
        if (newState == Stopped)
            finish(!m_interrupted);
    }

private:
    void end()
    {
        // A group whose clock never started is already Stopped, where stop() would cause no state
        // change, so it finishes directly.
        if (state() != Stopped)
            stop();
        else
            finish(false);
    }

    void finish(bool finished)
    {
        // end() followed by updateState() can reach here twice. m_done makes the second call a
        // no-op, and moving the completion out lets it run at most once.
        if (m_done)
            return;
        m_done = true;
        for (const Channel& channel : std::as_const(m_channels))
            unregister(channel);
        m_channels.clear();
        if (AnimationEngine::Completion completion = std::move(m_completion)) {
            // Completions run on the next turn of the run loop, as on the phone, never inside the
            // setter or destructor that ended the animation.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [completion, finished] { completion(finished); }, Qt::QueuedConnection);
        }
        deleteLater();
    }

    void viewDestroyed(const View* view)
    {
        bool had = false;
        for (qsizetype i = m_channels.size() - 1; i >= 0; --i) {
            if (m_channels.at(i).key == view) {
                unregister(m_channels.at(i));
                m_channels.removeAt(i);
                had = true;
            }
        }
        if (had) {
            m_interrupted = true;
            if (m_channels.isEmpty())
                end();
        }
    }

    void applyAll(qreal progress, bool atEnd = false)
    {
        // Channels may be dropped by what the setters trigger (layouts that set frames directly).
        const QList<Channel> channels = m_channels;
        for (const Channel& channel : channels) {
            if (channel.view)
                applyChannel(channel, progress, atEnd);
        }
    }

    static void applyChannel(const Channel& channel, qreal progress, bool atEnd)
    {
        ApplyingScope scope;
        if (channel.property == Property::Custom) {
            if (channel.step)
                channel.step(atEnd ? 1 : progress);
            return;
        }
        if (atEnd) {
            applyValue(channel.view, channel.property, channel.segments.last().to);
            return;
        }
        const Segment* active = nullptr;
        // The active segment is the last one, in start order, whose start has been reached, with a
        // small tolerance for rounding. Example: segments A→B over 0–0.5 and B→C over 0.5–1 at
        // progress 0.75 pick the second, where local is (0.75 - 0.5) / 0.5 = 0.5.
        for (const Segment& segment : channel.segments) {
            if (segment.start <= progress + 1e-9)
                active = &segment;
        }
        // Before the first keyframe starts, its from value is shown.
        if (!active) {
            applyValue(channel.view, channel.property, channel.segments.first().from);
            return;
        }
        qreal local = progress;
        // A single segment over the whole block uses the progress unclamped, so a spring
        // overshoots. Keyframe segments are clamped to 0–1, and a zero-length segment jumps to its
        // end.
        const bool whole = channel.segments.size() == 1 && active->start == 0 && active->duration == 1;
        if (!whole)
            local = active->duration > 0 ? qBound<qreal>(0, (progress - active->start) / active->duration, 1) : 1;
        applyValue(channel.view, channel.property, interpolate(channel.property, active->from, active->to, local));
    }

    void unregister(const Channel& channel)
    {
        const SlotKey key(channel.key, slotOf(channel.property));
        // A newer group may already own the key, and that entry must survive.
        if (s_owners.value(key) == this)
            s_owners.remove(key);
        AnimationEngine::s_channelCount = int(s_owners.size());
    }

public:
    // Shared by every group and read by AnimationEngine's static functions, which is why it is
    // public.
    static inline QHash<SlotKey, AnimationGroup*> s_owners;

private:
    int m_durationMs = 0;
    int m_delayMs = 0;
    AnimationTiming m_timing;
    AnimationEngine::Completion m_completion;
    QList<Channel> m_channels;
    QSet<const View*> m_watched;
    bool m_interrupted = false;
    bool m_done = false;
};

void AnimationEngine::willChange(View* view, Property property, const QVariant& from, const QVariant& to)
{
    // The engine's own writes and null views are ignored.
    if (applying || !view)
        return;
    if (!captureStack.isEmpty()) {
        Capture* capture = captureStack.last();
        // Outside keyframes, a repeated change of the same view and property keeps the first from
        // value and takes the latest to value. Example: alpha set from 1 to 0.5, then to 0,
        // animates from 1 to 0. With keyframes each change becomes its own segment.
        if (!capture->keyframes) {
            for (CapturedChange& change : capture->changes) {
                if (change.view == view && change.property == property) {
                    change.to = to;
                    return;
                }
            }
        }
        capture->changes.append({ view, property, from, to, capture->keyframeStart, capture->keyframeDuration });
        return;
    }
    // A direct setter call outside any block ends that slot's animation where it is, without
    // marking the group interrupted.
    const SlotKey key(view, slotOf(property));
    if (AnimationGroup* owner = AnimationGroup::s_owners.value(key))
        owner->dropChannel(key, false);
}

void AnimationEngine::run(
    double duration, double delay, const AnimationTiming& timing, const std::function<void()>& changes, Completion completion, bool keyframes)
{
    Capture capture;
    capture.keyframes = keyframes;
    // The Capture lives on this stack frame, so it is popped before anything else uses the
    // records.
    captureStack.append(&capture);
    // Keeps isEngaged() true, so View's setters report their changes while `changes` runs.
    ++s_captureDepth;
    if (changes)
        changes();
    --s_captureDepth;
    captureStack.removeLast();

    auto* group = new AnimationGroup(duration, delay, timing, std::move(completion));
    // Gather the changes per view and property, keyframes in order of their start.
    QList<Channel> channels;
    // Records are merged per view and property rather than per slot, so Frame and Center of one
    // view become two channels of this same group, and addChannel() lets both run.
    for (const CapturedChange& change : std::as_const(capture.changes)) {
        if (!change.view)
            continue;
        Channel* channel = nullptr;
        for (Channel& existing : channels) {
            if (existing.key == change.view.data() && existing.property == change.property)
                channel = &existing;
        }
        if (!channel) {
            channels.append(Channel{ change.view, change.view.data(), change.property, {}, {} });
            channel = &channels.last();
        }
        channel->segments.append({ change.from, change.to, change.start, change.duration });
    }
    for (Channel& channel : channels) {
        // Stable, so keyframes with equal starts keep the order in which they were made.
        std::stable_sort(channel.segments.begin(), channel.segments.end(), [](const Segment& a, const Segment& b) { return a.start < b.start; });
        group->addChannel(std::move(channel));
    }
    group->begin();
}

void AnimationEngine::addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes)
{
    // Keyframe windows apply only to the innermost block when it was started with `keyframes`.
    if (captureStack.isEmpty() || !captureStack.last()->keyframes) {
        // Outside a keyframe block the changes simply happen.
        if (changes)
            changes();
        return;
    }
    Capture* capture = captureStack.last();
    const qreal savedStart = capture->keyframeStart;
    const qreal savedDuration = capture->keyframeDuration;
    capture->keyframeStart = qBound<qreal>(0, relativeStart, 1);
    // The window is clamped to end by 1. Example: start 0.8 with duration 0.5 gives start 0.8 and
    // duration 0.2.
    capture->keyframeDuration = qBound<qreal>(0, relativeDuration, 1 - capture->keyframeStart);
    if (changes)
        changes();
    // Restored so that nested addKeyframe() calls hand back their outer window.
    capture->keyframeStart = savedStart;
    capture->keyframeDuration = savedDuration;
}

void AnimationEngine::runCustom(
    View* view, double duration, double delay, const AnimationTiming& timing, std::function<void(qreal)> step, Completion completion)
{
    auto* group = new AnimationGroup(duration, delay, timing, std::move(completion));
    // With no view the group has no channel, and its completion runs on a later turn with true.
    if (view)
        group->addChannel(Channel{ view, view, Property::Custom, {}, std::move(step) });
    group->begin();
}

void AnimationEngine::stopAnimations(View* view)
{
    QList<AnimationGroup*> groups;
    // The groups are gathered first because stopView() removes entries from s_owners, and each
    // group is listed once even when it owns several slots of the view.
    for (auto it = AnimationGroup::s_owners.cbegin(); it != AnimationGroup::s_owners.cend(); ++it) {
        if (it.key().first == view && !groups.contains(it.value()))
            groups.append(it.value());
    }
    for (AnimationGroup* group : groups)
        group->stopView(view);
}

bool AnimationEngine::isAnimating(const View* view)
{
    // True whenever the view owns any slot, including during a group's delay.
    for (auto it = AnimationGroup::s_owners.cbegin(); it != AnimationGroup::s_owners.cend(); ++it) {
        if (it.key().first == view)
            return true;
    }
    return false;
}
