#include "platform/ui/scroll/RefreshHeader.h"

#include "platform/ui/scroll/ScrollView.h"

#include <QPointer>

#include <utility>

RefreshHeader::RefreshHeader(std::function<void()> refreshingCallback, QWidget* parent)
    : RefreshComponent(std::move(refreshingCallback), parent)
{
}

void RefreshHeader::prepare() { resize(width(), int(kDefaultHeight)); }

void RefreshHeader::placeInScrollView()
{
    ScrollView* scroll = scrollView();
    if (!scroll)
        return;
    // Just above the content's top edge, whatever the inset.
    const QPointF offset = scroll->contentOffset();
    setFrame(QRectF(-offset.x(), -height() - offset.y(), scroll->width(), height()));
}

void RefreshHeader::scrollViewContentOffsetDidChange(const QPointF&, const QPointF& newOffset)
{
    ScrollView* scroll = scrollView();
    if (!scroll || state() == State::Refreshing)
        return;
    // The offset at which the header starts to show, and the one at which it is fully out.
    const double restOffset = -scroll->contentInset().top();
    const double pullingOffset = restOffset - height();
    const double y = newOffset.y();
    if (y >= restOffset) {
        if (state() == State::Pulling)
            setState(State::Idle);
        if (pullingPercent() != 0)
            setPullingPercent(0);
        return;
    }
    const double percent = (restOffset - y) / std::max(1, height());
    if (scroll->isDragging()) {
        setPullingPercent(percent);
        if (state() == State::Idle && y < pullingOffset)
            setState(State::Pulling);
        else if (state() == State::Pulling && y >= pullingOffset)
            setState(State::Idle);
    } else if (state() == State::Pulling) {
        beginRefreshing();
    } else if (percent < 1) {
        setPullingPercent(percent);
    }
}

void RefreshHeader::scrollViewPanStateDidChange()
{
    ScrollView* scroll = scrollView();
    if (scroll && scroll->isDragging())
        m_showing = false;
    // Let go while pulled past the threshold.
    if (scroll && !scroll->isDragging() && state() == State::Pulling)
        beginRefreshing();
}

void RefreshHeader::setState(State state)
{
    const State old = this->state();
    RefreshComponent::setState(state);
    if (state == old)
        return;
    ScrollView* scroll = scrollView();
    if (!scroll)
        return;
    if (state == State::Refreshing) {
        setOccupiedInset(QMarginsF(0, height(), 0, 0));
        // Started from rest (not by a release beyond the threshold): bring the header into view.
        const double shown = -scroll->contentInset().top() - height();
        if (!scroll->isDragging() && scroll->contentOffset().y() > shown) {
            m_showing = true;
            scroll->animateContentOffset(QPointF(scroll->contentOffset().x(), shown), scaledSeconds(kShowSeconds), [self = QPointer(this)] {
                if (self)
                    self->m_showing = false;
            });
        }
    } else if (old == State::Refreshing) {
        setOccupiedInset(QMarginsF());
        m_lastUpdatedTime = QDateTime::currentDateTime();
        const double rest = -scroll->contentInset().top();
        // A refresh that ends before the header has come into view (the content not yet moved)
        // takes back the slide still under way, which would otherwise leave the header showing.
        const bool showing = std::exchange(m_showing, false);
        const double y = scroll->contentOffset().y();
        if (!scroll->isDragging() && (y < rest || (showing && y <= rest)))
            scroll->animateContentOffset(QPointF(scroll->contentOffset().x(), rest), scaledSeconds(kHideSeconds));
        setPullingPercent(0);
    }
}
