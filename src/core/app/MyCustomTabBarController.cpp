/*
 * Builds the root tab screen and decides what covers it at launch. viewDidLoad puts a background
 * picture under the tab bar, shows the guide when this version's guide has not been seen or the
 * advertisement when it has, and defers loadTabs until the first frame is out. loadTabs builds the
 * three navigation stacks and three buttons drawn over the bar, then selects the first. Button
 * selection follows both taps (itemBtnClick) and any index change (the selectedIndexChanged
 * handler). The buttons are laid out again on every resize of the bar, and the login check runs
 * when the guide or the advertisement is gone.
 */
#include "core/app/MyCustomTabBarController.h"

#include "core/app/GuideView.h"
#include "core/app/LaunchAdvertisementView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"

#include <QEvent>

namespace {

// Button tags start here, so tag − 1000 is the tab index.
constexpr int kFirstItemTag = 1000;
// The middle search button is 41 points wide; the two outer buttons share the rest.
constexpr double kMiddleItemWidth = 41;
const QColor kItemTitleColor = Palette::kTabTitle;
const QColor kItemSelectedTitleColor = Palette::kTabSelectedTitle;

struct ItemLook
{
    const char* image;
    const char* selectedImage;
    const char* title;
};
constexpr int kItemCount = 3;
// The middle entry has no title, so it shows only an icon, and that icon is the same in both
// states.
constexpr ItemLook kItemLooks[kItemCount] = {
    { "tabbar_icon_home.png", "tabbar_icon_home_selected.png", "首页" },
    { "tabbar_icon_search_selected.png", "tabbar_icon_search_selected.png", "" },
    { "tabbar_icon_find.png", "tabbar_icon_find_selected.png", "发现" },
};

// A tab button: its icon 5 points below the top and its title 5 points above the bottom, both
// centred (insets in the button's side-by-side layout: each takes back the room of the other).
void placeIconAboveTitle(Button* button)
{
    // Insets are cleared first so that the measured rects are the natural ones, not those left by
    // an earlier layout.
    button->setImageEdgeInsets({});
    button->setTitleEdgeInsets({});
    const QSizeF icon = button->imageRect().size();
    const QSizeF title = button->titleRect().size();
    const qreal height = button->frameHeight();
    // Example: a 49-high button with a 25-high icon and a 30-wide title gets image insets 5, 0,
    // 19, −30.
    button->setImageEdgeInsets(EdgeInsets(5, 0, height - 5 - icon.height(), -title.width()));
    // An untitled button keeps zero title insets.
    if (!title.isEmpty())
        button->setTitleEdgeInsets(EdgeInsets(height - 5 - title.height(), -icon.width(), 5, 0));
}

} // namespace

MyCustomTabBarController::MyCustomTabBarController(QObject* parent)
    : TabBarController(parent)
{
    // Runs for taps and for changes made in code alike; the button whose tag matches the index
    // becomes m_tagBtn.
    connect(this, &TabBarController::selectedIndexChanged, this, [this](int index) {
        // Keeps the buttons true to the tab shown, whoever changed it.
        for (const QPointer<Button>& button : std::as_const(m_itemButtons)) {
            if (!button)
                continue;
            const bool selected = button->tag() - kFirstItemTag == index;
            button->setSelected(selected);
            if (selected)
                m_tagBtn = button;
        }
    });
}

MyCustomTabBarController::~MyCustomTabBarController() = default;

const QList<Destination>& MyCustomTabBarController::tabDestinations()
{
    // Order matches kItemLooks and the button tags: 0 home, 1 search, 2 discover.
    static const QList<Destination> tabs = { Destination::Home, Destination::Search, Destination::Discover };
    return tabs;
}

