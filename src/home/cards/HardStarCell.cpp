/*
 * Builds a table row of three square picture buttons, with a name and a count under each, and
 * fills it from a list of stars. The sizes come from the screen width through pictureSide and
 * rowHeight. The constructor makes every widget once, so filling only shows, hides and sets
 * content.
 */
#include "home/cards/HardStarCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

namespace {
// Indexed by place, like m_buttons, m_names and m_numbers.
const char* const kButtonNames[] = { "leftBtn", "centerBtn", "rightBtn" };
const char* const kNameNames[] = { "leftNameLab", "centerNameLab", "rightNameLab" };
const char* const kNumberNames[] = { "leftNumLab", "centerNumLab", "rightNumLab" };
} // namespace

// 42 is a margin of 10 on each side plus two gaps of 11: a 375-wide screen gives pictures 111
// wide.
double HardStarCell::pictureSide() { return (Screen::width() - 42) / 3; }

// 59 is 10 above, 6 + 15 for the name, 6 + 12 for the count and 10 below: 111 gives a row 170
// high.
double HardStarCell::rowHeight() { return pictureSide() + 59; }

HardStarCell::HardStarCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double s = pictureSide();
    setFrame(QRectF(0, 0, Screen::width(), rowHeight()));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    for (int i = 0; i < 3; ++i) {
        // Each picture starts one side plus a gap of 11 to the right of the last: with s = 111
        // they start at 10, 132 and 254.
        auto* button = new Button(QRectF(10 + (s + 11) * i, 10, s, s), contentView());
        button->setObjectName(QLatin1String(kButtonNames[i]));
        button->setBackgroundColor(Qt::transparent);
        // Tag 100 + i lets a tap handler find the star's place in the list.
        button->setTag(100 + i);
        m_buttons[i] = button;
        // The name sits 6 under the picture, and the count 6 under the name.
        m_names[i] = makeLabel(contentView(), QRectF(button->left(), button->bottom() + 6, s, 15),
            { .fontSize = 15, .color = Palette::kTitleText, .alignment = Qt::AlignHCenter, .name = kNameNames[i] });
        m_numbers[i] = makeLabel(contentView(), QRectF(button->left(), m_names[i]->bottom() + 6, s, 12),
            { .fontSize = 12, .color = Palette::kSecondaryText, .alignment = Qt::AlignHCenter, .name = kNumberNames[i] });
    }
}

void HardStarCell::setValueForHardStarCellWithAry(const QList<StarModel>& stars)
{
    if (stars.isEmpty())
        return;
    for (int i = 0; i < 3; ++i) {
        // Only the first three stars are shown; places beyond the list are hidden.
        const bool filled = i < stars.size();
        m_buttons[i]->setHidden(!filled);
        m_names[i]->setHidden(!filled);
        m_numbers[i]->setHidden(!filled);
        if (!filled)
            continue;
        const StarModel& star = stars.at(i);
        // The picture is loaded from the star's URL, with a bundled default image passed along.
        m_buttons[i]->setBackgroundImageWithURL(star.headImgURL, Button::Normal, ImageLibrary::imageNamed(QStringLiteral("hard_star_default.png")));
        m_names[i]->setText(star.starName);
        // The count of trails follows a fixed prefix.
        m_numbers[i]->setText(QStringLiteral("行程数%1").arg(star.trailCount));
    }
}
