#pragma once

#include "platform/ui/scroll/RefreshComponent.h"

#include <QDateTime>

// The pull-down header base. It sits just above the content and watches the drag: pulled
// further than its height it is Pulling; let go while Pulling it is Refreshing, the scroll view
// keeps it in view (its height is added to the top inset) and the refreshing callback runs.
// endRefreshing() returns it to Idle and the content slides back up.
//
// The base draws nothing; StockRefreshHeader is a ready-made look, and the application's own
// headers derive from this class (see RefreshComponent for how to override setState()).
class RefreshHeader : public RefreshComponent
{
    Q_OBJECT
public:
    explicit RefreshHeader(std::function<void()> refreshingCallback = {}, QWidget* parent = nullptr);

    void setState(State state) override;

    // When the last refresh ended; invalid before the first one.
    QDateTime lastUpdatedTime() const { return m_lastUpdatedTime; }

    static constexpr double kDefaultHeight = 54;
    // How long the header takes to come into view and to go away again.
    static constexpr double kShowSeconds = 0.25;
    static constexpr double kHideSeconds = 0.4;

protected:
    void prepare() override;
    void placeInScrollView() override;
    void scrollViewContentOffsetDidChange(const QPointF& oldOffset, const QPointF& newOffset) override;
    void scrollViewPanStateDidChange() override;

private:
    QDateTime m_lastUpdatedTime;
    // Its own slide into view, started from rest, is under way (until it ends or a finger takes
    // the list).
    bool m_showing = false;
};
