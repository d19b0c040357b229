#include "platform/ui/scroll/RefreshComponent.h"

#include "platform/ui/scroll/ScrollView.h"

#include <QTimer>

RefreshComponent::RefreshComponent(std::function<void()> refreshingCallback, QWidget* parent)
    : View(parent)
    , m_refreshingCallback(std::move(refreshingCallback))
{
}

RefreshComponent::~RefreshComponent()
{
    // Give back the room it held, unless the scroll view itself is going.
    if (m_scrollView)
        m_scrollView->forgetRefreshComponent(this);
}

ScrollView* RefreshComponent::scrollView() const { return m_scrollView; }

void RefreshComponent::attach(ScrollView* scrollView)
{
    m_scrollView = scrollView;
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
    // A list may be pulled even while it is shorter than the screen.
    scrollView->setAlwaysBounceVertical(true);
    placeInScrollView();
    placeSubviews();
    if (m_state == State::WillRefresh) {
        m_state = State::Idle;
        beginRefreshing();
    }
}

void RefreshComponent::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void RefreshComponent::beginRefreshing()
{
    if (!m_scrollView) {
        // Not on a list yet: it refreshes as soon as it joins one.
        setState(State::WillRefresh);
        return;
    }
    if (m_state == State::Refreshing)
        return;
    setState(State::Refreshing);
    executeRefreshingCallback();
}

void RefreshComponent::endRefreshing() { setState(State::Idle); }

void RefreshComponent::setPullingPercent(double percent) { m_pullingPercent = percent; }

void RefreshComponent::prepare() {}

void RefreshComponent::placeSubviews() {}

void RefreshComponent::scrollViewContentOffsetDidChange(const QPointF&, const QPointF&) {}

void RefreshComponent::scrollViewContentSizeDidChange() {}

void RefreshComponent::scrollViewPanStateDidChange() {}

void RefreshComponent::scrollViewDidReloadData() {}

void RefreshComponent::setOccupiedInset(const QMarginsF& inset)
{
    if (m_scrollView)
        m_scrollView->setRefreshInset(this, inset);
}

double RefreshComponent::scaledSeconds(double seconds) const { return seconds * (m_scrollView ? m_scrollView->animationTimeScale() : 1.0); }

void RefreshComponent::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    placeSubviews();
}

void RefreshComponent::executeRefreshingCallback()
{
    // After the current event, so that the owner's callback (which may end the refresh at once,
    // reload the list or even close the screen) never runs inside our own state change.
    if (m_callbackPending)
        return;
    m_callbackPending = true;
    QTimer::singleShot(0, this, [this] {
        m_callbackPending = false;
        if (m_state != State::Refreshing || !m_refreshingCallback)
            return;
        const std::function<void()> callback = m_refreshingCallback;
        callback();
    });
}
