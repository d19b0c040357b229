/*
 * Builds the header of the performer strip and keeps its pieces placed to its current size. The
 * constructor creates a panel with a hairline at the top and bottom, a rounded accent bar, a
 * title, a right-aligned count and an arrow image, and a transparent button as large as the whole
 * header. layOut derives every frame from the header's width and height. The constructor calls it
 * once, and each resize calls it again.
 */
#include "news/detail/PerformerReusableView.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kLine = 0.5;
constexpr double kTitleFontSize = 18;
constexpr double kCountFontSize = 12;
} // namespace

PerformerReusableView::PerformerReusableView(const QString& reuseIdentifier, QWidget* parent)
    : CollectionReusableView(reuseIdentifier, parent)
{
    // The frame starts at screen width by kHeight, so the layOut call at the end of the
    // constructor already has a real size to work with.
    setFrame(QRectF(0, 0, Screen::width(), kHeight));
    setBackgroundColor(Palette::kPanelBackground);
    m_topLine = new View(this);
    m_topLine->setBackgroundColor(Palette::kRowSeparator);
    m_accentBar = new View(this);
    m_accentBar->setBackgroundColor(Palette::kSectionAccent);
    m_accentBar->setCornerRadius(2);
    m_accentBar->setClipsToBounds(true);

    // The button is created before the labels and the arrow, so they sit above it. Each of them
    // turns interaction off, so a tap anywhere on the header reaches the button.
    m_moreBtn = new Button(this);
    m_moreBtn->setObjectName(QStringLiteral("moreBtn"));
    m_moreBtn->setBackgroundColor(Qt::transparent);

    m_titleLab = new Label(this);
    m_titleLab->setObjectName(QStringLiteral("titleLab"));
    m_titleLab->setTextColor(Palette::kTitleText);
    m_titleLab->setFontSize(kTitleFontSize);
    m_titleLab->setBackgroundColor(Qt::transparent);
    m_titleLab->setUserInteractionEnabled(false);

    m_moreArrowImgView = new ImageView(this);
    m_moreArrowImgView->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")));
    m_moreArrowImgView->setContentMode(ContentMode::Center);
    m_moreArrowImgView->setUserInteractionEnabled(false);

    m_performerNumLab = new Label(this);
    m_performerNumLab->setObjectName(QStringLiteral("performerNumLab"));
    m_performerNumLab->setTextColor(Palette::kCommentMeta);
    m_performerNumLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_performerNumLab->setFontSize(kCountFontSize);
    m_performerNumLab->setBackgroundColor(Qt::transparent);
    m_performerNumLab->setUserInteractionEnabled(false);

    m_bottomLine = new View(this);
    m_bottomLine->setBackgroundColor(Palette::kRowSeparator);
    layOut();
}

void PerformerReusableView::resizeEvent(QResizeEvent* event)
{
    CollectionReusableView::resizeEvent(event);
    layOut();
}

void PerformerReusableView::layOut()
{
    const double w = frameWidth();
    const double h = frameHeight();
    m_topLine->setFrame(QRectF(0, 0, w, kLine));
    // The accent bar is centred vertically. At the 45-point height its top is (45 − 16) / 2 =
    // 14.5.
    m_accentBar->setFrame(QRectF(10, (h - 16) / 2, 4, 16));
    m_moreBtn->setFrame(QRectF(0, 0, w, h));
    // The title starts 6 points after the accent bar (10 + 4 + 6 = 20) and takes half the width.
    m_titleLab->setFrame(QRectF(m_accentBar->right() + 6, 0, w / 2, h));
    m_moreArrowImgView->setFrame(QRectF(w - 18, 0, 8, h));
    // The count fills the space between the title and the arrow, keeping 10 points from each. At w
    // = 375 the title ends at 207.5 and the arrow starts at 357, so the count is 357 − 207.5 − 20
    // = 129.5 wide.
    m_performerNumLab->setFrame(QRectF(m_titleLab->right() + 10, 0, m_moreArrowImgView->left() - m_titleLab->right() - 20, h));
    m_bottomLine->setFrame(QRectF(0, h - kLine, w, kLine));
}
