#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

// A rectangle on screen with a frame in points in its superview's coordinates.
// The base of every view of the application; widgets of their own kind derive from it.
class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    explicit View(const QRectF& frame, QWidget* parent = nullptr);

    QRectF frame() const;
    void setFrame(const QRectF& frame);
    QRectF bounds() const;

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    void addSubview(QWidget* subview);
    // Takes the view off the screen for good: it is deleted once control returns to the run loop.
    void removeFromSuperview();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor = Qt::transparent;
};
