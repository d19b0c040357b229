/*
 * Builds the text sprite's label from the configured text and colour, then measures it.
 */
#include "platform/barrage/TextSprite.h"

#include "platform/ui/widgets/Label.h"

void TextSprite::configure(const SpriteDescriptor& descriptor)
{
    FlyingSprite::configure(descriptor);
    setText(descriptor.text);
    setBackgroundColor(descriptor.backgroundColor);
}

View* TextSprite::buildView()
{
    // Kept for spriteSize() to measure; the returned view is owned by the sprite.
    m_label = new Label;
    m_label->setText(m_text);
    m_label->setBackgroundColor(m_backgroundColor);
    m_label->setTextAlignment(Qt::AlignHCenter);
    return m_label;
}

// Asked before buildView(), there is no label and the size is empty.
QSizeF TextSprite::spriteSize() { return m_label ? m_label->sizeThatFits(QSizeF()) : QSizeF(); }
