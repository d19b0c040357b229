#pragma once

#include "mine/chat/FeedbackModel.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;

// One message as a speech bubble: the user's own on the right, the other side's on the left. In
// a private chat each message has its sender's head image beside it; feedback shows none.
class ChatCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ChatCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // `type` 0: a private message; otherwise feedback.
    void refreshDataWithModel(const FeedbackModel& model, int type);

    // The text's measured size (width as measured, height rounded up to a whole point).
    static QSizeF getChatContentSize(const QString& content, int type);
    static double getChatCellHeight(const QString& content, int type);

    ImageView* chatHeadImgView() const { return m_chatHeadImgView; }
    ImageView* chatImgView() const { return m_chatImgView; }
    ImageView* replyImgView() const { return m_replyImgView; }
    Label* chatLab() const { return m_chatLab; }

private:
    void instancePrivateMsgWithModel(const FeedbackModel& model);
    void instanceFeedbackDataWithModel(const FeedbackModel& model);
    // Puts the text in the bubble, sized around it, with the text shifted by `shift` points.
    void fillBubble(ImageView* bubble, const QString& content, const QSizeF& textSize, const QPointF& origin, double shift);

    ImageView* m_chatHeadImgView = nullptr;
    ImageView* m_chatImgView = nullptr;
    ImageView* m_replyImgView = nullptr;
    Label* m_chatLab = nullptr;
};
