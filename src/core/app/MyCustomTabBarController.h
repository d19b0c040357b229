#pragma once

#include "core/app/GuideView.h"
#include "core/app/LaunchAdvertisementView.h"
#include "core/navigation/Destination.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/widgets/Button.h"

#include <QPointer>

class BaseNavigationController;

// The root screen of the application: the three tabs (home, search, discover), each in its own
// navigation stack, with three buttons of our own drawn over the tab bar. On the first run of a
// version it lays the guide pages over everything (GuideView); on every later run the launch
// advertisement (LaunchAdvertisementView). When the guide or the advertisement has gone, and each
// time the screen appears on a later run, a login is asked for when nobody is logged in. The tabs
// and their buttons are built once the launch's first frame is out: until then the guide or the
// advertisement covers them.
class MyCustomTabBarController : public TabBarController
{
    Q_OBJECT
public:
    explicit MyCustomTabBarController(QObject* parent = nullptr);
    ~MyCustomTabBarController() override;

    // The tab screens, in order.
    static const QList<Destination>& tabDestinations();

    // A navigation stack (opaque bar, no shadow line) whose root is a new screen of the
    // destination; a plain screen stands in for one without a factory (a fault, logged). The title
    // and image names are those of a system tab item: the platform's bar draws none, our buttons do.
    BaseNavigationController* viewControllerWithName(
        Destination destination, const QString& tabBarItemTitle, const QString& tabBarItemImgName, const QString& tabBarItemSelectedImgName);
    // Every navigation bar of the application shows "NavBar.png".
    void setNavBarBackground();

    void itemBtnClick(Button* button);
    // The guide over everything, when this version's guide has not been seen yet.
    void loadGuideView();
    // The launch advertisement over everything, when this version's guide has been seen.
    void loadAdvertisingView();

    // The three tab buttons, left to right (tags 1000, 1001, 1002), and the selected one; none
    // before the tabs are built.
    QList<Button*> itemButtons() const;
    Button* tagBtn() const { return m_tagBtn; }
    // Present only while the guide shows (leaving included).
    GuideView* guideView() const { return m_guideView; }
    // Present only while the advertisement shows (leaving included).
    LaunchAdvertisementView* advertisingImgView() const { return m_advertisingImgView; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutItemButtons();
    // The three tabs and their buttons, with the bars' pictures; once.
    void loadTabs();
    void loadBarPictures();
    void guideGone();
    void advertisementGone();

    QPointer<GuideView> m_guideView;
    QPointer<LaunchAdvertisementView> m_advertisingImgView;
    QPointer<Button> m_tagBtn;
    QList<QPointer<Button>> m_itemButtons;
};
