/*
 * Lays out one news channel row, 70 points high. It has a round icon on the left, the name in a
 * vertically centred label after it, and a hairline at the bottom. setValueForCell loads the
 * channel's picture and writes "#" followed by its name.
 */
#include "news/lists/NewsCategoryCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
constexpr double kIconLeft = 10;
constexpr double kNameGap = 20;
constexpr double kNameFontSize = 17;
constexpr double kLineHeight = 0.5;
} // namespace

NewsCategoryCell::NewsCategoryCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();

    // The icon is centred vertically: (70 − 46) / 2 = 12 from the top, and 10 from the left.
    m_imgView = new ImageView(QRectF(kIconLeft, (kRowHeight - kIconSize) / 2, kIconSize, kIconSize), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    m_imgView->setBackgroundColor(Qt::transparent);
    m_imgView->setContentMode(ContentMode::ScaleToFill);
    // A corner radius of half the size, together with clipping, crops the picture to a circle.
    m_imgView->setCornerRadius(kIconSize / 2);
    m_imgView->setClipsToBounds(true);

    const double nameLeft = m_imgView->right() + kNameGap;
    // The name starts 20 points after the icon's right edge (56 + 20 = 76) and is w − 86 wide, so
    // it ends 10 points from the right.
    m_categoryLab = new Label(QRectF(nameLeft, 0, w - m_imgView->right() - 30, kRowHeight), content);
    m_categoryLab->setObjectName(QStringLiteral("categoryLab"));
    m_categoryLab->setTextColor(Palette::kTitleText);
    m_categoryLab->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_categoryLab->setFontSize(kNameFontSize);
    m_categoryLab->setBackgroundColor(Qt::transparent);

    // The hairline lies along the bottom of the row, at 69.5.
    auto* line = new View(QRectF(0, kRowHeight - kLineHeight, w, kLineHeight), content);
    line->setBackgroundColor(Palette::kRowSeparator);
}

void NewsCategoryCell::setValueForCell(const NewsTypeModel& model)
{
    m_imgView->setImageWithURL(model.imageUrl, ImageLibrary::imageNamed(QLatin1String(kPlaceholderImage)));
    // The name is always shown with a leading "#".
    m_categoryLab->setText(QStringLiteral("#") + model.newsTypeName);
}
