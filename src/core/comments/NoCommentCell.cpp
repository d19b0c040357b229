/*
 * A fixed 50-point row, with no selection highlight and no accessory, that shows kPrompt centred
 * across the screen's full width; it stands in a comment section that holds no comment.
 */
#include "core/comments/NoCommentCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

NoCommentCell::NoCommentCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), kRowHeight));
    setBackgroundColor(Palette::kPageBackground);
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);

    // The label covers the whole row, so AlignHCenter centres the prompt on the screen.
    m_promptLab = new Label(QRectF(0, 0, Screen::width(), kRowHeight), contentView());
    m_promptLab->setObjectName(QStringLiteral("promptLab"));
    m_promptLab->setFontSize(16);
    m_promptLab->setTextColor(Palette::kQuietText);
    m_promptLab->setTextAlignment(Qt::AlignHCenter);
    m_promptLab->setBackgroundColor(Qt::transparent);
    m_promptLab->setText(QString::fromUtf8(kPrompt));
}
