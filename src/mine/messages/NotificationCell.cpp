/*
 * Builds a fixed-height notice row: an icon that never changes, a title, the body inside a tinted
 * band, and the send time. The constructor creates and places all views. refreshDataWithModel sets
 * only the three texts, so every notice takes the same 95 points whatever its length.
 */
#include "mine/messages/NotificationCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// Left-aligned and vertically centred; unlike the message row's helper, it leaves the number of
// lines as the Label default.
Label* makeLabel(const QRectF& frame, View* parent, qreal fontSize, const QColor& color, const char* name)
{
    auto* label = new Label(frame, parent);
    label->setObjectName(QLatin1String(name));
    label->setFontSize(fontSize);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

NotificationCell::NotificationCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();

    m_headImgView = new ImageView(QRectF(10, 10, 40, 40), content);
    // Set once here; refreshDataWithModel never changes it, so each notice shows the same icon.
    m_headImgView->setImage(ImageLibrary::named(QStringLiteral("notification_icon")));
    m_titleLab = makeLabel(QRectF(65, 10, w - 200, 14), content, 14, Palette::kStrongTitleText, "titleLab");
    m_contentBgView = new View(QRectF(65, 34, w - 75, 30), content);
    m_contentBgView->setBackgroundColor(Palette::kMessageBand);
    // Fills the band's full 30-point height and is inset 5 points on the left.
    m_contentTitleLab = makeLabel(QRectF(5, 0, m_contentBgView->frameWidth() - 5, m_contentBgView->frameHeight()), m_contentBgView, 17,
        Palette::kRowTitleText, "contentTitleLab");
    // The band ends at 64, so the date starts 10 points below it.
    m_dateLab = makeLabel(QRectF(65, 74, m_contentBgView->frameWidth(), 10), content, 14, Palette::kHintText, "dateLab");
    // The last half point of the 95-point row.
    m_separateLine = new View(QRectF(65, 94.5, w - 65, 0.5), content);
    m_separateLine->setBackgroundColor(Palette::kSeparator);
}

void NotificationCell::refreshDataWithModel(const NotificationModel& model)
{
    m_titleLab->setText(model.title);
    m_contentTitleLab->setText(model.content);
    m_dateLab->setText(model.sendTime);
}
