/*
 * Builds a fixed-height row with a picture on the left, a title and a two-line sub-title beside
 * it, a two-line follow count on the right and a hairline at the bottom. setValueForCell fills
 * them from a trail record and builds the count as styled text, so each setting of the value
 * replaces the count's runs.
 */
#include "home/cards/RecommendStarTrailCell.h"

#include "core/style/Palette.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

RecommendStarTrailCell::RecommendStarTrailCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double W = Screen::width();
    setFrame(QRectF(0, 0, W, kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    View* content = contentView();

    m_imgView = new ImageView(QRectF(10, 10, 65, 49), content);
    m_imgView->setObjectName(QStringLiteral("imgView"));
    // The text column begins 10 points right of the picture, at x = 85. On a 390-wide screen its
    // width is 390 - 75 - 98 = 217.
    const double left = m_imgView->right() + 10;
    const double width = W - m_imgView->right() - 98;
    m_titleLab = makeLabel(content, QRectF(left, m_imgView->top(), width, 15), { .fontSize = 15, .color = Palette::kTitleText, .name = "titleLab" });
    m_aboutLab = makeLabel(content, QRectF(left, m_titleLab->bottom() + 8, width, 2 * Label::lineHeight(12)),
        { .fontSize = 12, .color = Palette::kSecondaryText, .name = "aboutLab" });
    m_aboutLab->setNumberOfLines(2);
    // The count column starts 18 points right of the title column and spans the row's full height.
    m_attentionNumLab = makeLabel(content, QRectF(m_titleLab->right() + 18, 0, 60, kRowHeight),
        { .fontSize = 12, .color = Palette::kHighlightText, .alignment = Qt::AlignHCenter, .name = "attentionNumLab" });
    m_attentionNumLab->setNumberOfLines(2);
    // At y = 68.5 it fills the last half point of the 69-point row.
    m_bottomLine = new View(QRectF(10, 68.5, W - 20, 0.5), content);
    m_bottomLine->setObjectName(QStringLiteral("bottomLine"));
    m_bottomLine->setBackgroundColor(Palette::kRowSeparator);
}

void RecommendStarTrailCell::setValueForCell(const StarTrailModel& model)
{
    m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QStringLiteral("startrail_today_default.png")));
    m_titleLab->setText(model.title);
    m_aboutLab->setText(model.viceTitle);

    // The count large over "想追" small, centred, with room between the lines.
    AttributedString count(QStringLiteral("%1\n想追").arg(model.collectCount));
    // digits is the length of the count text. For "128" the first run covers characters 0 to 2 at
    // 18 points, and the second starts at 3 and covers the newline and the two characters after it
    // at 12 points.
    const int digits = int(model.collectCount.size());
    count.addRun({ .start = 0, .length = digits, .color = Palette::kHighlightText, .fontSize = 18, .bold = {}, .link = {} });
    count.addRun({ .start = digits, .length = 3, .color = Palette::kHighlightText, .fontSize = 12, .bold = {}, .link = {} });
    count.setParagraphStyle({ .lineSpacing = 4 });
    m_attentionNumLab->setAttributedText(count);
}
