#pragma once

#include <QWidget>

class ClockTimer;

// The small grey wheel of twelve spokes that turns while a list loads. Hidden while stopped.
class RefreshSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit RefreshSpinner(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    static constexpr int kSize = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClockTimer* m_timer = nullptr;
    int m_step = 0;
};