BaseNavigationController* MyCustomTabBarController::viewControllerWithName(
    Destination destination, const QString& tabBarItemTitle, const QString& tabBarItemImgName, const QString& tabBarItemSelectedImgName)
{
    Q_UNUSED(tabBarItemImgName)
    Q_UNUSED(tabBarItemSelectedImgName)
    ViewController* root = ScreenRegistry::makeScreen(Route::to(destination));
    if (!root) {
        // Logged by the registry; the tab stays usable, empty.
        root = new ViewController;
        root->setObjectName(destinationName(destination));
    }
    // An empty title leaves the screen's own title; loadTabs always passes an empty one.
    if (!tabBarItemTitle.isEmpty())
        root->setTitle(tabBarItemTitle);
    auto* navigation = new BaseNavigationController(root);
    navigation->navigationBar()->setTranslucent(false);
    navigation->navigationBar()->setShadowHidden(true);
    return navigation;
}

void MyCustomTabBarController::setNavBarBackground()
{
    NavigationBar::setDefaultBackgroundImage(ImageLibrary::imageNamed(QStringLiteral("NavBar.png")));
}

void MyCustomTabBarController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    view()->setBackgroundColor(Palette::kPageBackground);

    // Named so that loadBarPictures and layoutItemButtons can find it among the bar's direct
    // children; it gets its picture in loadBarPictures.
    auto* barBackground = new ImageView(tabBar()->bounds(), tabBar());
    barBackground->setObjectName(QStringLiteral("tabBarBackground"));
    barBackground->lower();
    // The bar is made clear so that only the background picture shows.
    tabBar()->setBackgroundColor(Qt::transparent);
    // The bar's resize events reach eventFilter, which lays out the buttons again.
    tabBar()->installEventFilter(this);

    // Only one of these two acts, because they test hasSeenGuide in opposite ways.
    loadGuideView();
    loadAdvertisingView();
    // At the launch the guide or the advertisement covers the whole window, so the first frame
    // shows nothing of the tabs: they are built, and their bar drawn, once that frame is out.
    FirstFrame::atOnceOrWhenShown(this, [this] { loadTabs(); });
}

void MyCustomTabBarController::loadTabs()
{
    // Tabs already in place mean it was built before; nothing is added twice.
    if (!viewControllers().isEmpty())
        return;
    QList<ViewController*> tabs;
    for (Destination destination : tabDestinations())
        tabs << viewControllerWithName(destination, QString(), QString(), QString());
    setViewControllers(tabs);

    for (int i = 0; i < kItemCount; ++i) {
        auto* button = new Button(tabBar());
        button->setObjectName(QStringLiteral("tabItemButton%1").arg(i));
        button->setTag(kFirstItemTag + i);
        button->setBackgroundColor(Qt::transparent);
        // An empty title (the middle item) gets no title and no title colours.
        if (*kItemLooks[i].title) {
            button->setTitle(QString::fromUtf8(kItemLooks[i].title));
            button->setTitleFontSize(12);
            button->setTitleColor(kItemTitleColor, Button::Normal);
            button->setTitleColor(kItemSelectedTitleColor, Button::Selected);
        }
        button->setAdjustsImageWhenHighlighted(false);
        button->onTouchUpInside([this](Button* tapped) { itemBtnClick(tapped); });
        button->show();
        m_itemButtons << button;
    }
    loadBarPictures();
    // The button's state and m_tagBtn are set directly as well, so the first button is marked
    // whether or not a change signal comes; m_tagBtn is still null here, so the click is not
    // ignored.
    itemBtnClick(m_itemButtons.value(0));
    // Whatever the guide or the advertisement covers stays beneath it.
    for (QWidget* cover : { static_cast<QWidget*>(m_guideView.data()), static_cast<QWidget*>(m_advertisingImgView.data()) }) {
        if (cover)
            cover->raise();
    }
}

void MyCustomTabBarController::loadBarPictures()
{
    setNavBarBackground();
    // Only the direct child made in viewDidLoad matches.
    if (auto* background = tabBar()->findChild<ImageView*>(QStringLiteral("tabBarBackground"), Qt::FindDirectChildrenOnly))
        background->setImage(ImageLibrary::named(QStringLiteral("tabbar_bg.png")));
    // Bounded by both counts, so it never reads past the look table.
    for (int i = 0; i < m_itemButtons.size() && i < kItemCount; ++i) {
        Button* button = m_itemButtons.at(i);
        if (!button)
            continue;
        button->setImage(ImageLibrary::named(QString::fromLatin1(kItemLooks[i].image)), Button::Normal);
        button->setImage(ImageLibrary::named(QString::fromLatin1(kItemLooks[i].selectedImage)), Button::Selected);
    }
    layoutItemButtons();
}

