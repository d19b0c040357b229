#pragma once

#include "platform/ui/scroll/RefreshHeader.h"

#include <QHash>

class QLabel;
class RefreshSpinner;

// A ready-made pull-down header: an arrow that turns over once the pull is far enough, a spinner
// while refreshing, the state in words and the time of the last refresh below it.
class StockRefreshHeader : public RefreshHeader
{
    Q_OBJECT
public:
    explicit StockRefreshHeader(std::function<void()> refreshingCallback = {}, QWidget* parent = nullptr);

    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* lastUpdatedTimeLabel() const { return m_timeLabel; }
    void setTitle(const QString& title, State state);
    void setLastUpdatedTimeHidden(bool hidden);

    void setState(State state) override;

protected:
    void prepare() override;
    void placeSubviews() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTexts();

    QLabel* m_stateLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    RefreshSpinner* m_spinner = nullptr;
    QHash<State, QString> m_titles;
    bool m_timeHidden = false;
};
