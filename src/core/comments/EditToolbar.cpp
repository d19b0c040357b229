/*
 * Builds the bottom bar of a detail screen once, from the screen's width: a shadow strip and a
 * hairline across the top, three icon buttons placed by index at buttonStep() intervals, two count
 * labels beside the first two icons, and the write box at the right. The constructor calls
 * makeCountLabel only after the matching makeIconButton, because the label's x is taken from the
 * finished button's frame and icon. buildEditButton reads the screen width again on its own, so
 * all positions follow from Screen::width() and the class's constants.
 */
#include "core/comments/EditToolbar.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// The shadow strip's height. The strip sits at y = -2.5, so it lies wholly above the bar's top
// edge.
constexpr double kShadowHeight = 2.5;
constexpr double kLineHeight = 0.5;
constexpr double kFirstButtonLeft = 5;
constexpr double kIconTop = 5;
constexpr double kIconTitleGap = 5;
constexpr double kCountFontSize = 9;
constexpr double kCountGap = 4;
constexpr double kEditFontSize = 15;
constexpr double kNarrowScreenWidth = 320;

// An icon's size in points, whatever the pixel density it was drawn at.
QSizeF pointSize(const QPixmap& picture) { return picture.deviceIndependentSize(); }

} // namespace

EditToolbar::EditToolbar(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), kHeight)), parent)
{
    const double w = Screen::width();
    setBackgroundColor(Palette::kPageBackground);

    // Just above the bar, outside its bounds, as a soft edge over the content.
    m_shadowView = new ImageView(QRectF(0, -kShadowHeight, w, kShadowHeight), this);
    m_shadowView->setObjectName(QStringLiteral("shadowView"));
    m_shadowView->setBackgroundColor(Qt::transparent);
    // The side caps of 10 keep the shadow image's ends unstretched while its middle spans the full
    // width.
    m_shadowView->setImage(ImageLibrary::named(QStringLiteral("EditToolbar_Shadow.png")), EdgeInsets(0, 10, 0, 10));

    auto* topLine = new View(QRectF(0, 0, w, kLineHeight), this);
    topLine->setBackgroundColor(Palette::kCommentLine);

    m_commentBtn = makeIconButton(0, QStringLiteral("看评论"), "edit_toolbar_comment.png");
    m_commentBtn->setObjectName(QStringLiteral("commentBtn"));
    m_commentCountLab = makeCountLabel(m_commentBtn);
    m_attentionBtn = makeIconButton(1, QStringLiteral("想追"), "star_trail_attention.png");
    // The Selected image appears when a host marks the button selected; the normal icon was
    // already set in makeIconButton.
    m_attentionBtn->setImage(ImageLibrary::named(QStringLiteral("star_trail_attentive.png")), Button::Selected);
    m_attentionBtn->setObjectName(QStringLiteral("attentionBtn"));
    m_attentionCountLab = makeCountLabel(m_attentionBtn);
    m_shareBtn = makeIconButton(2, QStringLiteral("分享"), "edit_toolbar_share.png");
    m_shareBtn->setObjectName(QStringLiteral("shareBtn"));
    buildEditButton();
}

// On a 320-point screen the buttons start at x = 5, 65 and 125; on wider screens at 5, 84 and 163.
double EditToolbar::buttonStep() { return Screen::width() <= kNarrowScreenWidth ? 60 : 79; }

