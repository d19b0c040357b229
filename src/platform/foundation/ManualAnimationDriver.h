#pragma once

#include <QAnimationDriver>

// Drives Qt's animations (QPropertyAnimation, QVariantAnimation and every other
// QAbstractAnimation) on the Clock's manual time: installed while the clock is manual, it reports
// the clock's time as the animation time and steps animations only when the clock advances.
class ManualAnimationDriver : public QAnimationDriver
{
public:
    using QAnimationDriver::QAnimationDriver;

    qint64 elapsed() const override;
    // Moves running animations to the clock's current time.
    void step();

protected:
    void start() override;

private:
    qint64 m_startedAt = 0;
};
