/*
 * Implements the scroll view. A content widget is shifted by the negative of the content offset.
 * Every offset change goes through applyContentOffset, which lays out the content, bars and
 * refresh components, then tells the components, the delegate and signal receivers. Each step
 * checks that the view still exists. Offsets are bounded by minimum and maximum values that come
 * from the content size and three summed insets (caller, header room, footer room). Drags feed a
 * raw finger offset through a rubber band. On release, endDrag plans a per-axis motion that one
 * timer steps in motionTick until both axes stop. finishMotion then reports the end according to
 * the motion kind.
 */
#include "platform/ui/scroll/ScrollView.h"

#include "platform/foundation/TrackingMode.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/ClockTimer.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollDragTracker.h"
#include "platform/ui/scroll/ScrollIndicator.h"

#include <QAbstractSlider>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A finger on a scroll view puts the program in the tracking mode, in which delayed calls wait.
void setTracking(bool& field, bool tracking)
{
    // Returns early on no change, so each view calls TrackingMode::begin at most once before its
    // matching end, however often tracking is set.
    if (tracking == field)
        return;
    field = tracking;
    if (tracking)
        TrackingMode::begin();
    else
        TrackingMode::end();
}

} // namespace

namespace {
constexpr int kFrameIntervalMs = 16;
constexpr double kAnimationDurationMs = 300;
// A fling to the next page settles quicker than a free fling.
constexpr double kPagingTauMs = 80;
// Faster than this (points per millisecond) a release turns the page even short of half-way.
constexpr double kPagingFlickVelocity = 0.3;
constexpr double kMaximumVelocity = 10;
// Only the last stretch of a drag tells its speed; a mouse that rested longer has none.
constexpr quint64 kVelocityWindowMs = 100;
constexpr double kRubberBandStiffness = 0.55;
constexpr double kWheelPointsPerNotch = 60;
constexpr int kIndicatorFadeDelayMs = 500;
constexpr double kLongestTickMs = 100;

double g_defaultTimeScale = 1.0;

// A non-finite scale falls back to 1. Any other scale is kept within [0.001, 100], so motionTick's
// division by the scale never divides by zero.
double cleanTimeScale(double scale) { return std::isfinite(scale) ? std::clamp(scale, 0.001, 100.0) : 1.0; }

// When maxEdge is below minEdge (content smaller than the view), the upper bound is raised to
// minEdge and the result is minEdge. Example: clampToEdges(50, 0, -20) gives 0. This also keeps
// std::clamp's bounds in order.
double clampToEdges(double value, double minEdge, double maxEdge) { return std::clamp(value, minEdge, std::max(minEdge, maxEdge)); }

// A dimension's share for the rubber band's pull; never zero, so that the formula stays finite.
double bandDimension(double dimension) { return std::max(dimension, 1.0); }
} // namespace

ScrollView::ScrollView(QWidget* parent)
    : View(parent)
{
    setUp();
}

ScrollView::ScrollView(const QRectF& frame, QWidget* parent)
    : View(parent)
{
    setUp();
    // setUp runs first, so the content view and timer exist before any geometry is set.
    setFrame(frame);
}

ScrollView::~ScrollView()
{
    // A view destroyed mid-drag or mid-touch still ends its tracking mode.
    setTracking(m_tracking, false);
    // The components watch this view; they go first, while it is still whole, and without
    // handing back the room they took.
    for (RefreshComponent* component : refreshComponents()) {
        // refreshComponents returns a separate list, so deleting each component does not disturb
        // the loop.
        component->m_scrollView = nullptr;
        delete component;
    }
}

void ScrollView::setUp()
{
    // The default is copied at creation. Later changes to the default leave existing views as they
    // are.
    m_timeScale = g_defaultTimeScale;
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("scrollContent"));
    m_motionTimer = new ClockTimer(this);
    m_motionTimer->setTimerType(Qt::PreciseTimer);
    m_motionTimer->setInterval(kFrameIntervalMs);
    connect(m_motionTimer, &ClockTimer::timeout, this, &ScrollView::motionTick);
    ScrollDragTracker::ensureInstalled();
    // Sizes the content widget to the view before any content size or offset is set.
    layoutContentView();
}

void ScrollView::addSubview(QWidget* subview) { m_contentView->addSubview(subview); }

// Geometry ---------------------------------------------------------------------------------------

