/*
 * Builds a fixed-size card on a stretchable background image, with three tap areas from left to
 * right: a star button with a round head picture and a name, a trail button with a title of up to
 * two lines and date and city rows with icons, and a more button. A hairline separates the first
 * two areas. The constructor builds the card once. setValueForRecommendStarTrailView fills the
 * labels and picture and refits the title's height, and clearTrip empties them. Labels and icons
 * sit inside the buttons, and the icons let mouse events through, so a tap on them reaches the
 * button around them.
 */
#include "home/cards/RecommendStarTrailView.h"

#include "core/style/Palette.h"
#include "home/cards/HomeCardStyle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

namespace {
// Width of the star button; the divider is drawn inside its right edge.
constexpr double kStarWidth = 84;
constexpr double kMoreWidth = 52.5;
// Side of the date and address icons, and also the height of their label rows.
constexpr double kIcon = 14;
// Edge insets passed with the card's and the more button's background images.
constexpr EdgeInsets kCaps{ 10, 10, 10, 10 };

// The icon is transparent and lets mouse events through, so a tap on it reaches the trail button
// beneath.
ImageView* makeIcon(QWidget* parent, const QRectF& frame, const char* name)
{
    auto* icon = new ImageView(frame, parent);
    icon->setBackgroundColor(Qt::transparent);
    icon->setImage(ImageLibrary::named(QLatin1String(name)));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}
} // namespace

// Only the frame's origin is used. The width is the screen width minus 20, so a card placed at x =
// 10 leaves 10 points on each side.
RecommendStarTrailView::RecommendStarTrailView(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width() - 20, kHeight)), parent)
{
    setBackgroundColor(Qt::transparent);
    build();
}

void RecommendStarTrailView::build()
{
    // build reads the frame, so it must run after the base constructor has sized the view.
    const double width = frameWidth();
    const double height = frameHeight();

    // The background takes touches, so that the buttons inside it work.
    auto* background = new ImageView(QRectF(0, 0, width, height), this);
    background->setObjectName(QStringLiteral("cardBackground"));
    background->setBackgroundColor(Qt::transparent);
    background->setImage(ImageLibrary::named(QStringLiteral("RecommendStarTrail_BG.png")), kCaps);
    background->setUserInteractionEnabled(true);

    // Inset 11 points at the top and bottom, so the star button is 103 - 22 = 81 points tall.
    m_starBtn = new Button(QRectF(0, 11, kStarWidth, height - 22), background);
    m_starBtn->setObjectName(QStringLiteral("starBtn"));
    m_starBtn->setBackgroundColor(Qt::transparent);
    // A 60-point square with radius 30 and clipping gives a round head, and AspectFit keeps the
    // whole picture inside it.
    m_headImgView = new ImageView(QRectF(12, 1, 60, 60), m_starBtn);
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setContentMode(ContentMode::AspectFit);
    m_headImgView->setCornerRadius(30);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameLab = makeLabel(m_starBtn, QRectF(0, m_starBtn->frameHeight() - 14, kStarWidth, Label::lineHeight(14)),
        { .fontSize = 14, .color = Palette::kTitleText, .alignment = Qt::AlignHCenter, .name = "nameLab" });

    // The half-point divider lies on the star button's last half point and has the same height.
    auto* divider = new View(QRectF(m_starBtn->right() - 0.5, m_starBtn->top(), 0.5, m_starBtn->frameHeight()), background);
    divider->setBackgroundColor(HomeCardStyle::kCardDivider);

    // The more button spans the card's full height at its right end.
    m_moreBtn = new Button(QRectF(width - kMoreWidth, 0, kMoreWidth, height), background);
    m_moreBtn->setObjectName(QStringLiteral("moreBtn"));
    m_moreBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("MoreStarTrail.png")), Button::Normal, kCaps);
    // The newline splits the title into two lines.
    m_moreBtn->setTitle(QStringLiteral("更多\nmore"));
    m_moreBtn->setTitleFontSize(12);
    m_moreBtn->setTitleColor(Palette::kHighlightText);

    // Fills the gap between the divider and the more button: a 370-wide card gives 370 - 84 - 52.5
    // = 233.5.
    m_starTrailBtn = new Button(QRectF(divider->right(), divider->top(), m_moreBtn->left() - divider->right(), divider->frameHeight()), background);
    m_starTrailBtn->setObjectName(QStringLiteral("starTrailBtn"));
    m_starTrailBtn->setBackgroundColor(Qt::transparent);
    const double buttonWidth = m_starTrailBtn->frameWidth();
    const double buttonHeight = m_starTrailBtn->frameHeight();
    m_titleLab = makeLabel(
        m_starTrailBtn, QRectF(12, 0, buttonWidth - 24, Label::lineHeight(15)), { .fontSize = 15, .color = Palette::kTitleText, .name = "titleLab" });
    m_titleLab->setNumberOfLines(2);

    // The address row sits at the trail button's bottom, and the date row sits 6 points above it.
    ImageView* addressIcon = makeIcon(m_starTrailBtn, QRectF(12, buttonHeight - kIcon, kIcon, kIcon), "trail_icon_locatio");
    ImageView* dateIcon = makeIcon(m_starTrailBtn, QRectF(12, addressIcon->top() - 6 - kIcon, kIcon, kIcon), "trail_icon_date");
    // Each label starts 7 points after its icon, at x = 33, and is narrowed by the icon and the
    // gap, so it ends at buttonWidth - 12, the same place as the title.
    const double lineWidth = m_titleLab->frameWidth() - kIcon - 7;
    m_addressLab = makeLabel(m_starTrailBtn, QRectF(addressIcon->right() + 7, addressIcon->top(), lineWidth, kIcon),
        { .fontSize = 12, .color = Palette::kSecondaryText, .name = "addressLab" });
    m_dateLab = makeLabel(m_starTrailBtn, QRectF(dateIcon->right() + 7, dateIcon->top(), lineWidth, kIcon),
        { .fontSize = 12, .color = Palette::kSecondaryText, .name = "dateLab" });
}

void RecommendStarTrailView::setValueForRecommendStarTrailView(const std::optional<StarTrailModel>& model)
{
    // With no trip the card keeps everything it already shows.
    if (!model)
        return;
    m_headImgView->setImageWithURL(model->headImg, ImageLibrary::imageNamed(QStringLiteral("User_Head_Default.png")));
    m_nameLab->setText(model->starIDs);
    m_titleLab->setText(model->title);
    // One line or two, the text at the top.
    const double lineHeight = Label::lineHeight(15);
    // Takes the fitted height rounded up and caps it at two lines rounded up. With 18-point lines,
    // a short title gets 18 and a long one is held at 36.
    const double fitted = std::ceil(float(m_titleLab->sizeThatFits(QSizeF(m_titleLab->frameWidth(), 2 * lineHeight)).height()));
    const double twoLines = std::ceil(float(2 * lineHeight));
    m_titleLab->setHeight(qMin(fitted, twoLines));
    m_addressLab->setText(model->city);
    m_dateLab->setText(model->holdTime);
}

void RecommendStarTrailView::clearTrip()
{
    // Passes an empty URL and a null image, so the head picture is left empty.
    m_headImgView->setImageWithURL(QString(), QImage());
    for (Label* label : { m_nameLab, m_titleLab, m_addressLab, m_dateLab })
        label->setText(QString());
}
