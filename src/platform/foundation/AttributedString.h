#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QUrl>

#include <optional>

// Text with styled runs, the value that labels draw and cells measure. It carries plain text and
// attributes side by side and is never turned into markup, so text from the server can hold any
// character (including '<' and '&') without being interpreted.
class AttributedString
{
public:
    // Attributes over text[start, start + length). Unset attributes fall back to earlier runs,
    // then to the defaults (black, the system font of kDefaultFontSize, regular weight, no link).
    struct Run
    {
        int start = 0;
        int length = 0;
        std::optional<QColor> color;
        std::optional<qreal> fontSize; // points
        std::optional<bool> bold;
        std::optional<QUrl> link;
    };

    struct ParagraphStyle
    {
        qreal lineSpacing = 0; // extra points between lines
        bool wrapAtCharacterBoundaries = false;
    };

    // The phone's default for styled text without a font attribute.
    static constexpr qreal kDefaultFontSize = 12;

    AttributedString() = default;
    explicit AttributedString(const QString& text);

    const QString& text() const { return m_text; }
    const QList<Run>& runs() const { return m_runs; }

    // Adds a run over the given range, clipped to the text; a run that clips to nothing is dropped.
    void addRun(Run run);
    // The attributes in force at a position, later runs overriding earlier ones.
    Run attributesAt(int position) const;

    ParagraphStyle paragraphStyle() const { return m_paragraphStyle; }
    void setParagraphStyle(const ParagraphStyle& style) { m_paragraphStyle = style; }

    // What QTextLayout needs to lay the text out and draw it.
    QList<QTextLayout::FormatRange> formatRanges() const;
    QTextOption textOption() const;
    QFont baseFont() const;

    // Height of the text laid out in a box of the given width and 1000 points of height.
    qreal boundingHeight(qreal width) const;
    // The same in a box of the given height: only the lines that fit count (the first always).
    qreal boundingHeight(qreal width, qreal boxHeight) const;

private:
    QString m_text;
    QList<Run> m_runs;
    ParagraphStyle m_paragraphStyle;
};