void ScrollView::setContentSize(const QSizeF& size)
{
    // Negative sizes become zero. An equal size returns without a signal.
    const QSizeF clean(std::max(0.0, size.width()), std::max(0.0, size.height()));
    if (clean == m_contentSize)
        return;
    m_contentSize = clean;
    layoutContentView();
    for (RefreshComponent* component : refreshComponents())
        component->scrollViewContentSizeDidChange();
    // Content that shrank under a resting offset would leave the view showing nothing.
    if (!m_dragging && m_motionKind == MotionKind::None) {
        // Only a resting view is pulled back; a drag or motion handles its own overshoot. Example:
        // max y 600 at rest; content shrinks so max becomes 300; the offset moves to 300.
        // applyContentOffset already relays everything, hence the early return.
        const QPointF maximum = maximumContentOffset();
        if (m_contentOffset.x() > maximum.x() || m_contentOffset.y() > maximum.y()) {
            // Each axis only drops to its maximum. An axis already in range keeps its value.
            applyContentOffset(QPointF(std::min(m_contentOffset.x(), maximum.x()), std::min(m_contentOffset.y(), maximum.y())));
            emit contentSizeChanged(m_contentSize);
            return;
        }
    }
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
    emit contentSizeChanged(m_contentSize);
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    // NaN or infinite offsets are ignored. Finite offsets are not clamped here, so a caller may
    // place content beyond an edge.
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    if (m_dragging) {
        // The finger keeps dragging from wherever the content was put.
        m_dragRaw += offset - m_contentOffset;
        applyContentOffset(offset);
        return;
    }
    if (!animated) {
        // stopMotion also drops a pending completion from animateContentOffset without calling it.
        stopMotion();
        applyContentOffset(offset);
        return;
    }
    stopMotion();
    // Both axes ease from where they are to the target over 300 ms. The scale is applied per tick
    // in motionTick.
    m_motionX.ease(m_contentOffset.x(), offset.x(), kAnimationDurationMs);
    m_motionY.ease(m_contentOffset.y(), offset.y(), kAnimationDurationMs);
    startMotion(MotionKind::Animation);
}

void ScrollView::animateContentOffset(const QPointF& offset, double seconds, std::function<void()> completion)
{
    // Ignored during a drag; the completion is then never called.
    if (m_dragging)
        return;
    stopMotion();
    m_motionX.ease(m_contentOffset.x(), offset.x(), seconds * 1000);
    m_motionY.ease(m_contentOffset.y(), offset.y(), seconds * 1000);
    m_motionCompletion = std::move(completion);
    // A silent motion shows no bars and tells no delegate. Only the completion runs when it
    // finishes.
    startMotion(MotionKind::Silent);
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    // The part of the content inside the insets, in content coordinates.
    const QRectF visible = visibleContentRect().marginsRemoved(adjustedContentInset());
    // The least move along each axis; a rectangle larger than the view shows its top left.
    auto move = [](double low, double high, double visibleLow, double visibleHigh) {
        // Example: visible 0..400, rect 350..450: shift 50. Rect 500..1000 (taller than the view):
        // shift 600 first, then low 500 < 600 sets it to 500, so the rect's top is shown.
        double shift = high > visibleHigh ? high - visibleHigh : 0;
        if (low < visibleLow + shift)
            shift = low - visibleLow;
        return shift;
    };
    QPointF offset = m_contentOffset
                     + QPointF(move(rect.left(), rect.right(), visible.left(), visible.right()),
                         move(rect.top(), rect.bottom(), visible.top(), visible.bottom()));
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // The target is clamped to the scrollable range, then set through the normal path so a drag or
    // animation is respected.
    offset = QPointF(clampToEdges(offset.x(), minimum.x(), maximum.x()), clampToEdges(offset.y(), minimum.y(), maximum.y()));
    setContentOffset(offset, animated);
}

void ScrollView::setContentInset(const QMarginsF& inset)
{
    if (inset == m_contentInset)
        return;
    m_contentInset = inset;
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
}

// The caller's inset plus the room the refresh header and footer currently hold.
QMarginsF ScrollView::adjustedContentInset() const { return m_contentInset + m_headerInset + m_footerInset; }

QPointF ScrollView::minimumContentOffset() const
{
    const QMarginsF inset = adjustedContentInset();
    // A negative minimum lets the top and left inset areas scroll into view.
    return QPointF(-inset.left(), -inset.top());
}

QPointF ScrollView::maximumContentOffset() const
{
    const QMarginsF inset = adjustedContentInset();
    const QPointF minimum = minimumContentOffset();
    // Example: content height 1000, top inset 20, bottom inset 30, view height 400 gives minimum
    // -20 and maximum 630. Content shorter than the view gets maximum equal to minimum.
    return QPointF(std::max(minimum.x(), m_contentSize.width() + inset.right() - width()),
        std::max(minimum.y(), m_contentSize.height() + inset.bottom() - height()));
}

QRectF ScrollView::visibleContentRect() const { return QRectF(m_contentOffset, QSizeF(size())); }

void ScrollView::setExposedRect(const std::optional<QRectF>& rect)
{
    if (rect == m_exposedRect)
        return;
    m_exposedRect = rect;
    updateVisibleContent();
}

QRectF ScrollView::laidOutContentRect() const
{
    const QRectF visible = visibleContentRect();
    if (!m_exposedRect)
        return visible;
    // The exposed rect is given in view coordinates. It is moved into content coordinates and cut
    // to the visible rect.
    return visible.intersected(m_exposedRect->translated(m_contentOffset));
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // Time 0 skips the last move and gives zero velocity, so the content only settles back within
    // its edges.
    if (!enabled && m_dragging)
        endDrag(m_lastDragGlobal, 0);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVertical = shows;
    layoutIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontal = shows;
    layoutIndicators();
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
    hideIndicatorsLater();
}

