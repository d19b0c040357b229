#include "live/room/MRImageTextSprite.h"

#include "core/style/Palette.h"
#include "platform/barrage/SpriteKinds.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <algorithm>

namespace {
// Wide enough that no comment wraps: the pill is as long as its text, up to the screen's width.
constexpr double kUnboundedWidth = 1.0e6;
// More characters than the widest pill can show however narrow they are: a longer comment is cut
// before it is measured or laid out, and elided at the pill's end like any comment too wide.
constexpr qsizetype kMaxShownCharacters = 400;

QString shownText(const QString& text) { return text.size() > kMaxShownCharacters ? text.left(kMaxShownCharacters) + QStringLiteral("…") : text; }
} // namespace

double MRImageTextSprite::maxTextWidth() { return Screen::width() - kHeight / 2 - kTextPadding; }

void MRImageTextSprite::registerKind() { SpriteKinds::registerKind<MRImageTextSprite>(QLatin1String(kKind)); }

void MRImageTextSprite::configure(const SpriteDescriptor& descriptor)
{
    TextSprite::configure(descriptor);
    setImageAddress(descriptor.imageAddress);
}

View* MRImageTextSprite::buildView()
{
    constexpr double radius = kHeight / 2;
    auto* pill = new View(QRectF(0, 0, kHeight, kHeight));
    pill->setBackgroundColor(Qt::transparent);
    pill->setCornerRadius(radius);
    pill->setClipsToBounds(true);

    m_headImgView = new ImageView(QRectF(0, 0, kHeight, pill->frameHeight()), pill);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setBackgroundColor(Qt::transparent);
    m_headImgView->setCornerRadius(radius);
    m_headImgView->setClipsToBounds(true);

    m_contentLab = new Label(QRectF(m_headImgView->frameWidth() / 2, m_headImgView->top(), 0, pill->frameHeight()), pill);
    m_contentLab->setObjectName(QStringLiteral("contentLab"));
    m_contentLab->setTextColor(Palette::kTitleText);
    m_contentLab->setTextAlignment(Qt::AlignCenter);
    m_contentLab->setFontSize(kTextFontSize);
    m_contentLab->setBackgroundColor(backgroundColor());
    m_contentLab->setText(shownText(text()));
    // Behind the round head, which covers the pill's left end.
    m_contentLab->lower();

    // A comment without a head picture keeps an empty round head.
    loadImageInto(m_headImgView, imageAddress());
    return pill;
}

QSizeF MRImageTextSprite::spriteSize()
{
    if (!m_contentLab)
        return {};
    // Any viewer may post a comment of thousands of characters: the pill never outgrows the
    // screen, so that its picture stays small and it leaves its track within seconds.
    const double measured = TextMetrics::sizeInBox(m_contentLab->text(), kTextFontSize, QSizeF(kUnboundedWidth, m_contentLab->frameHeight())).width();
    const double w = std::min(measured, maxTextWidth());
    m_contentLab->setWidth(w + kTextPadding);
    return { m_contentLab->right(), m_contentLab->frameHeight() };
}
