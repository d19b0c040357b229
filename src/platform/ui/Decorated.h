#pragma once

#include "platform/ui/ViewDecorations.h"

// A view of kind Base (View, Button, ImageView ...) that draws marks of its own over its
// background and its own content and under its subviews: hairlines, patches of colour and small
// pictures that never take a touch and never move apart from it. Each mark shows exactly what a
// subview of its frame (in bounds coordinates) showed, without the widget such a subview costs.
template<typename Base>
class Decorated : public Base
{
public:
    using Base::Base;

    void addDecoration(const QRectF& frame, const QColor& color)
    {
        m_decorations.addFill(frame, color);
        changed();
    }

    void addDecoration(const QRectF& frame, const QPixmap& picture, ContentMode mode)
    {
        m_decorations.addPicture(frame, picture, mode);
        changed();
    }

protected:
    void drawContent(QPainter& painter) override
    {
        Base::drawContent(painter);
        m_decorations.draw(painter);
    }

private:
    void changed()
    {
        this->setDrawsContent(true);
        this->update();
    }

    ViewDecorations m_decorations;
};