void ScrollView::setDecelerationRate(double rate)
{
    // Outside (0, 1) a fling would never stop or would run backwards.
    m_decelerationRate = std::isfinite(rate) ? std::clamp(rate, 0.5, 0.9999) : decelerationRateNormal;
}

void ScrollView::setAnimationTimeScale(double scale) { m_timeScale = cleanTimeScale(scale); }

double ScrollView::defaultAnimationTimeScale() { return g_defaultTimeScale; }

void ScrollView::setDefaultAnimationTimeScale(double scale) { g_defaultTimeScale = cleanTimeScale(scale); }

void ScrollView::setBackgroundView(QWidget* view)
{
    if (view == m_backgroundView)
        return;
    // The previous background view is deleted, not just released.
    delete m_backgroundView.data();
    m_backgroundView = view;
    if (!view)
        return;
    // A view hidden before it is handed over stays hidden.
    const bool hidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    view->setParent(this);
    view->setGeometry(rect());
    // Lowered, so the background stays behind the content widget.
    view->lower();
    view->setVisible(!hidden);
}

// Offset and layout ------------------------------------------------------------------------------

void ScrollView::applyContentOffset(const QPointF& offset)
{
    const QPointF old = m_contentOffset;
    // An unchanged offset notifies no one.
    if (offset == old)
        return;
    m_contentOffset = offset;
    layoutContentView();
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
    // Components, the delegate and signal receivers may each delete the view. The pointer is
    // checked after each group.
    QPointer<ScrollView> self(this);
    for (RefreshComponent* component : refreshComponents())
        component->scrollViewContentOffsetDidChange(old, offset);
    if (!self)
        return;
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewDidScroll(this);
    if (self)
        emit didScroll();
}

void ScrollView::layoutContentView()
{
    // The content widget covers at least the view, so that subviews of a scroll view whose
    // content size was never set still show.
    const double w = std::max(m_contentSize.width(), double(width()));
    const double h = std::max(m_contentSize.height(), double(height()));
    const QRect geometry(
        -qRound(m_contentOffset.x()), -qRound(m_contentOffset.y()), qMin(qCeil(w), QWIDGETSIZE_MAX), qMin(qCeil(h), QWIDGETSIZE_MAX));
    // Geometry is set only when it differs.
    if (m_contentView->geometry() != geometry)
        m_contentView->setFrame(QRectF(geometry));
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutContentView();
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
}

bool ScrollView::scrollableAlong(Qt::Orientation orientation) const
{
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // A range of half a point or less counts as not scrollable.
    return orientation == Qt::Horizontal ? maximum.x() > minimum.x() + 0.5 : maximum.y() > minimum.y() + 0.5;
}

void ScrollView::layoutIndicators()
{
    if (!m_verticalIndicator && !m_horizontalIndicator)
        return;
    const QMarginsF inset = adjustedContentInset();
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    const bool vertical = m_showsVertical && scrollableAlong(Qt::Vertical);
    const bool horizontal = m_showsHorizontal && scrollableAlong(Qt::Horizontal);
    // The 2.5 thickness becomes a 3-pixel widget.
    const double thickness = std::ceil(ScrollIndicator::kThickness);
    const double edge = ScrollIndicator::kEdgeInset;

    auto place = [&](ScrollIndicator* indicator, bool shown, double trackStart, double trackEnd, double offset, double minimumOffset,
                     double maximumOffset, double visibleShare) {
        if (!shown) {
            if (indicator)
                indicator->hide();
            return QRectF();
        }
        // Bar length is the visible share of the track, at least the minimum length. Beyond an
        // edge it shrinks by the overshoot. It is then kept between twice the thickness and the
        // track. Example: track 400, share 0.4: length 160. Halfway gives progress 0.5, start +
        // 120. 50 past the top: length 110, pinned to the start.
        const double track = std::max(0.0, trackEnd - trackStart);
        double length = std::max(ScrollIndicator::kMinimumLength, track * std::min(1.0, visibleShare));
        double progress = 0;
        if (offset < minimumOffset)
            length -= minimumOffset - offset;
        else if (offset > maximumOffset) {
            length -= offset - maximumOffset;
            progress = 1;
        } else if (maximumOffset > minimumOffset)
            progress = (offset - minimumOffset) / (maximumOffset - minimumOffset);
        length = std::clamp(length, thickness * 2, std::max(track, thickness * 2));
        return QRectF(0, trackStart + (track - length) * progress, 0, length);
    };

    const double extentH = m_contentSize.height() + inset.top() + inset.bottom();
    // When both bars show, the vertical track stops short of the corner where the horizontal bar
    // runs.
    const QRectF v = place(m_verticalIndicator, vertical, inset.top() + edge, height() - inset.bottom() - edge - (horizontal ? edge + thickness : 0),
        m_contentOffset.y(), minimum.y(), maximum.y(), extentH > 0 ? height() / extentH : 1);
    if (vertical && m_verticalIndicator)
        m_verticalIndicator->setGeometry(QRect(qRound(width() - edge - thickness), qRound(v.y()), int(thickness), qRound(v.height())));

    const double extentW = m_contentSize.width() + inset.left() + inset.right();
    const QRectF hz
        = place(m_horizontalIndicator, horizontal, inset.left() + edge, width() - inset.right() - edge - (vertical ? edge + thickness : 0),
            m_contentOffset.x(), minimum.x(), maximum.x(), extentW > 0 ? width() / extentW : 1);
    if (horizontal && m_horizontalIndicator)
        m_horizontalIndicator->setGeometry(QRect(qRound(hz.y()), qRound(height() - edge - thickness), qRound(hz.height()), int(thickness)));
}

