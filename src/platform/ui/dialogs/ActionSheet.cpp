/*
 * Lays out and animates an action sheet on DialogOverlay, which keeps the buttons and their roles.
 * buildPanel() stacks the title, the message and the non-cancel choices in one rounded card, with
 * the cancel button in a second card below it. It also records m_sheetHeight, which placePanel()
 * needs: that function does nothing until m_sheet exists. Clicks and dismissals go to the delegate
 * when one is set.
 */
#include "platform/ui/dialogs/ActionSheet.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/SystemColors.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr qreal kCornerRadius = 13;
constexpr qreal kHeaderPadding = 14;
constexpr qreal kHeaderInset = 16;
constexpr qreal kHairline = 0.5;

View* makeCard(QWidget* parent, const QString& name)
{
    auto* card = new View(parent);
    card->setObjectName(name);
    card->setBackgroundColor(SystemColors::kBarBackground);
    card->setCornerRadius(kCornerRadius);
    card->setClipsToBounds(true);
    return card;
}

} // namespace

ActionSheet::ActionSheet(QWidget* parent)
    : DialogOverlay(parent)
{
    setObjectName(QStringLiteral("actionSheet"));
}

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
    const QStringList& otherButtonTitles, QWidget* parent)
    : ActionSheet(parent)
{
    setTitle(title);
    setDelegate(delegate);
    // The order fixes the indices: destructive first, then the others, then cancel. Example:
    // "Delete", {"Share"} and "Cancel" give indices 0, 1 and 2.
    if (!destructiveButtonTitle.isEmpty())
        addButton(destructiveButtonTitle, ButtonRole::Destructive);
    for (const QString& other : otherButtonTitles)
        addButtonWithTitle(other);
    if (!cancelButtonTitle.isEmpty())
        addButton(cancelButtonTitle, ButtonRole::Cancel);
}

int ActionSheet::destructiveButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (buttonRoleAtIndex(i) == ButtonRole::Destructive)
            return i;
    }
    return -1;
}

// Leaves at most one destructive button and never turns a cancel button destructive. An index
// matching no button turns every destructive button back to Default.
void ActionSheet::setDestructiveButtonIndex(int index)
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == index && buttonRoleAtIndex(i) != ButtonRole::Cancel)
            setButtonRoleAtIndex(i, ButtonRole::Destructive);
        else if (i != index && buttonRoleAtIndex(i) == ButtonRole::Destructive)
            setButtonRoleAtIndex(i, ButtonRole::Default);
    }
}

int ActionSheet::firstOtherButtonIndex() const
{
    // Skips the destructive and cancel buttons and returns -1 when only those exist.
    for (int index : nonCancelIndices()) {
        if (buttonRoleAtIndex(index) == ButtonRole::Default)
            return index;
    }
    return -1;
}

void ActionSheet::showInView(QWidget* view) { presentOver(view); }

QRectF ActionSheet::panelRect() const { return m_sheet ? QRectF(m_sheet->geometry()) : QRectF(); }

QList<ActionSheet*> ActionSheet::visibleSheets()
{
    QList<ActionSheet*> sheets;
    for (DialogOverlay* dialog : shownDialogs()) {
        if (auto* sheet = qobject_cast<ActionSheet*>(dialog))
            sheets.append(sheet);
    }
    return sheets;
}

void ActionSheet::buildPanel()
{
    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("actionSheetPanel"));
    const qreal width = this->width() - 2 * kMargin;
    qreal y = 0;

    const QList<int> choices = nonCancelIndices();
    const bool hasHeader = !title().isEmpty() || !message().isEmpty();
    if (hasHeader || !choices.isEmpty()) {
        View* card = makeCard(m_sheet, QStringLiteral("actionSheetChoices"));
        qreal cardY = 0;
        if (hasHeader) {
            cardY = kHeaderPadding;
            const qreal textWidth = width - 2 * kHeaderInset;
            // The title is bold and the message regular. Each one is wrapped to the card's inner
            // width to measure its height, with a 2-unit gap after it, and an empty one is
            // skipped.
            for (const auto& [text, bold] : { std::pair{ title(), true }, std::pair{ message(), false } }) {
                if (text.isEmpty())
                    continue;
                auto* label = new QLabel(text, card);
                label->setFont(bold ? SystemFont::boldOfSize(13) : SystemFont::ofSize(13));
                label->setWordWrap(true);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, SystemColors::kSheetHeaderText);
                label->setPalette(palette);
                const qreal h = label->heightForWidth(int(textWidth));
                label->setGeometry(QRectF(kHeaderInset, cardY, textWidth, h).toRect());
                cardY += h + 2;
            }
            // Taking 2 back cancels the last gap. Example: a 16-high title only gives 14 + 16 + 2
            // + 12 = 44, so there are 14 units above and below the text.
            cardY += kHeaderPadding - 2;
        }
        for (qsizetype i = 0; i < choices.size(); ++i) {
            // A hairline goes above every choice except the first one of a card without a header.
            if (hasHeader || i > 0) {
                auto* line = new View(QRectF(0, cardY, width, kHairline), card);
                line->setBackgroundColor(SystemColors::kHairline);
            }
            QPushButton* button = makeButton(choices.at(i), card, 20, false);
            button->setGeometry(QRectF(0, cardY, width, kButtonHeight).toRect());
            cardY += kButtonHeight;
        }
        card->setFrame(QRectF(0, 0, width, cardY));
        y = cardY;
    }

    if (const int cancel = cancelButtonIndex(); cancel >= 0) {
        // The gap is added only when a choices card sits above.
        if (y > 0)
            y += kCancelGap;
        View* card = makeCard(m_sheet, QStringLiteral("actionSheetCancel"));
        card->setFrame(QRectF(0, y, width, kButtonHeight));
        QPushButton* button = makeButton(cancel, card, 20, true);
        button->setGeometry(0, 0, int(width), int(kButtonHeight));
        y += kButtonHeight;
    }
    // Includes the bottom margin, which placePanel() takes off again for the panel's own height.
    m_sheetHeight = y + kMargin;
}

void ActionSheet::placePanel(qreal progress)
{
    if (!m_sheet)
        return;
    // Slides from just below the window's bottom edge to its resting place above it.
    const qreal restingTop = height() - m_sheetHeight;
    // Example: height 800 and m_sheetHeight 200 put the top at 600 at progress 1, 700 at 0.5 and
    // 800 at 0, just off the bottom edge.
    const qreal top = restingTop + (1 - progress) * m_sheetHeight;
    m_sheet->setGeometry(QRectF(kMargin, top, width() - 2 * kMargin, m_sheetHeight - kMargin).toRect());
}

void ActionSheet::notifyClicked(int index)
{
    if (ActionSheetDelegate* delegate = m_delegate.get())
        delegate->actionSheetClickedButtonAtIndex(this, index);
}

void ActionSheet::notifyDismissed(int index)
{
    if (ActionSheetDelegate* delegate = m_delegate.get())
        delegate->actionSheetDidDismissWithButtonIndex(this, index);
}

void ActionSheet::tappedOutsidePanel()
{
    // A tap outside counts as tapping cancel, and is ignored when there is no cancel button.
    if (const int cancel = cancelButtonIndex(); cancel >= 0)
        clickButtonAtIndex(cancel);
}
