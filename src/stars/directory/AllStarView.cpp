/*
 * Builds the star directory's body: a header holding a tab bar of six region tabs and a search
 * field, a star table under the header, a narrow letter index table, and a transparent full-frame
 * mask button. The construction order matters. The header creates the search field, and the mask's
 * tap handler and the keyboard handlers all use that field. Keyboard show and hide notifications
 * toggle the mask and slide the placeholder label. A tab tap moves the selected state, the scale
 * and the cursor only when a delegate is set, then reports the tab's index. Observers registered
 * in the constructor are removed in the destructor.
 */
#include "stars/directory/AllStarView.h"

#include "core/style/Palette.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "stars/cells/StarCell.h"
#include "stars/directory/IndexCell.h"

namespace {

// The order of these titles fixes each tab's index, its tag (kFirstTabTag plus the index) and the
// index passed to the delegate.
const QStringList kTabTitles = { QStringLiteral("全部"), QStringLiteral("内地"), QStringLiteral("港台"), QStringLiteral("日本"),
    QStringLiteral("韩国"), QStringLiteral("其他") };
constexpr double kTabWidth = 30;
constexpr double kTabMargin = 10;
constexpr double kAnimation = 0.25;
constexpr double kSearchTop = 57;
constexpr double kSearchHeight = 36;
constexpr double kSearchInset = 10; // the field's left view
// Used both for the label's width and for centring it, so the two stay in step.
constexpr double kPlaceholderWidth = 30;
constexpr double kIndexHeight = 150;

} // namespace

double AllStarView::tabLeft(int index, double screenWidth)
{
    // Six tabs fill a narrow screen evenly; wider screens keep a fixed step.
    const double step = screenWidth > 320 ? 56 : (screenWidth - 2 * kTabMargin - 6 * kTabWidth) / 5 + kTabWidth;
    // At width 320 the step is (320 - 20 - 180) / 5 + 30 = 54, so tab 5 starts at 280 and ends at
    // 310, leaving a 10-point margin; at wider widths the step is 56 and tab 5 starts at 290.
    return kTabMargin + index * step;
}

AllStarView::AllStarView(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), Screen::height() - NavigationController::barHeight), parent)
{
    setObjectName(QStringLiteral("starView"));
    setBackgroundColor(Qt::transparent);
    // The header must come first: it creates m_searchTF, which the mask handler and the keyboard
    // handlers use.
    buildHeader();
    buildTables();

    // Made after the header and tables and sized to the whole frame; it stays hidden until the
    // keyboard is about to show.
    m_maskBtn = new Button(QRectF(0, 0, frameWidth(), frameHeight()), this);
    m_maskBtn->setObjectName(QStringLiteral("maskBtn"));
    m_maskBtn->setBackgroundColor(Qt::transparent);
    m_maskBtn->setHidden(true);
    // A tap on the mask ends the search input; what follows is the owner's.
    m_maskBtn->onTouchUpInside([this](Button*) { m_searchTF->resignFirstResponder(); });

    // Both lambdas capture this; the destructor's removeObserver(this) is what keeps them from
    // running after the view is gone.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& n) { keyboardWillShow(n); });
    center->addObserver(this, KeyboardNotifications::keyboardWillHide, [this](const Notification& n) { keyboardWillHide(n); });
}

AllStarView::~AllStarView() { NotificationCenter::defaultCenter()->removeObserver(this); }

void AllStarView::buildHeader()
{
    const double w = frameWidth();
    // The header is 105 high: the 45-point tab bar at the top, then the search field from 57 to
    // 93.
    auto* header = new View(QRectF(0, 0, w, kHeaderHeight), this);
    header->setObjectName(QStringLiteral("headerView"));
    header->setBackgroundColor(Palette::kDirectoryHeader);

    auto* tabBar = new View(QRectF(0, 0, w, kTabBarHeight), header);
    tabBar->setObjectName(QStringLiteral("tabBar"));
    tabBar->setBackgroundColor(Palette::kDirectoryTabBar);
    // A one-point rule along the tab bar's bottom edge; the insets keep 5 points at each end from
    // stretching.
    auto* line = new ImageView(QRectF(0, kTabBarHeight - 1, w, 1), tabBar);
    line->setImage(ImageLibrary::named(QStringLiteral("AllStarTrail_H_Line.png")), EdgeInsets{ 0, 5, 0, 5 });
    buildTabs(tabBar);
    buildSearchField(header);
}

