#pragma once

#include "platform/ui/SystemColors.h"

#include <QStringList>
#include <QWidget>

// The column of short section titles along a table's right edge. Touching a title, or dragging
// along the column, reports it; the table then scrolls to that title's section.
class SectionIndexView : public QWidget
{
    Q_OBJECT
public:
    explicit SectionIndexView(QWidget* parent = nullptr);

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor indexBackgroundColor() const { return m_backgroundColor; }
    void setIndexBackgroundColor(const QColor& color);

    // Places the column at the right edge of `area` (its parent's coordinates).
    void placeIn(const QRectF& area);
    // The title under a point of the column, or -1.
    int indexAt(const QPointF& point) const;
    // Where a title is drawn, in the column's coordinates.
    QRectF titleRect(int index) const;

    static constexpr double kWidth = 15;
    static constexpr double kLineHeight = 14;

Q_SIGNALS:
    void titleTouched(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void touch(const QPointF& point);

    QStringList m_titles;
    QColor m_textColor = SystemColors::kTint;
    QColor m_backgroundColor = Qt::transparent;
    int m_lastTouched = -1;
};
