/*
 * Builds the date header. The content gets the settings background and a centred, full-width,
 * 12-point label placed 26 points down, so in a 38-point header the label fills the bottom 12.
 */
#include "mine/chat/ChatDateView.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

ChatDateView::ChatDateView(const QString& reuseIdentifier, QWidget* parent)
    : TableViewHeaderFooterView(reuseIdentifier, parent)
{
    contentView()->setBackgroundColor(Palette::kSettingsBackground);
    m_dateLab = new Label(QRectF(0, 26, Screen::width(), 12), contentView());
    m_dateLab->setObjectName(QStringLiteral("dateLab"));
    m_dateLab->setTextColor(Palette::kHintText);
    m_dateLab->setTextAlignment(Qt::AlignCenter);
    m_dateLab->setFontSize(12);
    m_dateLab->setBackgroundColor(Qt::transparent);
}