void AllStarView::buildTabs(View* tabBar)
{
    for (int i = 0; i < kTabTitles.size(); ++i) {
        auto* tab = new Button(QRectF(tabLeft(i, frameWidth()), 0, kTabWidth, kTabBarHeight), tabBar);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        // Tags run from 407 to 412; itemBtnClick subtracts kFirstTabTag to get back 0 to 5.
        tab->setTag(kFirstTabTag + i);
        tab->setTitle(kTabTitles.at(i));
        tab->setTitleFontSize(15);
        tab->setTitleColor(Palette::kSecondaryText, Button::Normal);
        tab->setTitleColor(Palette::kTitleText, Button::Selected);
        tab->setBackgroundColor(Qt::transparent);
        tab->onTouchUpInside([this](Button* button) { itemBtnClick(button); });
        m_tabs << tab;
    }
    // Tab 0 starts selected and scaled while m_oldBtn stays null. This is why
    // changeAttributeWithBtn always resets the first tab itself.
    m_tabs.first()->setSelected(true);
    m_tabs.first()->setTransform(QTransform::fromScale(kSelectedScale, kSelectedScale));

    m_cursorView = new View(QRectF(6, 42, 39, 2), tabBar);
    m_cursorView->setObjectName(QStringLiteral("cursorView"));
    m_cursorView->setBackgroundColor(Palette::kHighlightText);
}

