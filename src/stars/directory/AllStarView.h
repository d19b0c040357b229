#pragma once

#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"
#include "platform/ui/widgets/Button.h"
#include "stars/directory/AllStarViewDelegate.h"

#include <QList>
#include <QPointer>

class Label;
class TableView;
class TextField;
struct Notification;

// The body of the star directory: a grey header with six region tabs and a search field, the
// star list grouped by initial letter, a narrow letter index at the right edge, and a clear mask
// over everything that ends search input while the keyboard is up. It owns no data: its owner
// feeds both tables and hears the tabs and the search field.
class AllStarView : public View
{
    Q_OBJECT
public:
    // The frame is always the screen under the navigation bar, whatever the parent asks.
    explicit AllStarView(QWidget* parent = nullptr);
    ~AllStarView() override;

    TextField* searchTF() const { return m_searchTF; }
    View* cursorView() const { return m_cursorView; }
    TableView* starTabView() const { return m_starTabView; }
    TableView* indexTabView() const { return m_indexTabView; }
    Label* placeholderdLab() const { return m_placeholderdLab; }
    Button* maskBtn() const { return m_maskBtn; }
    // The tab selected last; none until a tab is tapped (tab 0 starts selected all the same).
    Button* oldBtn() const { return m_oldBtn.data(); }
    // The six tabs, "全部" first.
    const QList<Button*>& tabs() const { return m_tabs; }

    AllStarViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AllStarViewDelegate* delegate) { m_delegate.reset(delegate); }

    // A tab's action: selects it with the scale and cursor animations and tells the delegate.
    void itemBtnClick(Button* button);

    // The left edge of tab i on a screen of the given width.
    static double tabLeft(int index, double screenWidth);

    static constexpr double kHeaderHeight = 105;
    static constexpr double kTabBarHeight = 45;
    static constexpr int kFirstTabTag = 407;
    static constexpr double kSelectedScale = 1.2;
    static constexpr double kIndexWidth = 15;

private:
    void buildHeader();
    void buildTabs(View* tabBar);
    void buildSearchField(View* header);
    void buildTables();
    void changeAttributeWithBtn(Button* button);
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void searchTextChanged();
    double centredPlaceholderLeft() const;

    QList<Button*> m_tabs;
    TextField* m_searchTF = nullptr;
    View* m_cursorView = nullptr;
    TableView* m_starTabView = nullptr;
    TableView* m_indexTabView = nullptr;
    Label* m_placeholderdLab = nullptr;
    Button* m_maskBtn = nullptr;
    QPointer<Button> m_oldBtn;
    DelegatePointer<AllStarViewDelegate> m_delegate;
};
