#pragma once

#include "platform/ui/scroll/RefreshComponent.h"

#include <QHash>

class QLabel;
class RefreshSpinner;

// The pull-up footer, right after the content. It starts refreshing by itself when the end of the
// list comes into view while the list scrolls towards it (once per arrival at the end), or when a
// list shorter than the screen is pulled up and let go, or when it is tapped. It shows its state in
// words with a spinner while loading.
//
// endRefreshing() makes it ready again (also out of the no-more-data state);
// endRefreshingWithNoMoreData() says the list is complete: it shows so and starts no more.
// While the list has no rows it hides itself (automaticallyHidden), and shows again once rows
// arrive. While shown it adds its height to the content's bottom inset, so it can be scrolled to.
class RefreshFooter : public RefreshComponent
{
    Q_OBJECT
public:
    explicit RefreshFooter(std::function<void()> refreshingCallback = {}, QWidget* parent = nullptr);

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    bool automaticallyRefresh() const { return m_automaticallyRefresh; }
    void setAutomaticallyRefresh(bool automatic) { m_automaticallyRefresh = automatic; }
    // How much of the footer must be in view before it starts (1: all of it).
    double triggerAutomaticallyRefreshPercent() const { return m_triggerPercent; }
    void setTriggerAutomaticallyRefreshPercent(double percent) { m_triggerPercent = percent; }
    bool automaticallyHidden() const { return m_automaticallyHidden; }
    void setAutomaticallyHidden(bool hidden);

    QLabel* stateLabel() const { return m_stateLabel; }
    void setTitle(const QString& title, State state);

    void setState(State state) override;
    void setVisible(bool visible) override;

    static constexpr double kDefaultHeight = 44;

protected:
    void prepare() override;
    void placeSubviews() override;
    void placeInScrollView() override;
    void scrollViewContentOffsetDidChange(const QPointF& oldOffset, const QPointF& newOffset) override;
    void scrollViewContentSizeDidChange() override;
    void scrollViewPanStateDidChange() override;
    void scrollViewDidReloadData() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool canStart() const;
    bool listIsShort() const;
    double endOfContent() const;
    void updateOccupiedInset();
    void updateHiddenForRows();
    void updateLook();
    void rearmIfEndLeftView();

    QLabel* m_stateLabel = nullptr;
    RefreshSpinner* m_spinner = nullptr;
    QHash<State, QString> m_titles;
    bool m_automaticallyRefresh = true;
    bool m_automaticallyHidden = true;
    double m_triggerPercent = 1.0;
    // Cleared when the footer starts by itself; set again once the end leaves the view or a new
    // drag begins, so that one arrival at the end loads one page.
    bool m_armed = true;
};
