/*
 * Lays out one chat or feedback message as a bubble. The constructor makes a round head image, two
 * stretchable bubbles (green and white) and one text label. refreshDataWithModel sets the row
 * height from the measured text, picks a side, and calls fillBubble. fillBubble shows one bubble,
 * hides the other and moves the single label into the one shown. The static size helpers let the
 * table work out row heights without a cell, using the same text widths as the layout.
 */
#include "mine/chat/ChatCell.h"

#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/EdgeInsets.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kFontSize = 15;
constexpr double kHeadSize = 35;
constexpr double kTop = 13;
// Caps keep the bubble image's edges from stretching when it is sized to the text.
const EdgeInsets kBubbleCaps{ 18, 10, 8, 10 };

ImageView* makeBubble(const QString& image, QWidget* parent, const char* name)
{
    auto* bubble = new ImageView(parent);
    bubble->setObjectName(QLatin1String(name));
    bubble->setImage(ImageLibrary::named(image), kBubbleCaps);
    return bubble;
}

} // namespace

ChatCell::ChatCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setFrame(QRectF(0, 0, Screen::width(), 44));
    setSelectionStyle(SelectionStyle::None);
    setAccessoryType(AccessoryType::None);
    setBackgroundColor(Qt::transparent);
    View* content = contentView();
    content->setBackgroundColor(Qt::transparent);
    m_chatHeadImgView = new ImageView(QRectF(10, kTop, kHeadSize, kHeadSize), content);
    m_chatHeadImgView->setObjectName(u"chatHeadImgView"_s);
    m_chatHeadImgView->setCornerRadius(kHeadSize / 2);
    m_chatHeadImgView->setClipsToBounds(true);
    m_chatImgView = makeBubble(u"chat_green_bg.png"_s, content, "chatImgView");
    m_replyImgView = makeBubble(u"chat_white_bg.png"_s, content, "replyImgView");
    m_chatLab = new Label(content);
    m_chatLab->setObjectName(u"chatLab"_s);
    m_chatLab->setTextColor(Palette::kInputText);
    m_chatLab->setTextAlignment(Qt::AlignLeft);
    m_chatLab->setFontSize(kFontSize);
    m_chatLab->setBackgroundColor(Qt::transparent);
    // Zero lines lets the label wrap onto as many lines as the text needs.
    m_chatLab->setNumberOfLines(0);
}

QSizeF ChatCell::getChatContentSize(const QString& content, int type)
{
    // Private messages leave room for the head picture, so their text is 50 points narrower: on a
    // 375-wide screen, 253 against 303.
    const double limit = type == 0 ? Screen::width() - 122 : Screen::width() - 72;
    const QSizeF measured = TextMetrics::sizeInBox(content, kFontSize, QSizeF(limit, std::numeric_limits<float>::max()));
    // Height is rounded up so the last line is never cut: 40.3 becomes 41.
    return QSizeF(measured.width(), std::ceil(static_cast<float>(measured.height())));
}

// The bubble starts 13 points down and is 18 taller than the text, which adds 31.
double ChatCell::getChatCellHeight(const QString& content, int type) { return getChatContentSize(content, type).height() + 31; }

void ChatCell::refreshDataWithModel(const FeedbackModel& model, int type)
{
    // Uses getChatCellHeight, so the height the table computed and the cell agree.
    setHeight(getChatCellHeight(model.content, type));
    if (type == 0)
        instancePrivateMsgWithModel(model);
    else
        instanceFeedbackDataWithModel(model);
}

void ChatCell::instancePrivateMsgWithModel(const FeedbackModel& model)
{
    m_chatHeadImgView->setHidden(false);
    m_chatHeadImgView->setImageWithURL(model.headImgUrl, ImageLibrary::imageNamed(u"User_Head_Default"_s));
    const QSizeF text = getChatContentSize(model.content, 0);
    const double bubbleWidth = text.width() + 20;
    // A message counts as the user's own only if it has a sender equal to the logged-in id; a null
    // sender is never own.
    const bool own = !model.sender.isNull() && model.sender == LoginInfo::sharedInstance().userID();
    const double w = frameWidth();
    if (own) {
        m_chatHeadImgView->setLeft(w - kHeadSize - 10);
        // Own message on the right: the head is 10 from the edge and the bubble ends 5 points left
        // of the head.
        fillBubble(m_chatImgView, model.content, text, QPointF(w - kHeadSize - bubbleWidth - 15, kTop), -3);
    } else {
        m_chatHeadImgView->setLeft(10);
        fillBubble(m_replyImgView, model.content, text, QPointF(m_chatHeadImgView->right() + 5, kTop), 3);
    }
}

void ChatCell::instanceFeedbackDataWithModel(const FeedbackModel& model)
{
    m_chatHeadImgView->setHidden(true);
    const QSizeF text = getChatContentSize(model.content, 1);
    const double bubbleWidth = text.width() + 20;
    // Feedback has no heads. When isUserIdea reads as 1 the bubble sits 10 from the right;
    // otherwise it sits 10 from the left.
    if (JsonText::integerFromText(model.isUserIdea) == 1)
        fillBubble(m_chatImgView, model.content, text, QPointF(frameWidth() - 10 - bubbleWidth, kTop), -3);
    else
        fillBubble(m_replyImgView, model.content, text, QPointF(10, kTop), 3);
}

void ChatCell::fillBubble(ImageView* bubble, const QString& content, const QSizeF& textSize, const QPointF& origin, double shift)
{
    // Cells are reused, so the bubble not used this time must be hidden.
    ImageView* other = bubble == m_chatImgView ? m_replyImgView : m_chatImgView;
    other->setHidden(true);
    bubble->setHidden(false);
    bubble->setFrame(QRectF(origin, QSizeF(textSize.width() + 20, textSize.height() + 18)));
    // The one label moves into whichever bubble shows, so the frame below is in that bubble's
    // coordinates.
    m_chatLab->setParent(bubble);
    m_chatLab->show();
    m_chatLab->setText(content);
    const QRectF frame(QPointF(0, 0), textSize);
    // Centres the text, then moves it by shift. For a 100×20 text the bubble is 120×38; with shift
    // −3 the label sits at (7, 9).
    m_chatLab->setFrame(frame.translated(bubble->frameWidth() / 2 - textSize.width() / 2 + shift, bubble->frameHeight() / 2 - textSize.height() / 2));
}
