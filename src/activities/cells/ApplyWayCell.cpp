/*
 * Builds the fixed views of an apply-way row at the screen width and kRowHeight: an icon centred
 * vertically at the left, a grey arrow at the right, a bold caption between them, and a hairline
 * at the foot.
 */
#include "activities/cells/ApplyWayCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kMargin = 10;
constexpr double kIconSize = 32;
constexpr double kArrowWidth = 8;
constexpr double kArrowFromRight = 18;
constexpr double kHairline = 0.5;
} // namespace

ApplyWayCell::ApplyWayCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    const double h = kRowHeight;
    setFrame(QRectF(0, 0, w, h));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();

    // The icon is centred vertically: (56 - 32) / 2 = 12 from the top.
    m_applyIconImgView = new ImageView(QRectF(kMargin, (h - kIconSize) / 2, kIconSize, kIconSize), content);
    m_applyIconImgView->setObjectName(QStringLiteral("applyIconImgView"));
    m_applyIconImgView->setContentMode(ContentMode::AspectFit);
    m_applyIconImgView->setBackgroundColor(Qt::transparent);

    // The arrow is 8 wide and ends 10 before the right edge. It spans the full row height and
    // centres its image.
    auto* arrow = new ImageView(QRectF(w - kArrowFromRight, 0, kArrowWidth, h), content);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setContentMode(ContentMode::Center);
    arrow->setBackgroundColor(Qt::transparent);
    arrow->setImage(ImageLibrary::named(QStringLiteral("icon_activity_arrow_grey.png")));

    // The caption starts kMargin after the icon: 10 + 32 + 10 = 52.
    const double captionLeft = m_applyIconImgView->right() + kMargin;
    m_applyWayLab = new Label(QRectF(captionLeft, 0, w - kArrowWidth - 30, h), content);
    m_applyWayLab->setObjectName(QStringLiteral("applyWayLab"));
    m_applyWayLab->setFontSize(17, true);
    m_applyWayLab->setTextColor(Palette::kTitleText);
    m_applyWayLab->setTextAlignment(Qt::AlignLeft);
    m_applyWayLab->setBackgroundColor(Qt::transparent);
    // The caption starts with a fixed text that the owner replaces through applyWayLab.
    m_applyWayLab->setText(QStringLiteral("数量："));

    // The hairline fills the last 0.5 of the row.
    auto* hairline = new View(QRectF(0, h - kHairline, w, kHairline), content);
    hairline->setObjectName(QStringLiteral("hairline"));
    hairline->setBackgroundColor(Palette::kRowSeparator);
}
