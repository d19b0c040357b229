#pragma once

#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/scroll/ScrollAxisMotion.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <QMarginsF>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>

class ClockTimer;
class RefreshComponent;
class RefreshFooter;
class RefreshHeader;
class ScrollIndicator;

// A window onto content larger than itself. The content lives in contentView(), one child widget
// moved by -contentOffset, so scrolling moves a single widget however many subviews there are.
//
// Offsets, sizes and insets are in points, in content coordinates: contentOffset is the content
// point shown at the view's top-left corner. The offset rests between minimumContentOffset()
// (-inset top/left) and maximumContentOffset() (content size + inset bottom/right - view size);
// a drag may pull it beyond (rubber band, when bounces) and it springs back on release.
//
// Dragging with the mouse behaves like a finger: the content follows the mouse one to one, and a
// release with speed flings it on with a deceleration. Wheels scroll too. With paging, the
// content comes to rest on multiples of the view's size.
class ScrollView : public View
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    explicit ScrollView(const QRectF& frame, QWidget* parent = nullptr);
    ~ScrollView() override;

    // Where subviews go. addSubview() puts a view into the content, so that it scrolls; called
    // through a View pointer, View::addSubview() puts it over the scroll view instead, fixed.
    View* contentView() const { return m_contentView; }
    void addSubview(QWidget* subview);

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);

    QPointF contentOffset() const { return m_contentOffset; }
    // Animated moves ease to the offset and end with scrollViewDidEndScrollingAnimation. A move
    // without animation stops any motion.
    void setContentOffset(const QPointF& offset, bool animated = false);
    // Moves to `offset` over `seconds` without telling the delegate that an animation ended, for
    // components that adjust the content on their own (pull to refresh).
    void animateContentOffset(const QPointF& offset, double seconds, std::function<void()> completion = {});
    // Scrolls the least so that `rect` (content coordinates) is in view.
    void scrollRectToVisible(const QRectF& rect, bool animated);

    // Room around the content, as on a phone: a top inset keeps the first rows clear of a bar.
    // Mind Qt's order: QMarginsF(left, top, right, bottom).
    QMarginsF contentInset() const { return m_contentInset; }
    void setContentInset(const QMarginsF& inset);
    // The content inset plus the room a refreshing header or a shown footer takes.
    QMarginsF adjustedContentInset() const;
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // The part of the content on screen.
    QRectF visibleContentRect() const;
    // For a scroll view that lies in another one's content (a list in a table's header, which
    // may reach far below the screen): the part of its bounds the outer one shows, in its own
    // coordinates, kept up to date by whoever placed it there. Tables and collections make views
    // for the rows and items in that part only, and for the others once they are exposed, as the
    // outer view scrolls. Without one (the default) the whole bounds count as shown.
    const std::optional<QRectF>& exposedRect() const { return m_exposedRect; }
    void setExposedRect(const std::optional<QRectF>& rect);
    QPointF convertToContent(const QPointF& viewPoint) const { return viewPoint + m_contentOffset; }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Bounce along an axis even when the content is no larger than the view.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    // A drag that starts mostly along one axis stays on it.
    bool isDirectionalLockEnabled() const { return m_directionalLock; }
    void setDirectionalLockEnabled(bool enabled) { m_directionalLock = enabled; }

    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows);
    void flashScrollIndicators();

    // How much of its speed a fling keeps per millisecond.
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate);
    // Stretches every motion in time: 0.1 makes flings, bounces and animations ten times quicker.
    // For tests; the default applies to scroll views made afterwards (a screen's lists).
    double animationTimeScale() const { return m_timeScale; }
    void setAnimationTimeScale(double scale);
    static double defaultAnimationTimeScale();
    static void setDefaultAnimationTimeScale(double scale);

    // The mouse is down on the content (whether or not it moved yet).
    bool isTracking() const { return m_tracking; }
    // The content follows the mouse.
    bool isDragging() const { return m_dragging; }
    // The content moves on by itself after a drag.
    bool isDecelerating() const { return m_motionKind == MotionKind::Deceleration; }
    // Any move of the offset on its own: a deceleration, an animated scroll, or a bounce back.
    bool isMoving() const { return m_motionKind != MotionKind::None; }

    ScrollViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate.reset(delegate); }

    // Pull to refresh. The scroll view owns its header and footer; setting a new one deletes the
    // old one, and null removes it.
    RefreshHeader* refreshHeader() const;
    void setRefreshHeader(RefreshHeader* header);
    RefreshFooter* refreshFooter() const;
    void setRefreshFooter(RefreshFooter* footer);

    // A view behind the content that fills the scroll view and does not scroll (an empty-list
    // notice, as a rule). The scroll view owns it.
    QWidget* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget* view);

    // Rows or items shown, for the footer that hides while the list is empty; -1 when the scroll
    // view has no notion of rows.
    virtual int numberOfItemsForRefresh() const { return -1; }

