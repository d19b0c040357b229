#pragma once

#include "platform/barrage/FlyingSprite.h"

#include <QColor>
#include <QString>

class Label;

// The walking text sprite: a line of plain text ("<b>x</b>" shows those characters) on a
// background colour, as wide as the text. Kinds that show more derive from it and take the
// text and colour it was configured with.
class TextSprite : public FlyingSprite
{
public:
    // The name the kind is known by in SpriteKinds.
    static constexpr const char* kKind = "TextSprite";

    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }

    void configure(const SpriteDescriptor& descriptor) override;

protected:
    // A one-line label of the system font with the text on the background colour.
    View* buildView() override;
    // The label's text on one line.
    QSizeF spriteSize() override;

private:
    QString m_text;
    QColor m_backgroundColor = Qt::transparent;
    Label* m_label = nullptr;
};