void ScrollView::showIndicators()
{
    const bool vertical = m_showsVertical && scrollableAlong(Qt::Vertical);
    const bool horizontal = m_showsHorizontal && scrollableAlong(Qt::Horizontal);
    // The bars are made the first time they show: most scroll views never show theirs (lists
    // inside other lists, strips that do not scroll), and each bar is a widget of its own.
    if (vertical && !m_verticalIndicator)
        m_verticalIndicator = new ScrollIndicator(Qt::Vertical, this);
    if (horizontal && !m_horizontalIndicator)
        m_horizontalIndicator = new ScrollIndicator(Qt::Horizontal, this);
    layoutIndicators();
    // Only bars for scrollable, enabled axes flash. Raising keeps them above the content and
    // refresh components.
    for (const auto& [indicator, shown] : { std::pair{ m_verticalIndicator, vertical }, std::pair{ m_horizontalIndicator, horizontal } }) {
        if (shown) {
            indicator->flash();
            indicator->raise();
        }
    }
}

void ScrollView::hideIndicatorsLater()
{
    // Every bar made so far is asked to fade; one already at zero opacity returns at once.
    for (ScrollIndicator* indicator : { m_verticalIndicator, m_horizontalIndicator })
        if (indicator)
            indicator->fadeOut(kIndicatorFadeDelayMs, m_timeScale);
}

void ScrollView::keepIndicatorsOnTop()
{
    for (ScrollIndicator* indicator : { m_verticalIndicator, m_horizontalIndicator })
        if (indicator)
            indicator->raise();
}

// Pull to refresh --------------------------------------------------------------------------------

RefreshHeader* ScrollView::refreshHeader() const { return static_cast<RefreshHeader*>(m_refreshHeader.data()); }

RefreshFooter* ScrollView::refreshFooter() const { return static_cast<RefreshFooter*>(m_refreshFooter.data()); }

void ScrollView::setRefreshHeader(RefreshHeader* header)
{
    if (header == refreshHeader())
        return;
    // The old component's room is released before it is detached. It is deleted once control
    // returns to the event loop.
    if (RefreshComponent* old = m_refreshHeader) {
        setRefreshInset(old, QMarginsF());
        old->m_scrollView = nullptr;
        old->hide();
        old->deleteLater();
    }
    m_refreshHeader = header;
    // installComponent ignores null, so passing null only removes the current one.
    installComponent(header);
}

void ScrollView::setRefreshFooter(RefreshFooter* footer)
{
    if (footer == refreshFooter())
        return;
    if (RefreshComponent* old = m_refreshFooter) {
        setRefreshInset(old, QMarginsF());
        old->m_scrollView = nullptr;
        old->hide();
        old->deleteLater();
    }
    m_refreshFooter = footer;
    installComponent(footer);
}

void ScrollView::installComponent(RefreshComponent* component)
{
    if (!component)
        return;
    // The component is parented and attached, then placed before it is shown, so it appears in
    // position. Reload comes last.
    component->setParent(this);
    component->attach(this);
    placeRefreshComponents();
    component->show();
    component->raise();
    // raise put the component on top; the bars go back above it.
    keepIndicatorsOnTop();
    component->scrollViewDidReloadData();
}

QList<RefreshComponent*> ScrollView::refreshComponents() const
{
    QList<RefreshComponent*> components;
    // Header before footer; loops over this list tell the header first.
    if (m_refreshHeader)
        components.append(m_refreshHeader);
    if (m_refreshFooter)
        components.append(m_refreshFooter);
    return components;
}

void ScrollView::placeRefreshComponents()
{
    for (RefreshComponent* component : refreshComponents())
        component->placeInScrollView();
}

void ScrollView::setRefreshInset(RefreshComponent* component, const QMarginsF& inset)
{
    // Only the current header and footer hold room; a replaced one going away holds none.
    const bool footer = component == m_refreshFooter;
    if (!footer && component != m_refreshHeader)
        return;
    QMarginsF& slot = footer ? m_footerInset : m_headerInset;
    if (slot == inset)
        return;
    slot = inset;
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
}

