#pragma once

#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "search/results/SearchResultViewDelegate.h"

#include <QList>

class Button;
class Label;
class TableView;

// The results' body: the strip of three tabs ("星闻", "星踪", "活动") with a red cursor under the
// selected one, and the one list that shows the selected kind, with "没有相关数据" behind it.
class SearchResultView : public View
{
    Q_OBJECT
public:
    // The body with the tab of kind `searchType` selected.
    explicit SearchResultView(int searchType = 1, QWidget* parent = nullptr);

    static constexpr double kTabHeight = 48;
    static constexpr double kListTop = 58;
    static constexpr int kTabTagBase = 100;
    static constexpr double kCursorSeconds = 0.1;
    static QStringList tabTitles() { return { QStringLiteral("星闻"), QStringLiteral("星踪"), QStringLiteral("活动") }; }
    static QString emptyText() { return QStringLiteral("没有相关数据"); }

    TableView* searchResultTabView() const { return m_searchResultTabView; }
    Button* tagBtn() const { return m_tagBtn; }
    View* cursorView() const { return m_cursorView; }
    Label* emptyLabel() const { return m_emptyLabel; }
    Button* tabButton(int type) const { return m_tabs.value(type); }
    int searchType() const { return m_searchType; }

    SearchResultViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SearchResultViewDelegate* delegate) { m_delegate.reset(delegate); }

    // Selects the tapped tab (nothing for the selected one) and tells the delegate.
    void btnClick(Button* button);

private:
    QList<Button*> m_tabs;
    Button* m_tagBtn = nullptr;
    View* m_cursorView = nullptr;
    Label* m_emptyLabel = nullptr;
    TableView* m_searchResultTabView = nullptr;
    int m_searchType = 1;
    DelegatePointer<SearchResultViewDelegate> m_delegate;
};