void MyCustomTabBarController::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    // At the launch the login screen slides up from below the window, so the first frame shows
    // nothing of it: it is built once that frame is out, which then comes that much sooner.
    if (GuideView::hasSeenGuide())
        FirstFrame::atOnceOrWhenShown(this, [] { LoginInfo::isNeedLogin(); });
}

bool MyCustomTabBarController::eventFilter(QObject* watched, QEvent* event)
{
    // The event goes on to the base filter after the layout.
    if (event->type() == QEvent::Resize && watched == tabBar())
        layoutItemButtons();
    return TabBarController::eventFilter(watched, event);
}

void MyCustomTabBarController::layoutItemButtons()
{
    View* bar = tabBar();
    if (auto* background = bar->findChild<ImageView*>(QStringLiteral("tabBarBackground"), Qt::FindDirectChildrenOnly))
        background->setFrame(bar->bounds());
    const qreal width = bar->frameWidth();
    // The height is tabBarHeight, not the bar's frame height.
    const qreal height = tabBarHeight;
    // Example: a 375-wide bar gives outer = (375 − 41) / 2 = 167, so the buttons start at x 0, 167
    // and 208.
    const qreal outer = (width - kMiddleItemWidth) / 2;
    qreal x = 0;
    for (int i = 0; i < m_itemButtons.size(); ++i) {
        Button* button = m_itemButtons.at(i);
        if (!button)
            continue;
        const qreal buttonWidth = i == 1 ? kMiddleItemWidth : outer;
        button->setFrame(QRectF(x, 0, buttonWidth, height));
        // Only titled buttons get insets; the middle button keeps its default placement.
        if (!button->title().isEmpty())
            placeIconAboveTitle(button);
        x += buttonWidth;
    }
}

QList<Button*> MyCustomTabBarController::itemButtons() const
{
    QList<Button*> buttons;
    // Buttons that have already been deleted are left out.
    for (const QPointer<Button>& button : m_itemButtons) {
        if (button)
            buttons << button.data();
    }
    return buttons;
}

void MyCustomTabBarController::itemBtnClick(Button* button)
{
    // A null button, or a tap on the button already selected, changes nothing.
    if (!button || button == m_tagBtn)
        return;
    // The tab index is the tag minus 1000; the button states are then set directly as well.
    setSelectedIndex(button->tag() - kFirstItemTag);
    if (m_tagBtn)
        m_tagBtn->setSelected(false);
    button->setSelected(true);
    m_tagBtn = button;
}

// Guide and advertisement

void MyCustomTabBarController::loadGuideView()
{
    // Not on a later run, and not a second time.
    if (GuideView::hasSeenGuide() || m_guideView)
        return;
    // A child of this screen's view, so it covers the tabs; guideGone runs when its leave
    // animation ends.
    auto* guide = new GuideView(view(), guardedCallback(this, [this] { guideGone(); }));
    guide->show();
    guide->raise();
    m_guideView = guide;
}

void MyCustomTabBarController::guideGone()
{
    // Cleared before the login check, so guideView() is null from then on.
    m_guideView = nullptr;
    LoginInfo::isNeedLogin();
}

void MyCustomTabBarController::loadAdvertisingView()
{
    // Only on a later run, and not a second time.
    if (!GuideView::hasSeenGuide() || m_advertisingImgView)
        return;
    auto* advertisement = new LaunchAdvertisementView(view(), guardedCallback(this, [this] { advertisementGone(); }));
    advertisement->show();
    advertisement->raise();
    m_advertisingImgView = advertisement;
    // Started after it is shown and raised, so the countdown begins with the view already on top.
    advertisement->start();
}

void MyCustomTabBarController::advertisementGone()
{
    // Cleared before the login check, so advertisingImgView() is null from then on.
    m_advertisingImgView = nullptr;
    LoginInfo::isNeedLogin();
}