void ScrollView::forgetRefreshComponent(RefreshComponent* component)
{
    // Clears the matching slot and its room. Any other component is ignored without relayout.
    if (component == m_refreshHeader) {
        m_refreshHeader = nullptr;
        m_headerInset = QMarginsF();
    } else if (component == m_refreshFooter) {
        m_refreshFooter = nullptr;
        m_footerInset = QMarginsF();
    } else {
        return;
    }
    updateVisibleContent();
    placeRefreshComponents();
    layoutIndicators();
}

void ScrollView::notifyDataReloaded()
{
    for (RefreshComponent* component : refreshComponents())
        component->scrollViewDidReloadData();
}

// The gesture ------------------------------------------------------------------------------------

bool ScrollView::shouldBeginDragFrom(QWidget* pressed) const
{
    // Walks from the pressed widget up to this view. A slider or a widget with
    // mireloBlocksScrollDrag set refuses the drag. A widget outside this view is walked to its top
    // level.
    for (QWidget* w = pressed; w && w != this; w = w->parentWidget())
        if (qobject_cast<QAbstractSlider*>(w) || w->property("mireloBlocksScrollDrag").toBool())
            return false;
    return true;
}

bool ScrollView::acceptsDragFrom(QWidget* pressed) const { return m_scrollEnabled && isEnabled() && isVisible() && shouldBeginDragFrom(pressed); }

bool ScrollView::canScrollAlong(Qt::Orientation orientation) const
{
    if (!m_scrollEnabled)
        return false;
    const bool always = orientation == Qt::Horizontal ? m_alwaysBounceHorizontal : m_alwaysBounceVertical;
    // The always-bounce flags let a view with nothing to scroll still be dragged, as long as
    // bouncing is on.
    return scrollableAlong(orientation) || (m_bounces && always);
}

void ScrollView::touchBegan()
{
    setTracking(m_tracking, true);
    // A touch catches moving content where it is; the tap that caught it selects nothing.
    m_touchStoppedMotion = m_motionKind == MotionKind::Deceleration || m_motionKind == MotionKind::Animation;
    if (m_motionKind != MotionKind::None)
        stopMotion();
}

void ScrollView::touchEnded()
{
    setTracking(m_tracking, false);
    // Caught beyond an edge and let go without a drag: back to the edge.
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    const bool outX = m_contentOffset.x() < minimum.x() || m_contentOffset.x() > maximum.x();
    const bool outY = m_contentOffset.y() < minimum.y() || m_contentOffset.y() > maximum.y();
    // Each out-of-range axis springs from where it is, with no speed. An in-range axis stays put.
    if (outX || outY) {
        if (outX)
            m_motionX.spring(m_contentOffset.x(), 0);
        if (outY)
            m_motionY.spring(m_contentOffset.y(), 0);
        startMotion(MotionKind::Deceleration);
    }
}

void ScrollView::beginDrag(const QPointF& pressGlobal, quint64 pressTime, const QPointF& delta)
{
    m_dragging = true;
    setTracking(m_tracking, true);
    m_dragHorizontal = canScrollAlong(Qt::Horizontal);
    m_dragVertical = canScrollAlong(Qt::Vertical);
    // Directional lock keeps the stronger axis of the opening move. Example: delta (10, 4) keeps
    // horizontal only. A tie keeps vertical.
    if (m_directionalLock && m_dragHorizontal && m_dragVertical) {
        if (qAbs(delta.x()) > qAbs(delta.y()))
            m_dragVertical = false;
        else
            m_dragHorizontal = false;
    }
    m_dragStartOffset = m_contentOffset;
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Caught while beyond an edge: continue from the pull that shows it there.
    m_dragRaw = QPointF(
        unrubberBand(m_contentOffset.x(), minimum.x(), maximum.x(), width()), unrubberBand(m_contentOffset.y(), minimum.y(), maximum.y(), height()));
    m_lastDragGlobal = pressGlobal;
    // Velocity samples start fresh at the press point and time, not at the point where the drag
    // was recognized.
    m_samples.clear();
    m_samples.append({ pressGlobal, pressTime });
    touchesCancelled();
    QPointer<ScrollView> self(this);
    for (RefreshComponent* component : refreshComponents())
        component->scrollViewPanStateDidChange();
    if (!self)
        return;
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewWillBeginDragging(this);
    if (self)
        emit willBeginDragging();
}

void ScrollView::dragMoved(const QPointF& global, quint64 time)
{
    if (!m_dragging)
        return;
    // The step is measured from the last drag point. Only axes kept for this drag move the raw
    // offset.
    const QPointF step = global - m_lastDragGlobal;
    m_lastDragGlobal = global;
    if (m_dragHorizontal)
        m_dragRaw.rx() -= step.x();
    if (m_dragVertical)
        m_dragRaw.ry() -= step.y();
    m_samples.append({ global, time });
    // Samples older than 100 ms are dropped, but at least two are kept. Example: times 0, 40, 150
    // drop the first, leaving 40 and 150.
    while (m_samples.size() > 2 && m_samples.first().time + kVelocityWindowMs < time)
        m_samples.removeFirst();
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Axes not dragged keep their current offset. Dragged axes pass through the rubber band.
    const QPointF offset(m_dragHorizontal ? rubberBand(m_dragRaw.x(), minimum.x(), maximum.x(), width()) : m_contentOffset.x(),
        m_dragVertical ? rubberBand(m_dragRaw.y(), minimum.y(), maximum.y(), height()) : m_contentOffset.y());
    showIndicators();
    applyContentOffset(offset);
}

