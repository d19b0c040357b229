#pragma once

#include <QSizeF>
#include <QString>

class QTextLayout;

// Measures text set in the system font the way the phone measures a string's bounding box:
// lines start at the line-fragment origin, wrap at word boundaries (a word longer than the line
// breaks between characters) and only the lines that fit in the box count.
class TextMetrics
{
public:
    // Height of `text` in a box `width` wide and 1000 points high.
    static qreal heightForText(qreal width, const QString& text, qreal fontSize);
    // Width of `text` in a box 1000 points wide and one font size high.
    static qreal singleLineWidth(const QString& text, qreal fontSize);
    // Size of `text` laid out in a box of any extent, not rounded; rows that size a label to its
    // text measure with this so that the label and the measure agree.
    static QSizeF sizeInBox(const QString& text, qreal fontSize, const QSizeF& box);

    // Breaks `layout` (text and formats already set) into lines of the box's width, `lineSpacing`
    // extra points apart, and returns the bounding size of the lines that fit in the box's height;
    // the first line always counts.
    static QSizeF layoutInBox(QTextLayout& layout, const QSizeF& box, qreal lineSpacing = 0);
    // Text ready for QTextLayout, which breaks lines only at U+2028. The length stays the same, so
    // attribute ranges over the original text still apply.
    static QString withLineSeparators(QString text);

    static constexpr qreal kMeasuringBoxExtent = 1000;
};