Q_SIGNALS:
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();
    // The content size changed (setContentSize; tables and collections after their data).
    void contentSizeChanged(const QSizeF& contentSize);

protected:
    // Called whenever the visible part of the content may have changed: the offset, the size of
    // the view, the content size or the insets. Tables and collections lay out their cells here.
    virtual void updateVisibleContent() {}
    // The part of the content that gets views: the visible part within the exposed rectangle.
    // Empty when nothing of the view is exposed.
    QRectF laidOutContentRect() const;
    // Where a drag that was let go comes to rest, before the delegate is asked; collections ask
    // their layout. `velocity` in points per millisecond.
    virtual QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposed, const QPointF& velocity);
    // The press became a drag: rows drop their highlight.
    virtual void touchesCancelled() {}
    // Whether a press on `pressed` (this view or one inside it) may turn into a drag. Controls
    // that track the mouse themselves (sliders, index columns) mark themselves with the
    // dynamic property "mireloBlocksScrollDrag".
    virtual bool shouldBeginDragFrom(QWidget* pressed) const;
    // The current press caught the content moving: it is no tap on a row.
    bool touchStoppedMotion() const { return m_touchStoppedMotion; }
    // Tables and collections call this after reloading, so that the footer can hide while empty.
    void notifyDataReloaded();
    // Subclasses that add widgets of their own above the content (index columns) call this
    // afterwards, so that the scroll indicators stay on top.
    void keepIndicatorsOnTop();

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ScrollDragTracker;
    friend class RefreshComponent;

    enum class MotionKind { None, Deceleration, Animation, Silent };

    void setUp();
    void applyContentOffset(const QPointF& offset);
    void layoutContentView();
    void layoutIndicators();
    void placeRefreshComponents();
    QList<RefreshComponent*> refreshComponents() const;
    void installComponent(RefreshComponent* component);
    void setRefreshInset(RefreshComponent* component, const QMarginsF& inset);
    // A header or footer is being deleted: it is no longer told anything and holds no room.
    void forgetRefreshComponent(RefreshComponent* component);

    // Driven by ScrollDragTracker.
    bool acceptsDragFrom(QWidget* pressed) const;
    bool canScrollAlong(Qt::Orientation orientation) const;
    void touchBegan();
    void touchEnded();
    void beginDrag(const QPointF& pressGlobal, quint64 pressTime, const QPointF& delta);
    void dragMoved(const QPointF& global, quint64 time);
    void endDrag(const QPointF& global, quint64 time);
    QPointF releaseVelocity(quint64 releaseTime) const;
    QPointF pagingTarget(const QPointF& velocity) const;
    double rubberBand(double raw, double minEdge, double maxEdge, double dimension) const;
    double unrubberBand(double offset, double minEdge, double maxEdge, double dimension) const;
    bool scrollableAlong(Qt::Orientation orientation) const;

    void startMotion(MotionKind kind);
    void stopMotion();
    void motionTick();
    void finishMotion();
    void showIndicators();
    void hideIndicatorsLater();

    View* m_contentView = nullptr;
    QPointer<QWidget> m_backgroundView;
    ScrollIndicator* m_verticalIndicator = nullptr;
    ScrollIndicator* m_horizontalIndicator = nullptr;
    // Kept as the base class: they are compared while being deleted, when they are no longer
    // headers or footers.
    QPointer<RefreshComponent> m_refreshHeader;
    QPointer<RefreshComponent> m_refreshFooter;
    QMarginsF m_headerInset;
    QMarginsF m_footerInset;
    DelegatePointer<ScrollViewDelegate> m_delegate;

    QSizeF m_contentSize;
    QPointF m_contentOffset;
    QMarginsF m_contentInset;
    std::optional<QRectF> m_exposedRect;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_directionalLock = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    double m_decelerationRate = decelerationRateNormal;
    double m_timeScale = 1.0;

    // The gesture.
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_touchStoppedMotion = false;
    bool m_dragHorizontal = true;
    bool m_dragVertical = true;
    QPointF m_dragStartOffset;
    // The offset the mouse asks for before the rubber band: drags add to it move by move, so a
    // delegate that moves the content during the drag (wrap-around) is followed.
    QPointF m_dragRaw;
    QPointF m_lastDragGlobal;
    struct Sample
    {
        QPointF position;
        quint64 time;
    };
    QList<Sample> m_samples;

    // The motion after the gesture or of an animation.
    MotionKind m_motionKind = MotionKind::None;
    ScrollAxisMotion m_motionX;
    ScrollAxisMotion m_motionY;
    ClockTimer* m_motionTimer = nullptr;
    qint64 m_motionStartNs = 0;
    qint64 m_lastTickNs = 0;
    std::function<void()> m_motionCompletion;
    bool m_inLayout = false;
};
