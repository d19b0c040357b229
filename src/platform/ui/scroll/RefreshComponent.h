#pragma once

#include "platform/ui/View.h"

#include <QMarginsF>
#include <QPointer>

#include <functional>

class ScrollView;

// What pull-down headers and pull-up footers share: a view that rides along a scroll view's
// content, watches its offset, size and drags, moves through refresh states and runs the owner's
// refreshing callback.
//
// Subclasses build their look in prepare() (run once, when the component joins its scroll view;
// set the height there), lay it out in placeSubviews() (after every size change) and react to
// states by overriding setState(). An override calls the base first and can tell a real change
// from a repeat by reading state() before it:
//
//     void MyHeader::setState(State state)
//     {
//         const State old = this->state();
//         RefreshHeader::setState(state);
//         if (state == old)
//             return;   // the same state again changes nothing
//         ...
//     }
class RefreshComponent : public View
{
    Q_OBJECT
public:
    enum class State {
        Idle,        // at rest
        Pulling,     // pulled far enough: let go now and it refreshes
        Refreshing,  // the callback ran; waiting for endRefreshing()
        WillRefresh, // asked to refresh before it could show
        NoMoreData,  // footers: the list is complete
    };
    Q_ENUM(State)

    explicit RefreshComponent(std::function<void()> refreshingCallback = {}, QWidget* parent = nullptr);
    ~RefreshComponent() override;

    void setRefreshingCallback(std::function<void()> callback) { m_refreshingCallback = std::move(callback); }

    State state() const { return m_state; }
    // The base stores the state and reports it; it does nothing when the state is unchanged.
    virtual void setState(State state);
    bool isRefreshing() const { return m_state == State::Refreshing || m_state == State::WillRefresh; }

    // Enters the refreshing state and runs the callback once, right after the current event.
    virtual void beginRefreshing();
    virtual void endRefreshing();

    // How far the content is pulled, as a share of the component's height (0 at rest, 1 at the
    // threshold).
    double pullingPercent() const { return m_pullingPercent; }
    virtual void setPullingPercent(double percent);

    ScrollView* scrollView() const;

Q_SIGNALS:
    void stateChanged(RefreshComponent::State state);

protected:
    // Builds the subviews and sets the height; runs once, when the component joins a scroll view.
    virtual void prepare();
    // Lays out the subviews for the current size.
    virtual void placeSubviews();
    // What the scroll view reports. The base does nothing; headers and footers watch here.
    virtual void scrollViewContentOffsetDidChange(const QPointF& oldOffset, const QPointF& newOffset);
    virtual void scrollViewContentSizeDidChange();
    virtual void scrollViewPanStateDidChange();
    // The list behind the scroll view was reloaded.
    virtual void scrollViewDidReloadData();
    // Puts the component where it belongs over the content (scroll view coordinates).
    virtual void placeInScrollView() = 0;

    // The room the component takes around the content (the header's height while it
    // refreshes, the footer's while it shows). The scroll view adds it to its content inset.
    void setOccupiedInset(const QMarginsF& inset);
    // Animation times follow the scroll view's time scale (tests make them short).
    double scaledSeconds(double seconds) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScrollView;
    void attach(ScrollView* scrollView);
    void executeRefreshingCallback();

    QPointer<ScrollView> m_scrollView;
    std::function<void()> m_refreshingCallback;
    State m_state = State::Idle;
    double m_pullingPercent = 0;
    bool m_prepared = false;
    bool m_callbackPending = false;
};
