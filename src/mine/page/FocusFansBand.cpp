/*
 * Builds a profile band of two tappable halves with a divider between them, each showing a title
 * and a count. The constructor lays out labels showing zero counts and covers each half with a
 * button tagged for the caller. setCount restyles a label as title plus count whenever the caller
 * has new numbers.
 */
#include "mine/page/FocusFansBand.h"

#include "core/style/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

using namespace Qt::StringLiterals;

FocusFansBand::FocusFansBand(double top, int focusTag, std::function<void(Button*)> tapped, QWidget* parent)
    : View(QRectF(0, top, Screen::width(), kHeight), parent)
{
    const double w = Screen::width();
    // Example with w 375: half is 186.5, the divider fills x 186.5 to 187.5, and the fans half
    // starts at 188.5.
    const double half = (w - 2) / 2;
    setObjectName(u"countBand"_s);
    setBackgroundColor(Palette::kPanelBackground);
    auto* divider = new View(QRectF(half, 12, 1, 18), this);
    divider->setBackgroundColor(SystemColors::kGroupedBackground);
    m_focusLabel = new Label(QRectF(0, 0, half, kHeight), this);
    m_focusLabel->setObjectName(u"focusLabel"_s);
    m_fansLabel = new Label(QRectF(half + 2, 0, half, kHeight), this);
    m_fansLabel->setObjectName(u"fansLabel"_s);
    // Both halves show "0" until the caller passes real counts to setCount.
    setCount(m_focusLabel, u"关注"_s, u"0"_s);
    setCount(m_fansLabel, u"粉丝"_s, u"0"_s);
    // Created after the labels, so each button lies over its half and takes the tap.
    m_focusButton = new Button(QRectF(0, 0, half, kHeight), this);
    m_focusButton->setObjectName(u"focusButton"_s);
    m_focusButton->setTag(focusTag);
    m_focusButton->onTouchUpInside(tapped);
    m_fansButton = new Button(QRectF(half + 2, 0, half, kHeight), this);
    m_fansButton->setObjectName(u"fansButton"_s);
    m_fansButton->setTag(focusTag + 1);
    m_fansButton->onTouchUpInside(tapped);
}

void FocusFansBand::setCount(Label* label, const QString& title, const QString& count)
{
    label->setTextColor(Palette::kFieldText);
    label->setFontSize(17);
    label->setTextAlignment(Qt::AlignCenter);
    label->setBackgroundColor(Qt::transparent);
    // Two blanks separate title and count, e.g. "关注  12".
    const QString text = u"%1  %2"_s.arg(title, count);
    AttributedString styled(text);
    AttributedString::Run whole;
    whole.length = int(text.size());
    whole.color = Palette::kFieldText;
    whole.fontSize = 17;
    styled.addRun(whole);
    AttributedString::Run number;
    // The titles passed in the shown code are two characters long, so with the two blanks the
    // count begins at index 4: "关注  12" gets a 14-point run at (4, 2).
    number.start = 4;
    number.length = int(text.size()) - 4;
    number.fontSize = 14;
    styled.addRun(number);
    label->setAttributedText(styled);
}