Button* EditToolbar::makeIconButton(int index, const QString& title, const char* icon)
{
    const double font = Metrics::kCaptionFontSize;
    // Each button is as tall as the bar, so taps land anywhere in its height; the insets below
    // place the icon and title within it.
    auto* button = new Button(QRectF(kFirstButtonLeft + index * buttonStep(), 0, kIconButtonWidth, kHeight), this);
    button->setBackgroundColor(Qt::transparent);
    button->setTitleColor(Palette::kQuietText);
    button->setTitleFontSize(font);
    button->setTitle(title);
    button->setImage(ImageLibrary::named(QLatin1String(icon)));

    // Icon above title, both centred: insets worked out once from the icon's size, the title's
    // width and the font's line height.
    const QSizeF iconSize = pointSize(button->image());
    const double iw = iconSize.width();
    const double ih = iconSize.height();
    // Clamped to the button's width so that a long title cannot push the title insets past the
    // button.
    const double tw = qMin<qreal>(TextMetrics::singleLineWidth(title, font), kIconButtonWidth);
    const double lh = Label::lineHeight(font);
    const double side = (kIconButtonWidth - iw) / 2;
    // The bottom inset takes up the rest of the 49-point height, so the icon keeps its own height
    // 5 points from the top.
    button->setImageEdgeInsets(EdgeInsets(kIconTop, side, kHeight - ih - kIconTop, side));
    const double titleSide = (kIconButtonWidth - iw - tw) / 2;
    // The left inset -(iw + titleSide) moves the title left by the icon's width plus its centring
    // margin, and the top inset ih + 10 drops it below the icon. For an icon 24 wide and a title
    // 20 wide, titleSide = (48 - 24 - 20) / 2 = 2, giving a left inset of -26 and a right inset of
    // -2.
    button->setTitleEdgeInsets(EdgeInsets(ih + 2 * kIconTitleGap, -(iw + titleSide), kHeight - ih - lh - 2 * kIconTitleGap, -titleSide));
    return button;
}

Label* EditToolbar::makeCountLabel(Button* button)
{
    // Beside the button's icon, 4 points right of it, level with its top.
    const double iw = pointSize(button->image()).width();
    // button->right() minus the side margin is the icon's right edge. With the button at x = 5 and
    // an icon 24 wide, the label starts at 53 - 12 + 4 = 45.
    auto* label = new Label(QRectF(button->right() - (kIconButtonWidth - iw) / 2 + kCountGap, kIconTop, 25, 10), this);
    label->setFontSize(kCountFontSize);
    label->setTextColor(Palette::kHighlightText);
    label->setTextAlignment(Qt::AlignLeft);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

void EditToolbar::buildEditButton()
{
    const double w = Screen::width();
    // 130 is the 120-point width plus 10, which leaves a 10-point right margin; y = (49 - 34) / 2
    // = 7.5 centres the box vertically.
    m_editBtn = new Button(QRectF(w - 130, (kHeight - kEditButtonHeight) / 2, kEditButtonWidth, kEditButtonHeight), this);
    m_editBtn->setObjectName(QStringLiteral("editBtn"));
    m_editBtn->setBackgroundColor(Qt::transparent);
    const QPixmap box = ImageLibrary::named(QStringLiteral("edit_toolbar_box.png"));
    // The caps keep the box's edges unstretched. Using the same image for Highlighted keeps the
    // box looking the same while it is pressed.
    const EdgeInsets caps(5, 10, 5, 10);
    m_editBtn->setBackgroundImage(box, Button::Normal, caps);
    m_editBtn->setBackgroundImage(box, Button::Highlighted, caps);
    const QString title = QStringLiteral("写评论");
    m_editBtn->setTitle(title);
    m_editBtn->setTitleColor(Palette::kQuietText);
    m_editBtn->setTitleFontSize(kEditFontSize);
    m_editBtn->setImage(ImageLibrary::named(QStringLiteral("edit_toolbar_write.png")));

    // The pencil 10 points from the left edge, the title centred in the room beside it.
    const double iw = pointSize(m_editBtn->image()).width();
    const double tw = qMin<qreal>(TextMetrics::singleLineWidth(title, kEditFontSize), kEditButtonWidth);
    const double p = iw + (kEditButtonWidth - iw - tw) / 2;
    // A left inset of 10 and a right inset of 120 - (iw + 10) together hold the icon 10 points
    // from the button's left edge.
    m_editBtn->setImageEdgeInsets(EdgeInsets(0, 10, 0, kEditButtonWidth - (iw + 10)));
    // Equal and opposite left and right insets shift the title by p - (iw + 29) points without
    // resizing its area. Here p is the icon's width plus half of the room left over after the icon
    // and the title.
    m_editBtn->setTitleEdgeInsets(EdgeInsets(0, p - (iw + 29), 0, (iw + 29) - p));
}