void ScrollView::endDrag(const QPointF& global, quint64 time)
{
    if (!m_dragging)
        return;
    QPointer<ScrollView> self(this);
    // Time 0 means a release without a position: no last move and, below, no velocity.
    if (time != 0)
        dragMoved(global, time);
    if (!self)
        return;
    m_dragging = false;
    setTracking(m_tracking, false);
    // The header decides first: starting to refresh widens the inset the content returns to.
    for (RefreshComponent* component : refreshComponents())
        component->scrollViewPanStateDidChange();
    if (!self)
        return;

    QPointF velocity = time != 0 ? releaseVelocity(time) : QPointF();
    if (!m_dragHorizontal)
        velocity.setX(0);
    if (!m_dragVertical)
        velocity.setY(0);
    const QPointF offset = m_contentOffset;
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Velocity is in points per millisecond. Example: rate 0.998 gives tau = -1/ln 0.998, about
    // 499.5 ms. Then v = 2 lands about 999 points further on.
    const double tau = -1.0 / std::log(m_decelerationRate);
    const QPointF natural = offset + velocity * tau;
    const QPointF clampedNatural(clampToEdges(natural.x(), minimum.x(), maximum.x()), clampToEdges(natural.y(), minimum.y(), maximum.y()));
    QPointF proposed = m_pagingEnabled ? pagingTarget(velocity) : clampedNatural;
    // The hook may replace the proposed target. The delegate may then change it again through the
    // pointer.
    proposed = targetContentOffsetForProposedContentOffset(proposed, velocity);
    QPointF target = proposed;
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewWillEndDragging(this, velocity, &target);
    if (!self)
        return;
    // A non-finite target from the delegate falls back to the proposal. Any target is then clamped
    // to the edges.
    if (!std::isfinite(target.x()) || !std::isfinite(target.y()))
        target = proposed;
    target = QPointF(clampToEdges(target.x(), minimum.x(), maximum.x()), clampToEdges(target.y(), minimum.y(), maximum.y()));
    // Left alone, a free fling runs on into the edge and bounces off it.
    const bool freeFling = !m_pagingEnabled && target == clampedNatural;

    // Per axis: an axis already beyond an edge springs back with the release speed. A free fling
    // whose natural stop lies past an edge decelerates toward that stop with the bounce flag set.
    // Anything else decelerates to the target, quicker when paging.
    auto plan = [&](ScrollAxisMotion& motion, double position, double targetValue, double naturalValue, double v, double minEdge, double maxEdge) {
        if (position < minEdge || position > maxEdge)
            motion.spring(position, v);
        else if (freeFling && m_bounces && (naturalValue < minEdge || naturalValue > maxEdge))
            motion.decelerate(position, naturalValue, tau, true);
        else
            motion.decelerate(position, targetValue, m_pagingEnabled ? kPagingTauMs : tau, false);
    };
    plan(m_motionX, offset.x(), target.x(), natural.x(), velocity.x(), minimum.x(), maximum.x());
    plan(m_motionY, offset.y(), target.y(), natural.y(), velocity.y(), minimum.y(), maximum.y());
    // The drag end reports deceleration exactly when either axis has a motion pending.
    const bool willDecelerate = m_motionX.isActive() || m_motionY.isActive();

    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewDidEndDragging(this, willDecelerate);
    if (!self)
        return;
    emit didEndDragging(willDecelerate);
    if (!self)
        return;
    // Nothing to animate: the bars fade and no deceleration is reported.
    if (!willDecelerate) {
        hideIndicatorsLater();
        return;
    }
    if (ScrollViewDelegate* delegate = m_delegate.get())
        delegate->scrollViewWillBeginDecelerating(this);
    // The delegate may have deleted the view, stopped the motion or begun a new drag. The motion
    // starts only if none of that happened.
    if (self && (m_motionX.isActive() || m_motionY.isActive()) && !m_dragging)
        startMotion(MotionKind::Deceleration);
}

QPointF ScrollView::releaseVelocity(quint64 releaseTime) const
{
    // Finger speed over the last stretch of the drag; the content moves the other way.
    QList<Sample> recent;
    // Only samples within 100 ms of the release count. A mouse that rested longer leaves one
    // sample or none, so the velocity is zero.
    for (const Sample& sample : m_samples)
        if (sample.time + kVelocityWindowMs >= releaseTime)
            recent.append(sample);
    if (recent.size() < 2)
        return QPointF();
    const Sample& first = recent.first();
    const Sample& last = recent.last();
    const double dt = double(last.time - first.time);
    if (dt <= 0)
        return QPointF();
    // Example: samples y 0 at 0 ms and 40 at 90 ms give -40/90, about -0.44 points per ms. Each
    // axis is then held within ±10.
    QPointF velocity = -(last.position - first.position) / dt;
    velocity.setX(std::clamp(velocity.x(), -kMaximumVelocity, kMaximumVelocity));
    velocity.setY(std::clamp(velocity.y(), -kMaximumVelocity, kMaximumVelocity));
    return velocity;
}

