#pragma once

#include "core/comments/CommentModel.h"
#include "core/records/BarrageModel.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/scroll/TableViewCell.h"

class Button;
class Label;
class TextView;
class View;

// The row of one comment: the author's round head picture, name and time, and the comment below
// them on as many lines as it needs. Detail screens fill it from a CommentModel, the live room's
// chat list from a BarrageModel. Every server text shows as written (a name or comment holding
// markup, HTML or a link is shown as that text); only the reply markup is rendered: the
// "@name:" part of a reply gets its colour (ReplyMarkup).
//
// Hosts give a row the height getCellHeight() answers, set headBtn()'s tag to the row index +
// 1000 and attach their own action to it.
class CommentCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit CommentCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Fills every view of the row; a reused row keeps nothing of its last comment.
    void setValueForCell(const CommentModel& model);
    // The same from a live comment: its createTime shows where a comment shows createDate.
    void setData(const BarrageModel& model);

    static double getCellHeight(const CommentModel& model);
    static double getCellHeightByBarrage(const BarrageModel& model);
    // The rendered comment measured at the text width, rounded up to a whole point, + 62: the
    // 52 points above the text, 9 below it and the half-point line.
    static double heightForContent(const QString& content);
    // Where the comment's lines are laid out: the screen's width less 70.
    static double textWidth();

    Button* headBtn() const { return m_headBtn; }
    Label* nameLab() const { return m_nameLab; }
    Label* publishTimeLab() const { return m_publishTimeLab; }
    TextView* commentTextView() const { return m_commentTextView; }
    View* bottomLine() const { return m_bottomLine; }

    static constexpr double kHeightBesideText = 62;
    static constexpr double kTextTop = 52;
    static constexpr int kHeadButtonTagBase = 1000;
    static constexpr const char* kReuseIdentifier = "CommentCellID";
    static constexpr const char* kPlaceholderImage = "User_Head_Default.png";

private:
    void buildViews();
    void fill(const QString& time, const QString& name, const QString& headAddress, const QString& content);
    void layoutText(const AttributedString& styled);

    Button* m_headBtn = nullptr;
    Label* m_nameLab = nullptr;
    Label* m_publishTimeLab = nullptr;
    TextView* m_commentTextView = nullptr;
    View* m_bottomLine = nullptr;
};
