/*
 * Lays out the shared drop-down entry once, in the constructor. The row has the given width and a
 * fixed height. A grey label is inset on both sides, and a one-point line image runs along the
 * row's bottom, spanning only the label's width.
 */
#include "trails/filter/FilterEntryCell.h"

#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
// Gap on each side of the label; the label's width is the row's width less twice this gap.
constexpr double kLabelInset = 10;
}

FilterEntryCell::FilterEntryCell(double rowWidth, const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, rowWidth, kRowHeight));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);

    m_label = new Label(QRectF(kLabelInset, 0, rowWidth - 2 * kLabelInset, kRowHeight), contentView());
    m_label->setFontSize(Metrics::kBodyFontSize);
    m_label->setTextColor(Palette::kSecondaryText);
    m_label->setTextAlignment(Qt::AlignLeft);
    m_label->setBackgroundColor(Qt::transparent);

    auto* line = new ImageView(QRectF(m_label->left(), kRowHeight - 1, m_label->frameWidth(), 1), contentView());
    line->setObjectName(QStringLiteral("entryLine"));
    line->setContentMode(ContentMode::ScaleToFill);
    line->setImage(ImageLibrary::named(QStringLiteral("AllStarTrail_H_Line.png")));
}
