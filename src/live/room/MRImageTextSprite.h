#pragma once

#include "platform/barrage/SpriteImageSource.h"
#include "platform/barrage/TextSprite.h"

class ImageView;
class Label;

// A viewer's comment in flight: a pill of the sprite's colour carrying the text, with the
// commenter's round head picture over its left end.
class MRImageTextSprite : public TextSprite, public SpriteImageSource
{
public:
    // The name the kind is registered under, its class name.
    static constexpr const char* kKind = "MRImageTextSprite";
    static constexpr double kHeight = 27;
    // Room to the right of the text, past the head's half.
    static constexpr double kTextPadding = 30;
    static constexpr double kTextFontSize = 15;
    // The widest text a pill shows (elided beyond): the whole pill is at most the screen's width.
    static double maxTextWidth();

    // Makes the kind known to barrage canvases; once is enough, more does no harm.
    static void registerKind();

    void configure(const SpriteDescriptor& descriptor) override;

    ImageView* headImgView() const { return m_headImgView; }
    Label* contentLab() const { return m_contentLab; }

protected:
    View* buildView() override;
    QSizeF spriteSize() override;

private:
    ImageView* m_headImgView = nullptr;
    Label* m_contentLab = nullptr;
};
