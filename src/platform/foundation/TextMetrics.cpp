/*
 * Measures text by laying it out with QTextLayout in the system font. measure turns line breaks
 * into separators, wraps at word boundaries or anywhere, and hands the layout to layoutInBox.
 * layoutInBox places lines one below another until the next would pass the box's height. The three
 * public measurers differ only in the box they pass.
 */
#include "platform/foundation/TextMetrics.h"

#include "platform/foundation/SystemFont.h"

#include <QTextLayout>
#include <QTextOption>

namespace {
QSizeF measure(const QString& text, qreal fontSize, const QSizeF& box)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    QTextLayout layout(TextMetrics::withLineSeparators(text), SystemFont::ofSize(fontSize));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    return TextMetrics::layoutInBox(layout, box);
}
} // namespace

qreal TextMetrics::heightForText(qreal width, const QString& text, qreal fontSize)
{
    return measure(text, fontSize, QSizeF(width, kMeasuringBoxExtent)).height();
}

qreal TextMetrics::singleLineWidth(const QString& text, qreal fontSize)
{
    return measure(text, fontSize, QSizeF(kMeasuringBoxExtent, fontSize)).width();
}

QSizeF TextMetrics::sizeInBox(const QString& text, qreal fontSize, const QSizeF& box) { return measure(text, fontSize, box); }

QSizeF TextMetrics::layoutInBox(QTextLayout& layout, const QSizeF& box, qreal lineSpacing)
{
    if (layout.text().isEmpty())
        return QSizeF(0, 0);
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(qMax<qreal>(box.width(), 0));
        const qreal top = height > 0 ? height + lineSpacing : 0;
        if (height > 0 && top + line.height() > box.height())
            break;
        line.setPosition(QPointF(0, top));
        height = top + line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    // The reported width is never wider than the box, and a negative box width counts as zero.
    return QSizeF(qMin(width, qMax<qreal>(box.width(), 0)), height);
}

QString TextMetrics::withLineSeparators(QString text)
{
    // "\r\n" is one break: its '\r' becomes an invisible zero-width space.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\u200B\u2028"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}