void AllStarView::buildSearchField(View* header)
{
    m_searchTF = new TextField(QRectF(kTabMargin, kSearchTop, frameWidth() - 2 * kTabMargin, kSearchHeight), header);
    m_searchTF->setObjectName(QStringLiteral("searchTF"));
    m_searchTF->setBackgroundColor(Palette::kPanelBackground);
    m_searchTF->setCornerRadius(5);
    m_searchTF->setClipsToBounds(true);
    m_searchTF->setBorderWidth(0.5);
    m_searchTF->setBorderColor(Palette::kPaleLine);
    m_searchTF->setTextColor(Palette::kTitleText);
    m_searchTF->setFontSize(15);
    m_searchTF->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_searchTF->setKeyboardType(TextInput::KeyboardType::Default);
    m_searchTF->setReturnKeyType(TextInput::ReturnKeyType::Search);
    m_searchTF->setClearButtonMode(TextField::ViewMode::WhileEditing);
    // An empty view that indents the text by kSearchInset; the placeholder's editing position uses
    // the same value.
    m_searchTF->setLeftView(new View(QRectF(0, 0, kSearchInset, kSearchHeight)));
    m_searchTF->setLeftViewMode(TextField::ViewMode::Always);
    auto* icon = new ImageView(QRectF(0, 0, 35, kSearchHeight));
    icon->setImage(ImageLibrary::named(QStringLiteral("icon_star_search.png")));
    icon->setContentMode(ContentMode::Center);
    m_searchTF->setRightView(icon);
    m_searchTF->setRightViewMode(TextField::ViewMode::Always);
    // Every edit goes to searchTextChanged, which hides or shows the placeholder.
    connect(m_searchTF, &TextField::editingChanged, this, &AllStarView::searchTextChanged);

    // The field's own placeholder stays unset: this label plays its part and slides aside.
    m_placeholderdLab = new Label(QRectF(centredPlaceholderLeft(), 0, kPlaceholderWidth, kSearchHeight), m_searchTF);
    // Made after the field's frame is set, because centredPlaceholderLeft reads the field's width.
    m_placeholderdLab->setObjectName(QStringLiteral("placeholderdLab"));
    m_placeholderdLab->setText(QStringLiteral("搜索"));
    m_placeholderdLab->setFontSize(15);
    m_placeholderdLab->setTextColor(Palette::kDirectoryPlaceholder);
    m_placeholderdLab->setTextAlignment(Qt::AlignCenter);
    m_placeholderdLab->setBackgroundColor(Qt::transparent);
    // Lets taps pass through the label to the field beneath it.
    m_placeholderdLab->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AllStarView::buildTables()
{
    const double w = frameWidth();
    // Fills the frame below the header.
    m_starTabView = new TableView(QRectF(0, kHeaderHeight, w, frameHeight() - kHeaderHeight), TableView::Style::Plain, this);
    m_starTabView->setObjectName(QStringLiteral("starTabView"));
    m_starTabView->setRowHeight(StarCell::kRowHeight);
    m_starTabView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    m_starTabView->setBackgroundColor(Qt::transparent);
    m_starTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_starTabView->setShowsVerticalScrollIndicator(false);

    // The 150-point height and the centre set just below are only a starting frame; the controller
    // resizes and recentres this table once headings are known.
    m_indexTabView = new TableView(QRectF(0, 0, kIndexWidth, kIndexHeight), TableView::Style::Plain, this);
    m_indexTabView->setObjectName(QStringLiteral("indexTabView"));
    m_indexTabView->setCenter(QPointF(Screen::width() - 17.5, Screen::height() / 2));
    // Half the width rounds the short ends fully.
    m_indexTabView->setCornerRadius(kIndexWidth / 2);
    m_indexTabView->setClipsToBounds(true);
    m_indexTabView->setBorderWidth(0.5);
    m_indexTabView->setBorderColor(Palette::kPaleLine);
    m_indexTabView->setSectionHeaderHeight(0);
    m_indexTabView->setRowHeight(IndexCell::kSide);
    m_indexTabView->setTableFooterView(new View(QRectF(0, 0, kIndexWidth, 0)));
    m_indexTabView->setBackgroundColor(Qt::transparent);
    m_indexTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_indexTabView->setScrollEnabled(false);
}

// For a field 355 wide, (355 - 30) / 2 = 162.5.
double AllStarView::centredPlaceholderLeft() const { return (m_searchTF->frameWidth() - kPlaceholderWidth) / 2; }

void AllStarView::itemBtnClick(Button* button)
{
    // With no delegate a tap changes nothing, not even the selection.
    if (!m_delegate)
        return;
    changeAttributeWithBtn(button);
    m_delegate->itemBtnClick(button->tag() - kFirstTabTag);
}

void AllStarView::changeAttributeWithBtn(Button* button)
{
    QPointer<Button> first = m_tabs.first();
    QPointer<Button> old = m_oldBtn;
    // The first tab is cleared on every tap, since it may be selected without being m_oldBtn.
    // Tapping the current tab clears it and then selects it again.
    first->setSelected(false);
    if (old)
        old->setSelected(false);
    Animation::animate(kAnimation, [&] {
        first->setTransform(QTransform());
        if (old)
            old->setTransform(QTransform());
    });
    button->setSelected(true);
    m_oldBtn = button;
    // The cursor goes to the tab's own left edge, not to that of its grown frame.
    const double tabEdge = button->center().x() - button->bounds().width() / 2;
    // The selected tab grows to 1.2 times its size while the cursor slides under it over the same
    // 0.25 s.
    Animation::animate(kAnimation, [&] {
        button->setTransform(QTransform::fromScale(kSelectedScale, kSelectedScale));
        m_cursorView->setLeft(tabEdge);
    });
}

void AllStarView::keyboardWillShow(const Notification&)
{
    // The mask covers the header and tables so that a tap anywhere ends editing.
    m_maskBtn->setHidden(false);
    // While editing, the label sits at the text's start rather than the centre.
    Animation::animate(kAnimation, [this] { m_placeholderdLab->setLeft(kSearchInset); });
}

void AllStarView::keyboardWillHide(const Notification&)
{
    m_maskBtn->setHidden(true);
    // The label returns to the centre, computed from the field's current width.
    Animation::animate(kAnimation, [this] { m_placeholderdLab->setLeft(centredPlaceholderLeft()); });
}

void AllStarView::searchTextChanged()
{
    const bool empty = m_searchTF->text().isEmpty();
    // The label is hidden while there is text and shown once the field is empty.
    m_placeholderdLab->setHidden(!empty);
    // When the text is cleared during editing, the label reappears at the editing position without
    // animation.
    if (empty && m_searchTF->isEditing())
        m_placeholderdLab->setLeft(kSearchInset);
}
