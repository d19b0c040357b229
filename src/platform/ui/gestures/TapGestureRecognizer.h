#pragma once

#include "platform/ui/gestures/GestureRecognizer.h"

class ClockTimer;

// One or more taps in the same place: each press and release stays within a few points of the
// first press, and each tap follows the last one quickly. Recognised at the last release.
class TapGestureRecognizer : public GestureRecognizer
{
    Q_OBJECT
public:
    explicit TapGestureRecognizer(std::function<void(TapGestureRecognizer*)> action = {}, QObject* parent = nullptr);

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps);

    // How far a touch may move and still tap, and how soon the next tap must start.
    static constexpr qreal kAllowableMovement = 10;
    static constexpr int kMultiTapIntervalMs = 350;

protected:
    void touchBegan(const QPointF& position, qint64 time) override;
    void touchMoved(const QPointF& position, qint64 time) override;
    void touchEnded(const QPointF& position, qint64 time) override;
    void resetGesture() override;
    bool yieldsToControls() const override { return true; }
    bool isTracking() const override { return m_pressed || m_taps > 0; }

private:
    ClockTimer* m_interval = nullptr;
    QPointF m_firstPress;
    int m_tapsRequired = 1;
    int m_taps = 0;
    bool m_pressed = false;
};
