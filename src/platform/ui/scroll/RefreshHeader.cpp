#include "platform/ui/scroll/RefreshHeader.h"

#include "platform/ui/scroll/ScrollView.h"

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
        if (!scroll->isDragging() && scroll->contentOffset().y() > shown)
            scroll->animateContentOffset(QPointF(scroll->contentOffset().x(), shown), scaledSeconds(kShowSeconds));
    } else if (old == State::Refreshing) {
        setOccupiedInset(QMarginsF());
        m_lastUpdatedTime = QDateTime::currentDateTime();
        const double rest = -scroll->contentInset().top();
        if (!scroll->isDragging() && scroll->contentOffset().y() < rest)
            scroll->animateContentOffset(QPointF(scroll->contentOffset().x(), rest), scaledSeconds(kHideSeconds));
        setPullingPercent(0);
    }
}
