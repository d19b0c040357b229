/*
 * Lays out and paints a label's text, plain or attributed, inside its bounds. Setters only mark
 * the cached layout stale through invalidate. ensureLayout rebuilds that cache when the flag is
 * down or the bounds' size has changed, and drawContent and the truncation queries all read from
 * it. sizeThatFits lays the text out in a separate QTextLayout of its own, so measuring never
 * disturbs what is drawn. prepare gives both paths the same text, font, wrap option and format
 * runs.
 */
#include "platform/ui/widgets/Label.h"

#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
constexpr qreal kDefaultFontSize = 17;
// Stands in for an unbounded width when sizeThatFits is given a width of 0 or less.
constexpr qreal kUnlimited = 1e6;

// Only the three truncation modes elide. WordWrap, CharWrap and Clip map to ElideNone, so their
// text never gets an ellipsis.
Qt::TextElideMode elideMode(Label::LineBreakMode mode)
{
    switch (mode) {
    case Label::LineBreakMode::TruncateHead:
        return Qt::ElideLeft;
    case Label::LineBreakMode::TruncateMiddle:
        return Qt::ElideMiddle;
    case Label::LineBreakMode::TruncateTail:
        return Qt::ElideRight;
    default:
        return Qt::ElideNone;
    }
}

// The extra space between lines comes from the attributed paragraph style. Plain text and negative
// spacing both give 0.
qreal lineSpacingOf(const std::optional<AttributedString>& attributed)
{
    return attributed ? qMax<qreal>(attributed->paragraphStyle().lineSpacing, 0) : 0;
}
} // namespace

Label::Label(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
    // Labels let touches through to what is beneath them, as on the phone.
    setUserInteractionEnabled(false);
    setFont(SystemFont::ofSize(kDefaultFontSize));
}

Label::Label(const QRectF& frame, QWidget* parent)
    : Label(parent)
{
    setFrame(frame);
}

QString Label::text() const { return m_attributed ? m_attributed->text() : m_text; }

void Label::setText(const QString& text)
{
    // Returns early only for unchanged plain text; when attributed text is present, even the same
    // string drops its runs.
    if (!m_attributed && text == m_text)
        return;
    m_attributed.reset();
    m_text = text;
    invalidate();
}

AttributedString Label::attributedText() const { return m_attributed ? *m_attributed : AttributedString(m_text); }

void Label::setAttributedText(const AttributedString& text)
{
    m_attributed = text;
    // m_text is kept in step, so a later setText comparison sees the attributed string's
    // characters.
    m_text = text.text();
    invalidate();
}

void Label::setFontSize(qreal points, bool bold) { setFont(bold ? SystemFont::boldOfSize(points) : SystemFont::ofSize(points)); }

void Label::setTextColor(const QColor& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because the block is always centred vertically in drawContent, and
    // textOption adds AlignTop itself.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    invalidate();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means as many lines as needed.
    m_numberOfLines = qMax(0, lines);
    invalidate();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    invalidate();
}

void Label::changeEvent(QEvent* event)
{
    View::changeEvent(event);
    // Layout and measuring use font(), so a new widget font must trigger a relayout.
    if (event->type() == QEvent::FontChange)
        invalidate();
}

void Label::invalidate()
{
    // Nothing is laid out here; the next ensureLayout, from a paint or a query, rebuilds the
    // layout.
    m_layoutValid = false;
    update();
}

bool Label::wraps() const
{
    // A single line with a truncation mode stays on one line and is cut short.
    return m_numberOfLines != 1 || m_lineBreakMode == LineBreakMode::WordWrap || m_lineBreakMode == LineBreakMode::CharWrap;
}

