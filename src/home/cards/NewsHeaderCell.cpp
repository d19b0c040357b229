/*
 * Builds a full-width header row whose height follows the screen width: a picture, a dark shade at
 * 60% opacity over it, a centred title and a bordered button under the title. setValueForCell
 * fills only the picture and the title. The shade is added after the picture, and the title and
 * button after the shade, so each later view sits on top of the earlier ones.
 */
#include "home/cards/NewsHeaderCell.h"

#include "home/cards/HomeCardStyle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

// The row is 26/75 of the width: a 390-wide screen gives 135.2.
double NewsHeaderCell::rowHeight() { return Screen::width() * 26 / 75; }

NewsHeaderCell::NewsHeaderCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double W = Screen::width();
    setFrame(QRectF(0, 0, W, rowHeight()));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);

    m_headImgView = new ImageView(QRectF(0, 0, W, rowHeight()), contentView());
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    // The shade copies the picture's frame, so it covers the picture exactly.
    auto* shade = new View(m_headImgView->frame(), contentView());
    QColor shadeColor = HomeCardStyle::kHeaderShade;
    shadeColor.setAlphaF(0.6f);
    shade->setBackgroundColor(shadeColor);
    m_titleLab = makeLabel(contentView(), QRectF(40, 40, W - 80, Label::lineHeight(17)),
        { .fontSize = 17, .color = Qt::white, .alignment = Qt::AlignHCenter, .name = "titleLab" });
    // Centred as (W - 70) / 2 and placed 10 points under the title's single line.
    m_joinBtn = new Button(QRectF((W - 70) / 2, m_titleLab->bottom() + 10, 70, 28), contentView());
    m_joinBtn->setObjectName(QStringLiteral("joinBtn"));
    m_joinBtn->setTitle(QStringLiteral("参加讨论"));
    m_joinBtn->setTitleColor(Qt::white);
    m_joinBtn->setTitleFontSize(14);
    m_joinBtn->setBorderColor(Qt::white);
    m_joinBtn->setBorderWidth(1);
    m_joinBtn->setCornerRadius(4);
    m_joinBtn->setBackgroundColor(Qt::transparent);
}

void NewsHeaderCell::setValueForCell(const RecommendModel& model)
{
    // The bundled picture is passed as the fallback for the URL load.
    m_headImgView->setImageWithURL(model.imgURL, ImageLibrary::imageNamed(QStringLiteral("news_focus_default.png")));
    m_titleLab->setText(model.title);
}
