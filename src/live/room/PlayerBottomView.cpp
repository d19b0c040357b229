/*
 * Builds the control strip over a live video: a half-transparent background, play button, elapsed
 * time, seek slider, duration and full-screen button. The constructor creates every child, then
 * lays them out once. layoutSubviews places everything from the bar's current width and height,
 * starting from the play button's fixed spot, so the bar can be resized and laid out again.
 */
#include "live/room/PlayerBottomView.h"

#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "platform/ui/widgets/Slider.h"

namespace {

constexpr qreal kButtonSide = 20;
constexpr qreal kTimeWidth = 40;
constexpr qreal kTimeFontSize = 10;

// Both time labels share this look and start at noTimeText.
Label* makeTimeLabel(Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new Label(parent);
    label->setTextColor(Palette::kTextOnAccent);
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    label->setFontSize(kTimeFontSize);
    label->setText(PlayerBottomView::noTimeText());
    return label;
}

} // namespace

QString PlayerBottomView::timeText(qint64 seconds)
{
    // Minutes are not wrapped at 60, and each part has at least two digits: 65 reads "01:05", 3725
    // reads "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

PlayerBottomView::PlayerBottomView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    setObjectName(QStringLiteral("bottomView"));
    // Drawn first, so it lies under every control. Its alpha fades only the strip, not the
    // controls above it.
    m_bgView = new View(bounds(), this);
    m_bgView->setBackgroundColor(Palette::kLiveBarStrip);
    m_bgView->setAlpha(0.5);

    // The only child given a frame here; layoutSubviews reads its top and right to place the rest.
    m_playBtn = new Button(QRectF(20, 20, kButtonSide, kButtonSide), this);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setImage(ImageLibrary::named(QStringLiteral("live_pause.png")), Button::Normal);
    m_playBtn->setImage(ImageLibrary::named(QStringLiteral("live_play.png")), Button::Selected);

    // Its frame is set by layoutSubviews.
    m_fullBtn = new Button(this);
    m_fullBtn->setObjectName(QStringLiteral("fullBtn"));
    m_fullBtn->setImage(ImageLibrary::named(QStringLiteral("live_full_screen.png")), Button::Normal);

    m_playTimeLab = makeTimeLabel(Qt::AlignRight, this);
    m_playTimeLab->setObjectName(QStringLiteral("playTimeLab"));
    m_totalTimeLab = makeTimeLabel(Qt::AlignLeft, this);
    m_totalTimeLab->setObjectName(QStringLiteral("totalTimeLab"));

    m_progressSlider = new Slider(this);
    m_progressSlider->setObjectName(QStringLiteral("progressSlider"));
    m_progressSlider->setThumbImage(ImageLibrary::named(QStringLiteral("player_settings_bright_thumb.png")));
    m_progressSlider->setMinimumTrackImage(ImageLibrary::named(QStringLiteral("setting_bright_seekbar_pro.png")));
    m_progressSlider->setMaximumTrackImage(ImageLibrary::named(QStringLiteral("setting_bright_seekbar_bg.png")));
    m_progressSlider->setValue(0);
    layoutSubviews();
}

void PlayerBottomView::layoutSubviews()
{
    const qreal width = frameWidth();
    const qreal height = frameHeight();
    m_bgView->setFrame(QRectF(0, 0, width, height));
    // Level with the play button, 40 points in from the right edge.
    m_fullBtn->setFrame(QRectF(width - 40, m_playBtn->top(), kButtonSide, kButtonSide));
    m_playTimeLab->setFrame(QRectF(m_playBtn->right() + 20, 0, kTimeWidth, height));
    m_totalTimeLab->setFrame(QRectF(m_fullBtn->left() - 60, 0, kTimeWidth, height));
    const qreal sliderLeft = m_playTimeLab->right() + 10;
    // The slider fills the gap between the labels, 10 points from each. On a 375-wide bar the
    // elapsed label spans 60 to 100, so the slider starts at 110. The full button is at 335 and
    // the duration at 275, so the slider is 275 − 10 − 110 = 155 wide. A bar too narrow gives
    // width 0, not a negative width.
    m_progressSlider->setFrame(QRectF(sliderLeft, 0, qMax<qreal>(0, m_totalTimeLab->left() - 10 - sliderLeft), height));
}