QPointF ScrollView::pagingTarget(const QPointF& velocity) const
{
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // The page is the view's width or height. Example: width 300, offset 420 (1.4 pages), drag
    // started at 300 (page 1). v 0.5 goes to page 2 (600), v 0 rounds to page 1 (300), v -0.5 goes
    // to page 1.
    auto axis = [](double offset, double startOffset, double page, double v, double minEdge, double maxEdge) {
        // A view of zero size has no pages, so the offset is only clamped.
        if (page <= 0)
            return clampToEdges(offset, minEdge, maxEdge);
        const double current = offset / page;
        const double start = std::round(startOffset / page);
        double index;
        if (v > kPagingFlickVelocity)
            index = std::floor(current) + 1;
        else if (v < -kPagingFlickVelocity)
            index = std::ceil(current) - 1;
        else
            index = std::round(current);
        // One swipe turns one page at most.
        index = std::clamp(index, start - 1, start + 1);
        return clampToEdges(index * page, minEdge, maxEdge);
    };
    return QPointF(axis(m_contentOffset.x(), m_dragStartOffset.x(), width(), velocity.x(), minimum.x(), maximum.x()),
        axis(m_contentOffset.y(), m_dragStartOffset.y(), height(), velocity.y(), minimum.y(), maximum.y()));
}

// Returns the proposal unchanged and ignores the velocity.
QPointF ScrollView::targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QPointF&) { return proposed; }

double ScrollView::rubberBand(double raw, double minEdge, double maxEdge, double dimension) const
{
    maxEdge = std::max(minEdge, maxEdge);
    // Without bouncing, the raw offset is simply held within the edges.
    if (!m_bounces)
        return std::clamp(raw, minEdge, maxEdge);
    // The further beyond the edge, the less the content follows: it approaches the view's size.
    const double d = bandDimension(dimension);
    // Example: d 400, pulled 100 past the edge: 100*0.55/400 = 0.1375, 1 - 1/1.1375 = 0.121, times
    // 400 is about 48 points shown. The shown amount approaches d but never reaches it.
    auto band = [d](double beyond) { return (1.0 - 1.0 / (beyond * kRubberBandStiffness / d + 1.0)) * d; };
    if (raw < minEdge)
        return minEdge - band(minEdge - raw);
    if (raw > maxEdge)
        return maxEdge + band(raw - maxEdge);
    return raw;
}

double ScrollView::unrubberBand(double offset, double minEdge, double maxEdge, double dimension) const
{
    maxEdge = std::max(minEdge, maxEdge);
    const double d = bandDimension(dimension);
    auto unband = [d](double shown) {
        // Inverse of band: 48.4 shown with d 400 maps back to a pull of about 100. The share is
        // capped at 0.99, so an offset a full view or more past the edge maps to a finite pull of
        // 180 times d.
        const double share = std::min(shown / d, 0.99);
        return (1.0 / (1.0 - share) - 1.0) * d / kRubberBandStiffness;
    };
    // Without bouncing, the offset is returned as is, even if it lies beyond an edge.
    if (!m_bounces)
        return offset;
    if (offset < minEdge)
        return minEdge - unband(minEdge - offset);
    if (offset > maxEdge)
        return maxEdge + unband(offset - maxEdge);
    return offset;
}

// Motion -----------------------------------------------------------------------------------------

void ScrollView::startMotion(MotionKind kind)
{
    m_motionKind = kind;
    // A motion with nothing active still sets its kind. finishMotion then reports its end at once.
    if (!m_motionX.isActive() && !m_motionY.isActive()) {
        finishMotion();
        return;
    }
    m_motionStartNs = Clock::nsecsNow();
    // Zero makes the first tick measure from the start time.
    m_lastTickNs = 0;
    if (kind != MotionKind::Silent)
        showIndicators();
    m_motionTimer->start();
}

void ScrollView::stopMotion()
{
    m_motionTimer->stop();
    m_motionX.stop();
    m_motionY.stop();
    m_motionKind = MotionKind::None;
    // A pending completion is dropped without being called.
    m_motionCompletion = nullptr;
}

