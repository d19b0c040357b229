/*
 * Stores text with attribute runs and turns them into QTextLayout input for drawing and measuring.
 * addRun() clips each run to the text, and attributesAt() merges the runs covering one position.
 * formatRanges() and textOption() configure a layout built on baseFont(), and boundingHeight()
 * lays the text out in a box through TextMetrics to take its height.
 */
#include "platform/foundation/AttributedString.h"

#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"

#include <QTextCharFormat>

AttributedString::AttributedString(const QString& text)
    : m_text(text)
{
}

void AttributedString::addRun(Run run)
{
    const qsizetype size = m_text.size();
    // Example: for 5 characters, start 3 length 10 is stored as start 3 length 2, and start -2
    // length 4 as start 0 length 2.
    const qsizetype start = qBound<qsizetype>(0, qsizetype(run.start), size);
    // 64-bit arithmetic so that a huge length cannot overflow past the end.
    const qsizetype end = qBound<qsizetype>(start, qsizetype(run.start) + qsizetype(qMax(run.length, 0)), size);
    // A length of zero or less, or a start at or past the end, clips to nothing.
    if (end <= start)
        return;
    run.start = int(start);
    run.length = int(end - start);
    m_runs.append(run);
}

AttributedString::Run AttributedString::attributesAt(int position) const
{
    // Every attribute starts unset. Each covering run replaces only the fields it sets, so the
    // last covering run wins field by field, and an explicit false for bold counts as set.
    Run merged;
    merged.start = position;
    merged.length = 1;
    for (const Run& run : m_runs) {
        if (position < run.start || position >= run.start + run.length)
            continue;
        if (run.color)
            merged.color = run.color;
        if (run.fontSize)
            merged.fontSize = run.fontSize;
        if (run.bold)
            merged.bold = run.bold;
        if (run.link)
            merged.link = run.link;
    }
    return merged;
}

QList<QTextLayout::FormatRange> AttributedString::formatRanges() const
{
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(m_runs.size());
    for (const Run& run : m_runs) {
        QTextLayout::FormatRange range;
        range.start = run.start;
        range.length = run.length;
        if (run.color)
            range.format.setForeground(*run.color);
        if (run.fontSize)
            range.format.setFontPointSize(SystemFont::qtPointSize(*run.fontSize));
        // An explicit false writes normal weight instead of leaving the weight unset.
        if (run.bold)
            range.format.setFontWeight(*run.bold ? QFont::Bold : QFont::Normal);
        if (run.link) {
            range.format.setAnchor(true);
            range.format.setAnchorHref(run.link->toString());
        }
        ranges.append(range);
    }
    return ranges;
}

QTextOption AttributedString::textOption() const
{
    QTextOption option;
    // Without character wrapping, lines break at words and fall back to any place only for a word
    // too long for the line.
    option.setWrapMode(m_paragraphStyle.wrapAtCharacterBoundaries ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QFont AttributedString::baseFont() const { return SystemFont::ofSize(kDefaultFontSize); }

qreal AttributedString::boundingHeight(qreal width) const { return boundingHeight(width, TextMetrics::kMeasuringBoxExtent); }

qreal AttributedString::boundingHeight(qreal width, qreal boxHeight) const
{
    // Empty text measures 0 without building a layout.
    if (m_text.isEmpty())
        return 0;
    QTextLayout layout(TextMetrics::withLineSeparators(m_text), baseFont());
    layout.setTextOption(textOption());
    layout.setFormats(formatRanges());
    const QSizeF box(width, boxHeight);
    // A negative line spacing counts as 0.
    return TextMetrics::layoutInBox(layout, box, qMax<qreal>(m_paragraphStyle.lineSpacing, 0)).height();
}
