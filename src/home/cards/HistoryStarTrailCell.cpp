/*
 * Lays out a row of two picture slots, each a button with a two-line title under it, and fills the
 * slots from a list of records. The static size helpers work only from the screen width, so the
 * constructor uses them for its frames and the table owner can use rowHeight for the row. The slot
 * buttons are tagged 100 and 101 and reached through the accessors.
 */
#include "home/cards/HistoryStarTrailCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

namespace {
const char* const kButtonNames[] = { "leftBtn", "rightBtn" };
const char* const kTitleNames[] = { "leftTitleLab", "rightTitleLab" };
} // namespace

// Leaves 10-point margins at both sides and between the pictures: a 390-wide screen gives (390 -
// 30) / 2 = 180.
double HistoryStarTrailCell::pictureWidth() { return (Screen::width() - 30) / 2; }

// Keeps a 344:260 aspect, so a 180-wide picture is 180 * 260 / 344 ≈ 136.05 tall.
double HistoryStarTrailCell::pictureHeight() { return pictureWidth() * 260 / 344; }

// Adds room for the 10-point top margin, the 6-point gap, the 36-point title and 6 points below
// it, which total 58.
double HistoryStarTrailCell::rowHeight() { return pictureHeight() + 58; }

HistoryStarTrailCell::HistoryStarTrailCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double b = pictureWidth();
    setFrame(QRectF(0, 0, Screen::width(), rowHeight()));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    for (int i = 0; i < 2; ++i) {
        // Slot i starts at 10 + (width + 10) * i, so with 180-wide pictures the right slot starts
        // at 190.
        auto* button = new Button(QRectF(10 + (b + 10) * i, 10, b, pictureHeight()), contentView());
        button->setObjectName(QLatin1String(kButtonNames[i]));
        button->setBackgroundColor(Qt::transparent);
        button->setTag(100 + i);
        m_buttons[i] = button;
        m_titles[i] = makeLabel(contentView(), QRectF(button->left(), button->bottom() + 6, b, 36),
            { .fontSize = 15, .color = Palette::kTitleText, .alignment = Qt::AlignHCenter, .name = kTitleNames[i] });
        m_titles[i]->setNumberOfLines(2);
    }
}

void HistoryStarTrailCell::setValueForHistoryStarTrailCellWithAry(const QList<RecommendModel>& records)
{
    // With an empty list the slots keep their last text, pictures and hidden state.
    if (records.isEmpty())
        return;
    for (int i = 0; i < 2; ++i) {
        // With one record the right slot is hidden, and records past the second are not read.
        const bool filled = i < records.size();
        m_buttons[i]->setHidden(!filled);
        m_titles[i]->setHidden(!filled);
        if (!filled)
            continue;
        m_buttons[i]->setBackgroundImageWithURL(
            records.at(i).imgURL, Button::Normal, ImageLibrary::imageNamed(QStringLiteral("history_startrail_default.png")));
        m_titles[i]->setText(records.at(i).title);
    }
}
