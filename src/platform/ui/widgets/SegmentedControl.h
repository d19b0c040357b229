#pragma once

#include "platform/ui/View.h"

#include <QStringList>

// A row of equal segments with titles, one of them selected, outlined and filled in the tint
// colour. A tap on another segment selects it and reports valueChanged; setting the selection
// in code does not report.
class SegmentedControl : public View
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& titles = {}, QWidget* parent = nullptr);

    int numberOfSegments() const { return int(m_titles.size()); }
    QString titleForSegment(int index) const;
    void setTitle(const QString& title, int index);
    void insertSegment(const QString& title, int index);
    void removeAllSegments();

    // -1 when none is selected.
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);

    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);

    // The rectangle of segment `index`, in bounds coordinates.
    QRectF segmentRect(int index) const;

    void onValueChanged(std::function<void(SegmentedControl*)> action);

    static constexpr qreal kDefaultHeight = 29;

Q_SIGNALS:
    void valueChanged(int index);

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int segmentAt(const QPointF& position) const;

    QStringList m_titles;
    QList<std::function<void(SegmentedControl*)>> m_actions;
    QColor m_tint = SystemColors::kTint;
    int m_selected = -1;
    int m_pressed = -1;
};
