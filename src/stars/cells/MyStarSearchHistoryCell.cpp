/*
 * Builds a history row at the screen width and a 45-point height. Its label and line are added to
 * the cell itself rather than to its content view.
 */
#include "stars/cells/MyStarSearchHistoryCell.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kTextLeft = 60;
constexpr double kLineInset = 10;

} // namespace

MyStarSearchHistoryCell::MyStarSearchHistoryCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, parent)
{
    const double w = Screen::width();
    setFrame(QRectF(0, 0, w, kRowHeight));
    setBackgroundColor(Palette::kSearchHistoryRow);

    // The label runs from x 60 to 10 points short of the right edge, and is 15 high at y 15.
    m_historyTitleLabel = new Label(QRectF(kTextLeft, 15, w - 70, 15), this);
    m_historyTitleLabel->setObjectName(QStringLiteral("historyTitleLabel"));
    m_historyTitleLabel->setFontSize(15);
    m_historyTitleLabel->setTextColor(Palette::kFollowRowName);
    m_historyTitleLabel->setText(QStringLiteral("搜索历史，搜索历史，搜索历史"));

    auto* line = new View(QRectF(kLineInset, 44, w - 2 * kLineInset, 1), this);
    line->setObjectName(QStringLiteral("historyLine"));
    line->setBackgroundColor(Palette::kSeparator);
}
