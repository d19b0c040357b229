/*
 * Lays out a row of two half-width buttons, each holding a round icon and a label, with a hairline
 * along the bottom and one between the halves. Both public setters go through fill, which also
 * unhides the half, so a row that clearRightItem emptied shows its right half again when it is
 * reused for a full pair. The halves are tagged 100 and 101 here.
 */
#include "home/cards/NewsListCategoryCell.h"

#include "core/style/Palette.h"
#include "home/cards/HomeCardStyle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
const char* const kButtonNames[] = { "leftBtn", "rightBtn" };
const char* const kImageNames[] = { "leftImgView", "rightImgView" };
const char* const kLabelNames[] = { "leftLab", "rightLab" };
} // namespace

NewsListCategoryCell::NewsListCategoryCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double W = Screen::width();
    setFrame(QRectF(0, 0, W, kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    for (int i = 0; i < 2; ++i) {
        // Half i covers x from i * W / 2 to (i + 1) * W / 2.
        auto* button = new Button(QRectF(i * W / 2, 0, W / 2, kRowHeight), contentView());
        button->setObjectName(QLatin1String(kButtonNames[i]));
        button->setBackgroundColor(Palette::kPageBackground);
        button->setTag(100 + i);
        m_buttons[i] = button;
        // A corner radius of half the 36-point side makes the icon a circle, and clipping cuts the
        // picture to that circle.
        auto* image = new ImageView(QRectF(10, 10, 36, 36), button);
        image->setObjectName(QLatin1String(kImageNames[i]));
        image->setCornerRadius(18);
        image->setClipsToBounds(true);
        // Mouse events pass through the icon to the button it sits in, so a tap anywhere in the
        // half reaches the button.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_images[i] = image;
        // The label starts 15 points right of the icon, at x = 61, and spans the row's height.
        m_labels[i] = makeLabel(
            button, QRectF(image->right() + 15, 0, W - 71, kRowHeight), { .fontSize = 17, .color = Palette::kTitleText, .name = kLabelNames[i] });
    }
    // At y = 55.5 with a height of 0.5 it fills the last half point of the 56-point row.
    m_hLine = new View(QRectF(10, 55.5, W - 20, 0.5), contentView());
    m_hLine->setObjectName(QStringLiteral("hLine"));
    m_hLine->setBackgroundColor(Palette::kRowSeparator);
    // The divider stands at W / 2, where the two halves meet.
    auto* middle = new View(QRectF(W / 2, 0, 0.5, kRowHeight), contentView());
    middle->setBackgroundColor(Palette::kRowSeparator);
}

void NewsListCategoryCell::setLeftItemValueForCell(const NewsTypeModel& model) { fill(0, model); }

void NewsListCategoryCell::setRightItemValueForCell(const NewsTypeModel& model) { fill(1, model); }

void NewsListCategoryCell::fill(int half, const NewsTypeModel& model)
{
    // Unhiding is needed because clearRightItem may have hidden this half in a reused row.
    m_buttons[half]->setHidden(false);
    m_images[half]->setImageWithURL(model.imageUrl, ImageLibrary::imageNamed(QStringLiteral("icon_news_more.png")));
    // A channel named "Sports" shows as "#Sports".
    m_labels[half]->setText(QStringLiteral("#%1").arg(model.newsTypeName));
    // Set on every fill, so that a reused row does not keep the "more" entry's colour.
    m_labels[half]->setTextColor(model.newsTypeID == HomeReplies::kMoreTypeID ? HomeCardStyle::kMoreChannel : Palette::kTitleText);
}

void NewsListCategoryCell::clearRightItem()
{
    // Hidden, the right half shows nothing and takes no tap, and its tag goes back to 101 in case
    // the owner retagged it.
    m_buttons[1]->setHidden(true);
    m_buttons[1]->setTag(101);
    m_labels[1]->setText(QString());
    m_images[1]->setImage(QPixmap());
}
