/*
 * Builds the results body below the navigation bar: a white strip with three tab buttons, their
 * dividers and a red cursor, then the results list with a hidden empty label as its background
 * view. Every tap goes to btnClick, which also selects the opener's tab during construction. A
 * tab's kind is recovered from its tag, so the tags and the title order must stay in step.
 */
#include "search/results/SearchResultView.h"

#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"

#include <QPointer>

namespace {
const QColor kAccent(232, 64, 40);
} // namespace

SearchResultView::SearchResultView(int searchType, QWidget* parent)
    : View(QRectF(0, NavigationController::barHeight, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
    , m_searchType(searchType)
{
    setObjectName(QStringLiteral("searchResultView"));
    setBackgroundColor(Qt::transparent);
    const double w = frameWidth();
    const double tabWidth = w / 3;

    auto* strip = new View(QRectF(0, 0, w, kTabHeight), this);
    strip->setBackgroundColor(Qt::white);
    const QStringList titles = tabTitles();
    for (int i = 0; i < titles.size(); ++i) {
        auto* tab = new Button(QRectF(i * tabWidth, 0, tabWidth, kTabHeight), strip);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        // The tag is 100 plus the index, and btnClick turns it back into the kind.
        tab->setTag(kTabTagBase + i);
        tab->setBackgroundColor(Qt::transparent);
        tab->setTitleFontSize(17);
        tab->setTitle(titles.at(i));
        tab->setTitleColor(Palette::kTitleText);
        tab->setTitleColor(kAccent, Button::Selected);
        tab->onTouchUpInside(guardedCallback(this, [this](Button* button) { btnClick(button); }));
        m_tabs.append(tab);
        if (i > 0) {
            // A divider goes at each inner tab edge, 30 high and centred in the 48-point strip, so
            // it starts at y 9.
            auto* line = new View(QRectF(i * tabWidth, (kTabHeight - 30) / 2, 0.5, 30), strip);
            line->setBackgroundColor(Palette::kLightLine);
        }
    }
    // The cursor must exist before the first btnClick below, which animates it. It is inset 10 on
    // each side of a tab, so it is 105 wide on a 375-point screen.
    m_cursorView = new View(QRectF(0, 46, tabWidth - 20, 1), strip);
    m_cursorView->setObjectName(QStringLiteral("cursorView"));
    m_cursorView->setBackgroundColor(kAccent);
    // The opener's tab, selected as a tap would select it; there is no delegate yet to tell.
    if (Button* first = m_tabs.value(searchType))
        btnClick(first);

    // The list starts 10 points under the 48-point strip and takes the rest of the body.
    const QRectF listFrame(0, kListTop, w, frameHeight() - kListTop);
    m_emptyLabel = new Label(QRectF(0, 0, w, listFrame.height()));
    m_emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setText(emptyText());
    m_emptyLabel->setTextColor(Palette::kHintText);
    m_emptyLabel->setFontSize(18);
    m_emptyLabel->setTextAlignment(Qt::AlignCenter);
    m_emptyLabel->setBackgroundColor(Qt::transparent);
    m_emptyLabel->setHidden(true);

    m_searchResultTabView = new TableView(listFrame, TableView::Style::Plain, this);
    m_searchResultTabView->setObjectName(QStringLiteral("searchResultTabView"));
    m_searchResultTabView->setRowHeight(102);
    m_searchResultTabView->setTableFooterView(new View);
    m_searchResultTabView->setBackgroundColor(Qt::transparent);
    m_searchResultTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_searchResultTabView->setBackgroundView(m_emptyLabel);
}

void SearchResultView::btnClick(Button* button)
{
    // A null button or the already selected one changes nothing and tells no one.
    if (!button || button == m_tagBtn)
        return;
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;
    // The kind is set before the delegate is told, so searchType() already gives the new kind
    // there.
    m_searchType = button->tag() - kTabTagBase;
    // The guarded pointer lets the animation skip a cursor that was destroyed before it runs.
    QPointer<View> cursor = m_cursorView;
    // The cursor's left edge is the tab's left edge plus 10: kind 2 on a 375-point body gives 260.
    const double left = m_searchType * frameWidth() / 3 + 10;
    Animation::animate(kCursorSeconds, [cursor, left] {
        if (cursor)
            cursor->setLeft(left);
    });
    if (SearchResultViewDelegate* delegate = m_delegate.get())
        delegate->searchTypeChanged(this, m_searchType);
}
