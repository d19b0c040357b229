#pragma once

#include <QWidget>

class QVariantAnimation;

// The thin rounded bar at the right (or bottom) edge of a scroll view that shows which part of
// the content is on screen. It appears while the content moves and fades out shortly after.
class ScrollIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollIndicator(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    double opacity() const { return m_opacity; }

    // Shows the bar at once and restarts the wait before it fades.
    void flash();
    // Fades the bar out after `delayMs`.
    void fadeOut(int delayMs, double timeScale);

    static constexpr double kThickness = 2.5;
    static constexpr double kEdgeInset = 3;
    static constexpr double kMinimumLength = 36;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setOpacity(double opacity);

    Qt::Orientation m_orientation;
    double m_opacity = 0;
    QVariantAnimation* m_fade = nullptr;
};