QTextOption Label::textOption(bool wrap) const
{
    // AlignTop keeps lines at the top of the layout; vertical centring is done later by offsetting
    // the drawing origin.
    QTextOption option(m_alignment | Qt::AlignTop);
    if (!wrap)
        option.setWrapMode(QTextOption::NoWrap);
    else if (m_lineBreakMode == LineBreakMode::CharWrap)
        option.setWrapMode(QTextOption::WrapAnywhere);
    else
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void Label::prepare(QTextLayout& layout) const
{
    layout.setText(TextMetrics::withLineSeparators(text()));
    layout.setFont(font());
    layout.setTextOption(textOption(wraps()));
    // Formats are cleared for plain text, because the same layout object is reused for every text.
    layout.setFormats(m_attributed ? m_attributed->formatRanges() : QList<QTextLayout::FormatRange>());
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    if (text().isEmpty())
        return QSizeF(0, 0);
    QTextLayout layout;
    prepare(layout);
    const qreal width = size.width() > 0 ? size.width() : kUnlimited;
    const qreal spacing = lineSpacingOf(m_attributed);
    qreal height = 0;
    qreal widest = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (m_numberOfLines > 0 && lines == m_numberOfLines)
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        height += (lines > 0 ? spacing : 0) + line.height();
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    // The width is capped at the width allowed, and both sizes are rounded up to whole points.
    return QSizeF(std::ceil(qMin(widest, width)), std::ceil(height));
}

void Label::ensureLayout()
{
    // The cache is keyed on the bounds' size only, so moving the label does not relayout it.
    const QSizeF box = bounds().size();
    if (m_layoutValid && box == m_layoutBox)
        return;
    m_layoutValid = true;
    m_layoutBox = box;
    // The cached results are reset before any early return, so empty text reports no lines and no
    // truncation.
    m_visibleLines = 0;
    m_blockHeight = 0;
    m_elided.clear();
    m_truncated = false;
    prepare(m_layout);
    if (text().isEmpty())
        return;

    const qreal spacing = lineSpacingOf(m_attributed);
    const bool wrap = wraps();
    bool cutShort = false;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLeadingIncluded(true);
        // A negative bounds width is treated as 0.
        line.setLineWidth(qMax<qreal>(box.width(), 0));
        const qreal top = m_visibleLines > 0 ? m_blockHeight + spacing : 0;
        const bool overLines = m_numberOfLines > 0 && m_visibleLines == m_numberOfLines;
        // The first line is always kept, even when it is taller than the bounds. Later lines may
        // overhang the height by half a point before they are left out.
        const bool overHeight = m_visibleLines > 0 && top + line.height() > box.height() + 0.5;
        if (overLines || overHeight) {
            cutShort = true;
            break;
        }
        line.setPosition(QPointF(0, top));
        m_blockHeight = top + line.height();
        ++m_visibleLines;
    }
    m_layout.endLayout();
    if (m_visibleLines == 0)
        return;

    const QTextLine last = m_layout.lineAt(m_visibleLines - 1);
    // Only a line that does not wrap can be too wide, since wrapped lines are broken to the width.
    const bool tooWide = !wrap && last.naturalTextWidth() > box.width();
    m_truncated = cutShort || tooWide;
    const Qt::TextElideMode mode = elideMode(m_lineBreakMode);
    // Plain text gets its ellipsis; attributed text is cut at the edge.
    if ((cutShort || tooWide) && mode != Qt::ElideNone && !m_attributed) {
        // The ellipsis is worked out over all text from the start of the last shown line. Newlines
        // become spaces so that text reads as a single line.
        QString rest = text().mid(last.textStart());
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        rest.replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QFontMetricsF metrics(font());
        // Lines cut off below end the last line shown with the ellipsis, whatever the mode.
        m_elided = metrics.elidedText(rest, cutShort ? Qt::ElideRight : mode, box.width());
        // If that rest still fits the width, as when the lines left out came only from line
        // breaks, an ellipsis is appended and elided again so the cut still shows.
        if (cutShort && m_elided == rest)
            m_elided = metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, box.width());
        const qreal width = metrics.horizontalAdvance(m_elided);
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (box.width() - width) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = box.width() - width;
        // The baseline is relative to the block's top left; drawContent adds the centred origin.
        m_elidedOrigin = QPointF(x, last.y() + last.ascent());
    }
}

int Label::visibleLineCount()
{
    // These queries are non-const because they may lay the text out again first.
    ensureLayout();
    return m_visibleLines;
}

QString Label::truncatedLastLine()
{
    ensureLayout();
    return m_elided;
}

bool Label::isTruncatingText()
{
    ensureLayout();
    return m_truncated;
}

void Label::drawContent(QPainter& painter)
{
    ensureLayout();
    if (m_visibleLines == 0)
        return;
    const QRectF box = bounds();
    // Centres the block vertically. With bounds 50 high and a block 40 high, the first line starts
    // 5 down; a single line taller than the bounds starts above the top.
    const QPointF origin(box.x(), box.y() + (box.height() - m_blockHeight) / 2);
    painter.setPen(m_textColor);
    painter.setFont(font());
    // An elided last line is drawn from m_elided instead of from the layout's own line.
    const int fullLines = m_elided.isEmpty() ? m_visibleLines : m_visibleLines - 1;
    // Only a line that does not wrap can run past the sides, so painting is clipped to the bounds
    // only in that case.
    const bool clip = !wraps();
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < fullLines; ++i)
        m_layout.lineAt(i).draw(&painter, origin);
    if (!m_elided.isEmpty())
        painter.drawText(origin + m_elidedOrigin, m_elided);
    if (clip)
        painter.restore();
}

qreal Label::lineHeight(qreal points, bool bold)
{
    return QFontMetricsF(bold ? SystemFont::boldOfSize(points) : SystemFont::ofSize(points)).height();
}

qreal Label::laidOutLineHeight(qreal points)
{
    // A box of TextMetrics::kMeasuringBoxExtent each way does not constrain the line, so the
    // height is that of one laid-out line.
    const QSizeF unbounded(TextMetrics::kMeasuringBoxExtent, TextMetrics::kMeasuringBoxExtent);
    return TextMetrics::sizeInBox(QStringLiteral("国"), points, unbounded).height();
}

Label* makeLabel(QWidget* parent, const QRectF& frame, const LabelStyle& style)
{
    auto* label = new Label(frame, parent);
    // The characters of the style's name are copied into the object name as Latin-1.
    if (style.name)
        label->setObjectName(QLatin1String(style.name));
    label->setFontSize(style.fontSize, style.bold);
    label->setTextColor(style.color);
    label->setTextAlignment(style.alignment);
    if (!style.text.isEmpty())
        label->setText(style.text);
    return label;
}
