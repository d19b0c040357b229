/*
 * Draws a narrow column of section titles and turns presses and left-button drags on it into
 * titleTouched signals, one per change of title. placeIn sizes the column to fit its titles and
 * centres it vertically; titleRect spreads the titles over the height, and indexAt reverses that
 * mapping, so what is painted and what is hit agree. m_lastTouched holds the last title reported:
 * it is reset on press and release so that a new press always reports, while a drag reports only
 * when it enters another title.
 */
#include "platform/ui/scroll/SectionIndexView.h"

#include "platform/foundation/SystemFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kPadding = 4;
}

SectionIndexView::SectionIndexView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionIndex"));
    // The column tracks the mouse itself; a drag along it is no scroll.
    setProperty("mireloBlocksScrollDrag", true);
    // Hidden until setTitles gets a non-empty list.
    hide();
}

void SectionIndexView::setTitles(const QStringList& titles)
{
    m_titles = titles;
    setVisible(!titles.isEmpty());
    update();
}

void SectionIndexView::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void SectionIndexView::setIndexBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void SectionIndexView::placeIn(const QRectF& area)
{
    // Worked example: 10 titles in an area 400 high give min(400, 10 * 14 + 8) = 148, and top =
    // area.top() + 126.
    const double height = std::min(area.height(), m_titles.size() * kLineHeight + 2 * kPadding);
    const double top = area.top() + (area.height() - height) / 2;
    setGeometry(QRectF(area.right() - kWidth, top, kWidth, height).toRect());
}

QRectF SectionIndexView::titleRect(int index) const
{
    if (index < 0 || index >= m_titles.size())
        return QRectF();
    // A column shorter than its titles squeezes each line so that all still fit: 10 titles in a
    // height of 100 get (100 - 8) / 10 = 9.2 each.
    const double line = m_titles.isEmpty() ? 0 : std::min(kLineHeight, (height() - 2 * kPadding) / m_titles.size());
    return QRectF(0, kPadding + index * line, width(), line);
}

int SectionIndexView::indexAt(const QPointF& point) const
{
    if (m_titles.isEmpty())
        return -1;
    // Reuses titleRect's line height; it is zero or less when the column is no taller than its two
    // paddings.
    const double line = titleRect(0).height();
    if (line <= 0)
        return -1;
    // Above the first title or below the last counts as that title, as a finger sliding off does.
    const int index = int(std::floor((point.y() - kPadding) / line));
    return std::clamp(index, 0, int(m_titles.size()) - 1);
}

void SectionIndexView::touch(const QPointF& point)
{
    const int index = indexAt(point);
    // Staying within one title sends nothing more, so a drag does not emit on every mouse move.
    if (index < 0 || index == m_lastTouched)
        return;
    m_lastTouched = index;
    emit titleTouched(index);
}

void SectionIndexView::mousePressEvent(QMouseEvent* event)
{
    // Accepted, so the press stays with the column and does not reach the widgets behind it.
    event->accept();
    // Cleared first, so that pressing the title touched last time still emits.
    m_lastTouched = -1;
    touch(event->position());
}

void SectionIndexView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() & Qt::LeftButton)
        touch(event->position());
}

void SectionIndexView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_lastTouched = -1;
}

void SectionIndexView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A fully transparent background skips the fill.
    if (m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    painter.setFont(SystemFont::boldOfSize(11));
    painter.setPen(m_textColor);
    for (int i = 0; i < m_titles.size(); ++i)
        painter.drawText(titleRect(i), Qt::AlignCenter, m_titles.at(i));
}
