#pragma once

#include "mine/messages/MyCommentModel.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/scroll/TableViewCell.h"

class ImageView;
class Label;
class View;

// A comment of the message centre: the author's head image, who replied to whom and the text, the
// title of what was commented on in a tinted band, and the time. Everything below the text moves
// with the text's height.
class MyCommentCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit MyCommentCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void reloadDataWithModel(const MyCommentModel& model);

    // The row text with the first "我" and the first `key` of its part before the "：" that ends
    // the name coloured; everything shown as plain text.
    static AttributedString setAttributeWithContent(const QString& content, const QString& key);

    static double heightForRow(const MyCommentModel& model) { return model.commentTextHeight + 82; }

    Label* commentLabel() const { return m_commentLabel; }
    Label* titleLabel() const { return m_titleLabel; }
    Label* dateLabel() const { return m_dateLabel; }
    View* titleBgView() const { return m_titleBgView; }
    View* separateLine() const { return m_separateLine; }
    const MyCommentModel& model() const { return m_model; }

    static constexpr QColor kKeyColor{ 218, 68, 21 };

private:
    ImageView* m_headImg = nullptr;
    Label* m_commentLabel = nullptr;
    View* m_titleBgView = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_dateLabel = nullptr;
    View* m_separateLine = nullptr;
    MyCommentModel m_model;
};
