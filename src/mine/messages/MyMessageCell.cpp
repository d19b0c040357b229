/*
 * Builds a fixed-height conversation row and fills its texts and head image from a MyMessageModel.
 * The constructor creates every view once through the single-line label helper.
 * refreshDataWithModel only replaces content, so a reused cell keeps its geometry.
 */
#include "mine/messages/MyMessageCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// Each label gets one line, a transparent background and vertical centring added to the given
// horizontal alignment.
Label* makeLabel(const QRectF& frame, View* parent, qreal fontSize, const QColor& color, Qt::Alignment alignment, const char* name)
{
    auto* label = new Label(frame, parent);
    label->setObjectName(QLatin1String(name));
    label->setFontSize(fontSize);
    label->setTextColor(color);
    label->setTextAlignment(alignment | Qt::AlignVCenter);
    label->setNumberOfLines(1);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

MyMessageCell::MyMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();

    m_headImg = new ImageView(QRectF(10, 10, 45, 45), content);
    m_headImg->setObjectName(QStringLiteral("headImg"));
    m_headImg->setBackgroundColor(Palette::kPicturePlaceholder);
    // Half the 45-point side, so the clipped image shows as a circle.
    m_headImg->setCornerRadius(22.5);
    m_headImg->setClipsToBounds(true);
    // The name spans x 65 to w - 135 and the right-aligned date spans w - 130 to w - 10, leaving 5
    // points between them.
    m_nameLabel = makeLabel(QRectF(65, 10, w - 200, 14), content, 12, Palette::kSecondaryText, Qt::AlignLeft, "nameLabel");
    m_contentLabel = makeLabel(QRectF(65, 40, w - 70, 14), content, 15, Palette::kTitleText, Qt::AlignLeft, "contentLabel");
    m_dateLabel = makeLabel(QRectF(w - 130, 10, 120, 14), content, 10, Palette::kHintText, Qt::AlignRight, "dateLabel");
    // Sits on the last half point of the 65-point row, from x 10 to the right edge.
    m_separateLine = new View(QRectF(10, 64.5, w - 10, 0.5), content);
    m_separateLine->setObjectName(QStringLiteral("separateLine"));
    m_separateLine->setBackgroundColor(Palette::kSeparator);
}

// Sets no frames, so long texts are cut to the one line the labels allow.
void MyMessageCell::refreshDataWithModel(const MyMessageModel& model)
{
    m_headImg->setImageWithURL(model.headImgUrl, ImageLibrary::imageNamed(QStringLiteral("User_Head_Default")));
    m_nameLabel->setText(model.nickName);
    m_contentLabel->setText(model.content);
    m_dateLabel->setText(model.createDateStr);
}
