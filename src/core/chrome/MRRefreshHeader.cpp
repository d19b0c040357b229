/*
 * Builds and drives the lists' pull-down header: prepare() makes the state label and the logo view
 * with its frame sequence, placeSubviews() centres the two as one block, and setState() swaps the
 * label text and starts or stops the logo animation only when the state really changes. Both later
 * methods do nothing more than the base class until prepare() has made the views.
 */
#include "core/chrome/MRRefreshHeader.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
// The 45-point logo, the 10-point gap and the 65-point label add up to 120, so the pair is centred
// by centring this width: on a 375-wide header the logo starts at 127.5 and the label at 182.5.
constexpr double kLogoBlock = 120; // logo and label together, centred as one block
constexpr double kLogoWidth = 45;
constexpr double kLabelGap = 10;
constexpr double kLabelWidth = 65;

// Frames are numbered from 1, so the sequence runs from MRRefresh_1.png to MRRefresh_11.png.
QString frameName(int number) { return QStringLiteral("MRRefresh_%1.png").arg(number); }
} // namespace

void MRRefreshHeader::prepare()
{
    RefreshHeader::prepare();
    resize(width(), int(kHeight));

    m_refLab = new Label(this);
    m_refLab->setObjectName(QStringLiteral("refLab"));
    m_refLab->setBackgroundColor(Qt::transparent);
    m_refLab->setTextColor(Palette::kSecondaryText);
    m_refLab->setFontSize(Metrics::kCaptionFontSize);
    m_refLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_refLab->setText(QStringLiteral("下拉刷新...")); // the resting text until the first pull

    m_logoImgView = new ImageView(this);
    m_logoImgView->setObjectName(QStringLiteral("logoImgView"));
    m_logoImgView->setBackgroundColor(Qt::transparent);
    m_logoImgView->setContentMode(ContentMode::AspectFit);
    // Frame 1 stands still here until a pull starts the animation.
    m_logoImgView->setImage(ImageLibrary::named(frameName(1)));
    QList<QPixmap> frames;
    for (int i = 1; i <= kFrameCount; ++i)
        frames.append(ImageLibrary::named(frameName(i)));
    m_logoImgView->setAnimationImages(frames);
    m_logoImgView->setAnimationDuration(kAnimationSeconds);
    m_logoImgView->setAnimationRepeatCount(0);
}

void MRRefreshHeader::placeSubviews()
{
    RefreshHeader::placeSubviews();
    // Before prepare() has run there are no views to place.
    if (!m_logoImgView)
        return;
    const double h = frameHeight();
    const double logoX = (frameWidth() - kLogoBlock) / 2;
    m_logoImgView->setFrame(QRectF(logoX, 0, kLogoWidth, h));
    m_refLab->setFrame(QRectF(m_logoImgView->right() + kLabelGap, 0, kLabelWidth, h));
}

void MRRefreshHeader::setState(State state)
{
    // Read before the base call, which records the new state.
    const State old = this->state();
    RefreshHeader::setState(state);
    if (state == old || !m_refLab)
        return; // a repeat must not restart the animation
    switch (state) {
    case State::Idle:
        m_refLab->setText(QStringLiteral("下拉刷新..."));
        m_logoImgView->stopAnimating();
        break;
    case State::Pulling:
        m_refLab->setText(QStringLiteral("松开刷新..."));
        m_logoImgView->startAnimating();
        break;
    // The animation started on Pulling keeps running while refreshing; only the return to Idle
    // stops it.
    case State::Refreshing:
        m_refLab->setText(QStringLiteral("正在刷新..."));
        break;
    default:
        break;
    }
}
