/*
 * Builds one row of the tips list as a panel-coloured card with a round head picture, nickname,
 * time and a separator, then the tip's text, laid out in one of two ways fixed at construction by
 * the reuse identifier. The picture kind puts an 112×80 picture left of the text and clips the
 * text to 80 points. The text-only kind lets the text and the card grow with it. heightForRow and
 * setData measure the text the same way through textHeight, so the height the table asks for
 * matches the card that setData sizes.
 */
#include "trails/tips/BrokeCell.h"

#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>

namespace {
// The picture row is 8 points taller than its 140-point card, leaving a gap under each card.
constexpr double kPictureRowHeight = 148;
constexpr double kCardHeight = 140;
constexpr double kPictureHeight = 80;
constexpr double kTextFont = 14;
} // namespace

BrokeCell::BrokeCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    // Every width in the cell comes from the screen width, not from the table's width.
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kPictureRowHeight));
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    setBackgroundColor(Qt::transparent);

    m_whiteView = new View(QRectF(0, 0, w, kCardHeight), contentView());
    m_whiteView->setBackgroundColor(Palette::kPanelBackground);
    m_headBtn = new Button(QRectF(10, 10, 20, 20), m_whiteView);
    m_headBtn->setObjectName(QStringLiteral("headBtn"));
    m_headBtn->setCornerRadius(10);
    m_headBtn->setClipsToBounds(true);
    m_headBtn->setBackgroundColor(Qt::transparent);
    // Right-aligned time label whose right edge sits 10 points in from the screen edge.
    m_timeLab = new Label(QRectF(w - 110, 0, 100, 40), m_whiteView);
    m_timeLab->setObjectName(QStringLiteral("timeLab"));
    m_timeLab->setTextColor(Palette::kSecondaryText);
    m_timeLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLab->setFontSize(12);
    // The name fills the space between the head button and the time label: at width 375 it starts
    // at 35 and is 265 - 5 - 35 = 225 wide.
    const double nameLeft = m_headBtn->right() + 5;
    m_nameLab = new Label(QRectF(nameLeft, 0, m_timeLab->left() - 5 - nameLeft, 40), m_whiteView);
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_nameLab->setTextColor(Palette::kTitleText);
    m_nameLab->setFontSize(12);
    // The half-point line lies on the name row's last half point (39.5 to 40), so the content
    // below starts at 40 + 10 = 50.
    auto* line = new View(QRectF(10, m_nameLab->bottom() - 0.5, w - 20, 0.5), m_whiteView);
    line->setBackgroundColor(Palette::kRowSeparator);

    // Only this kind creates m_imgView, and setData tells the two kinds apart by that pointer
    // alone.
    if (reuseIdentifier == withImageIdentifier()) {
        m_imgView = new ImageView(QRectF(10, line->bottom() + 10, 112, kPictureHeight), m_whiteView);
        m_imgView->setObjectName(QStringLiteral("imgView"));
        m_imgView->setContentMode(ContentMode::AspectFill);
        m_imgView->setClipsToBounds(true);
        // The text starts 10 points right of the picture and keeps a 10-point right margin: at
        // width 375 it is 375 - 122 - 20 = 233 wide.
        m_contentLab = new Label(QRectF(m_imgView->right() + 10, m_imgView->top(), w - m_imgView->right() - 20, kPictureHeight), m_whiteView);
        m_contentLab->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    } else {
        // Zero height for now; setData sets it from the measured text.
        m_contentLab = new Label(QRectF(10, line->bottom() + 10, w - 20, 0), m_whiteView);
        m_contentLab->setLineBreakMode(Label::LineBreakMode::WordWrap);
    }
    m_contentLab->setObjectName(QStringLiteral("contentLab"));
    m_contentLab->setTextColor(Palette::kTitleText);
    m_contentLab->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLab->setFontSize(kTextFont);
    // No line limit; the height setData gives the label decides how many lines show.
    m_contentLab->setNumberOfLines(0);
}

// An empty picture address selects the text-only kind, so a dequeued cell always has the layout
// its data needs.
QString BrokeCell::identifierForData(const BrokeModel& model) { return model.imgURL.isEmpty() ? noImageIdentifier() : withImageIdentifier(); }

double BrokeCell::textHeight(const QString& text, double width)
{
    // Rounds up to a whole point so the last line is not cut off: a measured 33.2 becomes 34.
    return std::ceil(float(MyTools::heightForTextWithTextWidth(width, text, kTextFont)));
}

double BrokeCell::heightForRow(const BrokeModel& model)
{
    // A picture row has a fixed height whatever the text, because its text is clipped at 80
    // points.
    if (!model.imgURL.isEmpty())
        return kPictureRowHeight;
    // The width is the text-only label's width. The 68 is the 50 points above the text, plus the 8
    // the card keeps below it, plus 10 under the card. For example, text 34 high gives a 102-point
    // row.
    return textHeight(model.content, Screen::width() - 20) + 68;
}

void BrokeCell::setData(const BrokeModel& model)
{
    m_nameLab->setText(model.nickName);
    m_timeLab->setText(model.createTime);
    m_contentLab->setText(model.content);
    m_headBtn->setImageWithURL(model.headImgURL, Button::Normal, ImageLibrary::imageNamed(QStringLiteral("icon_mireloCartoon.png")));
    // Measured at the label's own width, which is narrower in the picture kind (w - 142) than in
    // the text-only kind (w - 20).
    const double h = textHeight(model.content, m_contentLab->frameWidth());
    if (m_imgView) {
        m_imgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QStringLiteral("news_list_default.png")));
        m_contentLab->setHeight(std::min(h, kPictureHeight));
    } else {
        m_contentLab->setHeight(h);
        // Only the text-only card grows, ending 8 points below the text.
        m_whiteView->setHeight(m_contentLab->bottom() + 8);
    }
}
