#pragma once

#include "platform/foundation/AttributedString.h"
#include "platform/ui/View.h"

#include <QTextLayout>

// A text on the screen. The text is always plain: markup from the server or from users ("<b>")
// shows as typed. Attributed text adds coloured and sized runs and line spacing on top of the
// label's own font and colour, which fill in what the runs leave unset.
//
// The text block is centred vertically in the bounds, as on the phone; lines that do not fit the
// bounds' height or the number of lines are left out, and with tail truncation the last line
// shown ends in "…". The font is the widget's font (QWidget::setFont), the system font of 17
// points unless set.
class Label : public View
{
    Q_OBJECT
public:
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QRectF& frame, QWidget* parent = nullptr);

    QString text() const;
    // Plain text; replaces attributed text.
    void setText(const QString& text);

    bool hasAttributedText() const { return m_attributed.has_value(); }
    AttributedString attributedText() const;
    void setAttributedText(const AttributedString& text);

    // The system font at a size in points, bold or not.
    void setFontSize(qreal points, bool bold = false);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    Qt::Alignment textAlignment() const { return m_alignment; }
    void setTextAlignment(Qt::Alignment alignment);
    // 0 means as many as needed.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // Line heights of the system font at `points`. lineHeight is the font's own (ascent plus
    // descent, not rounded): layouts that give a label "the line height of its font" use it.
    // laidOutLineHeight is the height a line of text takes when a label or TextMetrics lays it out
    // (whole points, a little more): boxes that must hold a number of whole lines use it.
    static qreal lineHeight(qreal points, bool bold = false);
    static qreal laidOutLineHeight(qreal points);

    // The size of the text laid out at `size`'s width (0: unlimited), any height.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The number of lines drawn at the current size.
    int visibleLineCount();
    // The text drawn on the last visible line when it is cut short, else empty.
    QString truncatedLastLine();
    // Whether the bounds show less than the whole text: lines left out below, or a single line
    // wider than the bounds (elided, or clipped at the edge for Clip and attributed text).
    bool isTruncatingText();

protected:
    void drawContent(QPainter& painter) override;
    void changeEvent(QEvent* event) override;

private:
    void invalidate();
    void ensureLayout();
    // Lays `layout` out in `box`; answers the lines used and the block's size.
    void prepare(QTextLayout& layout) const;
    QTextOption textOption(bool wrap) const;
    bool wraps() const;

    QString m_text;
    std::optional<AttributedString> m_attributed;
    QColor m_textColor = SystemColors::kLabel;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;

    // What the last layout made, kept until something changes.
    QTextLayout m_layout;
    QSizeF m_layoutBox;
    int m_visibleLines = 0;
    qreal m_blockHeight = 0;
    QString m_elided;       // the last line, cut short with an ellipsis
    QPointF m_elidedOrigin; // its baseline's start
    bool m_truncated = false;
    bool m_layoutValid = false;
};

// How makeLabel sets a new label up. Name the fields that differ from the defaults:
//     makeLabel(cell, frame, { .fontSize = 14, .color = Palette::kTitleText, .name = "titleLab" })
struct LabelStyle
{
    qreal fontSize = 17;
    bool bold = false;
    QColor color = SystemColors::kLabel;
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight; the text block is always centred vertically.
    Qt::Alignment alignment = Qt::AlignLeft;
    // The object name tests and screens find the label by, if any.
    const char* name = nullptr;
    QString text = QString();
};

// A label with a clear background in `parent` at `frame`, set up as `style` says. Like every
// label it lets touches through to what is beneath it.
Label* makeLabel(QWidget* parent, const QRectF& frame, const LabelStyle& style);
