/*
 * Builds one points-log row at the screen's width: a left title and a right value on one line, a
 * bottom separator that always shows, and a top separator that loadDataWithModel shows only on a
 * section's first row, so rows never draw a doubled line between them.
 */
#include "mine/points/ScoreDetailCell.h"

#include "core/chrome/SeparateLine.h"
#include "core/style/PaletteMine.h"
#include "mine/points/ScoreDetailModel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

using namespace Qt::Literals::StringLiterals;

ScoreDetailCell::ScoreDetailCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setSelectionStyle(SelectionStyle::None);
    const auto rowLabel = [this](const QRectF& frame, Qt::Alignment alignment, const QString& name) {
        auto* label = new Label(frame, contentView());
        label->setObjectName(name);
        label->setFontSize(15);
        label->setTextColor(Palette::kPointsLogRowText);
        label->setTextAlignment(alignment | Qt::AlignVCenter);
        label->setBackgroundColor(Qt::transparent);
        return label;
    };
    // On a 375-point screen the title spans 10 to 187.5 and the value 187.5 to 365, each keeping a
    // 10-point margin on its outer side.
    m_titleLab = rowLabel(QRectF(10, 15, w / 2 - 10, 15), Qt::AlignLeft, u"titleLab"_s);
    m_valueLab = rowLabel(QRectF(w / 2, 15, w / 2 - 10, 15), Qt::AlignRight, u"valueLab"_s);
    m_topLine = SeparateLine::addSeparateLineWithFrame(this, QRectF(0, 0.3, w, 0.3));
    // It sits at 44.7 so its 0.3 thickness ends on the 45-point kRowHeight.
    SeparateLine::addSeparateLineWithFrame(this, QRectF(0, 44.7, w, 0.3));
}

void ScoreDetailCell::loadDataWithModel(const ScoreDetailModel& model, int row)
{
    m_titleLab->setText(model.pointName);
    m_valueLab->setText(model.awardPoint);
    // Only row 0 shows this line.
    m_topLine->setHidden(row != 0);
}
