/*
 * Builds one task row and keeps it in step with a TaskListModel. setCellValueWithModel stores the
 * record and resets the icon, texts and top line. It then maps the record through buttonStateFor
 * to a ButtonState, which applyButtonState turns into the button's title and colours. A tap on the
 * button reaches the delegate only while the title reads the claim word, and it passes the stored
 * record, so nothing is claimed until setDelegate has been called.
 */
#include "mine/tasks/TaskListCell.h"

#include "core/chrome/SeparateLine.h"
#include "core/style/Palette.h"
#include "core/style/PaletteMine.h"
#include "mine/tasks/TaskListCellDelegate.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Both the Claim look and the tap test in stateBtnClick use this one string, so the two stay in
// agreement when it changes.
const QString kClaimTitle = u"领取奖励"_s;

Label* rowLabel(const QRectF& frame, View* parent, qreal fontSize, const QColor& color, const char* name)
{
    auto* label = new Label(frame, parent);
    label->setObjectName(QLatin1String(name));
    label->setFontSize(fontSize);
    label->setTextColor(color);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

TaskListCell::TaskListCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    View* content = contentView();
    m_iconImg = new ImageView(QRectF(15, 17, 22, 22), content);
    m_iconImg->setObjectName(u"iconImg"_s);
    // The labels run from x 52 to w - 100, stopping 10 points short of the button, which spans w -
    // 90 to w - 10.
    m_titleLab = rowLabel(QRectF(52, 11, w - 152, 17), content, 15, Palette::kTitleText, "titleLab");
    m_noticeLab = rowLabel(QRectF(52, 31, w - 152, 16), content, 14, Palette::kTaskQuietText, "noticeLab");
    m_stateBtn = new Button(QRectF(w - 90, 10, 80, 36), content);
    m_stateBtn->setObjectName(u"stateBtn"_s);
    m_stateBtn->setTitleFontSize(14);
    m_stateBtn->setCornerRadius(4);
    m_stateBtn->setClipsToBounds(true);
    m_stateBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { stateBtnClick(); }));
    // The bottom line ends at 55.7 + 0.3 = 56, the row height; only the top line's pointer is
    // kept, since only it is shown or hidden per row.
    SeparateLine::addSeparateLineWithFrame(this, QRectF(0, 55.7, w, 0.3));
    m_topLine = SeparateLine::addSeparateLineWithFrame(this, QRectF(0, 0, w, 0.3));
}

// The checks run in order and the first match wins: isGot "1" gives Got whatever the counts; done
// "2" with daily "3" gives Progress; done "3" with daily "3" gives Claim through equal text.
TaskListCell::ButtonState TaskListCell::buttonStateFor(const TaskListModel& model)
{
    const qint64 done = JsonText::integerFromText(model.doneTimes);
    const qint64 daily = JsonText::integerFromText(model.pointDailyTimes);
    const qint64 type = JsonText::integerFromText(model.type);
    if (JsonText::integerFromText(model.isGot) == 1)
        return ButtonState::Got;
    if (done < daily)
        return ButtonState::Progress;
    if (model.doneTimes == model.pointDailyTimes)
        return ButtonState::Claim;
    if (type == 1 && done == 1)
        return ButtonState::Claim;
    // This is reached only when done is not below daily, so with done 0 it applies when daily is 0
    // or less.
    if (type == 1 && daily <= 1 && done == 0)
        return ButtonState::NotDone;
    return ButtonState::None;
}

void TaskListCell::setCellValueWithModel(const TaskListModel& model, int row)
{
    m_tempModel = model;
    // The login task's icon is a taller picture.
    m_iconImg->setFrame(model.pointName == u"登录"_s ? QRectF(15, 14, 22, 28) : QRectF(15, 17, 22, 22));
    m_iconImg->setImageWithURL(model.iconImgUrl);
    m_titleLab->setText(model.pointName);
    m_noticeLab->setText(TaskListModel::shortDescription(model.pointDescribe));
    // Reused cells move between rows, so the line is hidden again on every row but the first.
    m_topLine->setHidden(row != 0);
    applyButtonState(buttonStateFor(model));
}

void TaskListCell::applyButtonState(ButtonState state)
{
    // Each state sets the whole look: a reused row may have shown another state.
    QString title;
    QColor titleColor = Palette::kTextOnAccent;
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    switch (state) {
    case ButtonState::Got:
        title = u"已完成"_s;
        titleColor = border = Palette::kTaskDoneLine;
        borderWidth = 1;
        break;
    case ButtonState::Progress:
        // The counts' own text: done "2" and daily "3" read "2/3".
        title = u"%1/%2"_s.arg(m_tempModel.doneTimes, m_tempModel.pointDailyTimes);
        fill = Palette::kTaskPendingFill;
        break;
    case ButtonState::Claim:
        title = kClaimTitle;
        titleColor = border = Palette::kTaskClaimLine;
        borderWidth = 1;
        break;
    case ButtonState::NotDone:
        title = u"未完成"_s;
        fill = Palette::kTaskPendingFill;
        break;
    // None leaves the defaults: no title, a transparent fill and border, and zero border width.
    case ButtonState::None:
        break;
    }
    m_stateBtn->setTitle(title);
    m_stateBtn->setTitleColor(titleColor);
    m_stateBtn->setBackgroundColor(fill);
    m_stateBtn->setBorderColor(border);
    m_stateBtn->setBorderWidth(borderWidth);
}

void TaskListCell::stateBtnClick()
{
    // The title is the only trace of the state that the cell keeps, so a tap in any other look
    // does nothing.
    if (m_stateBtn->currentTitle() == kClaimTitle && m_delegate)
        m_delegate->getAwardClickWithModel(m_tempModel);
}