void ScrollView::motionTick()
{
    const qint64 now = Clock::nsecsNow() - m_motionStartNs;
    // Time since the last tick, capped at 100 ms so a stalled event loop does not make one big
    // jump. Dividing by the scale slows the motion: scale 2 halves its speed.
    const double elapsedMs = std::min(double(now - m_lastTickNs) / 1e6, kLongestTickMs);
    m_lastTickNs = now;
    const double dt = elapsedMs / m_timeScale;
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // Each active axis steps with the current edges. An idle axis keeps its offset.
    const QPointF offset(m_motionX.isActive() ? m_motionX.step(dt, minimum.x(), maximum.x()) : m_contentOffset.x(),
        m_motionY.isActive() ? m_motionY.step(dt, minimum.y(), maximum.y()) : m_contentOffset.y());
    const MotionKind kind = m_motionKind;
    QPointer<ScrollView> self(this);
    if (kind != MotionKind::Silent)
        showIndicators();
    applyContentOffset(offset);
    // Whoever was told of the move may have stopped the motion, started another, or deleted us.
    if (!self || m_motionKind != kind || !m_motionTimer->isActive())
        return;
    if (!m_motionX.isActive() && !m_motionY.isActive())
        finishMotion();
}

void ScrollView::finishMotion()
{
    // The kind and completion are taken and cleared before any callback. A motion started from a
    // callback therefore keeps its own kind and completion.
    const MotionKind kind = m_motionKind;
    m_motionTimer->stop();
    m_motionKind = MotionKind::None;
    std::function<void()> completion = std::move(m_motionCompletion);
    m_motionCompletion = nullptr;
    if (kind != MotionKind::Silent)
        hideIndicatorsLater();
    QPointer<ScrollView> self(this);
    switch (kind) {
    case MotionKind::Deceleration:
        // The delegate hears first; the signal goes out only if the view survived it.
        if (ScrollViewDelegate* delegate = m_delegate.get())
            delegate->scrollViewDidEndDecelerating(this);
        if (self)
            emit didEndDecelerating();
        break;
    case MotionKind::Animation:
        if (ScrollViewDelegate* delegate = m_delegate.get())
            delegate->scrollViewDidEndScrollingAnimation(this);
        if (self)
            emit didEndScrollingAnimation();
        break;
    case MotionKind::Silent:
        // The completion runs after the state is cleared, so it may start another animation.
        if (completion)
            completion();
        break;
    case MotionKind::None:
        break;
    }
}

// Wheel ------------------------------------------------------------------------------------------

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // Ctrl + wheel is a pinch on a desktop, not a scroll.
    if (!m_scrollEnabled || m_dragging || (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // Pixel deltas are used as given when the device reports them. Otherwise angle deltas (120 per
    // notch) become 60 points per notch.
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) * (kWheelPointsPerNotch / 120.0) : QPointF(event->pixelDelta());
    const bool vertical = scrollableAlong(Qt::Vertical);
    const bool horizontal = scrollableAlong(Qt::Horizontal);
    // A plain wheel turns a sideways-only view sideways, as desktop users expect.
    if (!vertical && horizontal && qFuzzyIsNull(delta.x()))
        delta = QPointF(delta.y(), 0);
    if (!horizontal)
        delta.setX(0);
    if (!vertical)
        delta.setY(0);
    const QPointF minimum = minimumContentOffset();
    const QPointF maximum = maximumContentOffset();
    // While a paging motion runs, further wheel events are taken and do nothing.
    if (m_pagingEnabled) {
        if (m_motionKind == MotionKind::Deceleration) {
            event->accept(); // one page per turn of the wheel, not per notch of it
            return;
        }
        auto page = [](double offset, double step, double pageSize, double minEdge, double maxEdge) {
            if (qFuzzyIsNull(step) || pageSize <= 0)
                return offset;
            // Wheel up (positive) goes to the previous page. Example: height 400, offset 410:
            // round(1.025) = 1, scrolling down gives page 2, so 800, then clamped to the edges.
            const double index = std::round(offset / pageSize) + (step > 0 ? -1 : 1);
            return clampToEdges(index * pageSize, minEdge, maxEdge);
        };
        const QPointF target(page(m_contentOffset.x(), delta.x(), width(), minimum.x(), maximum.x()),
            page(m_contentOffset.y(), delta.y(), height(), minimum.y(), maximum.y()));
        // Already at the last page in that direction: an enclosing scroll view may take the wheel.
        if (target == m_contentOffset) {
            event->ignore();
            return;
        }
        stopMotion();
        m_motionX.decelerate(m_contentOffset.x(), target.x(), kPagingTauMs, false);
        m_motionY.decelerate(m_contentOffset.y(), target.y(), kPagingTauMs, false);
        startMotion(MotionKind::Deceleration);
        event->accept();
        return;
    }
    // The wheel moves the offset directly, clamped to the edges, with no rubber band or motion.
    const QPointF target(clampToEdges(m_contentOffset.x() - delta.x(), minimum.x(), maximum.x()),
        clampToEdges(m_contentOffset.y() - delta.y(), minimum.y(), maximum.y()));
    if (target == m_contentOffset) {
        // At the edge: an enclosing scroll view may take the wheel.
        event->ignore();
        return;
    }
    stopMotion();
    // The bars flash, then fade after the usual delay.
    showIndicators();
    applyContentOffset(target);
    hideIndicatorsLater();
    event->accept();
}
