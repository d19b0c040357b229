/*
 * Lays out and fills one row of the discover hub. The constructor places the icon, title, count
 * label, arrow and separator at fixed offsets, measured from the screen width. loadDataWithImgStr
 * then fills them for a given row: it shows the count only on row 0 and widens the separator on
 * the last row.
 */
#include "discover/hub/FindCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {
// kCountGrey is both the count label's plain text colour and the base run of its styled text, so
// the two agree.
const QColor kCountGrey(123, 123, 123);
const QColor kAccent(255, 97, 2);
} // namespace

FindCell::FindCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    m_cellIconImgView = new ImageView(QRectF(21, 14, 20, 20), contentView());
    m_cellTitleLab = new Label(QRectF(50, 16.5, 60, 15), contentView());
    m_cellTitleLab->setObjectName(QStringLiteral("cellTitleLab"));
    m_cellTitleLab->setFontSize(15);
    m_cellTitleLab->setTextColor(Palette::kTitleText);
    // The label ends 37 points from the right edge, 8 points before the arrow at w - 29; on a
    // 375-wide screen it spans 238 to 338 and the arrow starts at 346.
    m_numberLab = new Label(QRectF(w - 137, 18, 100, 12), contentView());
    m_numberLab->setObjectName(QStringLiteral("numberLab"));
    m_numberLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_numberLab->setFontSize(12);
    m_numberLab->setTextColor(kCountGrey);
    auto* arrow = new ImageView(QRectF(w - 29, 17.25, 8, 13.5), contentView());
    arrow->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")));
    // The separator is inset 10 points on each side and sits at y 47.5, just inside the 48-point
    // row.
    m_separator = new View(QRectF(10, 47.5, w - 20, 0.25), contentView());
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setBackgroundColor(Palette::kSeparator);
}

void FindCell::loadDataWithImgStr(const QString& imgStr, const QString& title, const QString& taskNum, int row, int arrayCount)
{
    m_cellIconImgView->setImage(ImageLibrary::named(imgStr));
    m_cellTitleLab->setText(title);
    // A reused cell would otherwise keep row 0's count, so other rows both hide the label and get
    // an empty text.
    m_numberLab->setHidden(row != 0);
    m_numberLab->setAttributedText(setLabelAttributeWithString(row == 0 ? taskNum : QString()));
    const double w = Screen::width();
    // Only the last row, row == arrayCount - 1, gets a separator running the full width; every
    // other row gets back the inset line.
    m_separator->setFrame(row == arrayCount - 1 ? QRectF(0, 47.5, w, 0.25) : QRectF(10, 47.5, w - 20, 0.25));
}

AttributedString FindCell::setLabelAttributeWithString(const QString& text)
{
    AttributedString styled(text);
    if (text.isEmpty())
        return styled;
    // For "3/5" the grey run covers all three characters; the slash is at 1, so the accent run
    // added after it covers "3/".
    styled.addRun({ .start = 0, .length = int(text.size()), .color = kCountGrey, .fontSize = 12, .bold = {}, .link = {} });
    const int slash = int(text.indexOf(QLatin1Char('/')));
    if (slash >= 0)
        styled.addRun({ .start = 0, .length = slash + 1, .color = kAccent, .fontSize = {}, .bold = {}, .link = {} });
    return styled;
}
