#pragma once

#include "core/navigation/Destination.h"
#include "core/network/RequestScope.h"
#include "core/records/RecommendModel.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/PageControl.h"

#include <QPointer>
#include <optional>

class ApiReply;
class BaseNavigationController;

// The root screen of the application: the three tabs (home, search, discover), each in its own
// navigation stack, with three buttons of our own drawn over the tab bar. On the first run of a
// version it covers everything with three guide pages; on every later run with the launch
// advertisement, which waits up to five seconds for its picture and, once the picture shows,
// counts five seconds down on its skip button. When the guide or the advertisement goes, and each
// time the screen appears on a later run, a login is asked for when nobody is logged in.
class MyCustomTabBarController : public TabBarController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit MyCustomTabBarController(QObject* parent = nullptr);
    ~MyCustomTabBarController() override;

    // The tab screens, in order.
    static const QList<Destination>& tabDestinations();
    // The user-defaults key of the first-run flag: the application's short version string.
    static QString firstRunFlagKey();
    static bool hasSeenGuide();

    // A navigation stack (opaque bar, no shadow line) whose root is a new screen of the
    // destination; a plain screen stands in for one without a factory (a fault, logged). The title
    // and image names are those of a system tab item: the platform's bar draws none, our buttons do.
    BaseNavigationController* viewControllerWithName(Destination destination, const QString& tabBarItemTitle,
                                                     const QString& tabBarItemImgName,
                                                     const QString& tabBarItemSelectedImgName);
    // Every navigation bar of the application shows "NavBar.png".
    void setNavBarBackground();

    void itemBtnClick(Button* button);
    void pageChanged(PageControl* control);
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void pressEnterButton(Button* button);
    void loadGuideView();
    void loadAdvertisingView();
    void advertisingBtnClick(Button* button);
    void createSkipBtn();
    void advertisingTimerFire(Timer* timer);
    void skipBtnClick(Button* button);
    void removeAdvertisingView();

    // The three tab buttons, left to right (tags 1000, 1001, 1002), and the selected one.
    QList<Button*> itemButtons() const;
    Button* tagBtn() const { return m_tagBtn; }
    // Present only while the guide shows.
    ScrollView* guideScrollView() const { return m_guideScrollView; }
    PageControl* pageControl() const { return m_pageControl; }
    Button* enterButton() const { return m_enterButton; }
    // Present only while the advertisement shows (closing included).
    ImageView* advertisingImgView() const { return m_advertisingImgView; }
    Button* skipBtn() const { return m_skipBtn; }
    const std::optional<RecommendModel>& adImgModel() const { return m_adImgModel; }
    qint64 advertDuration() const { return m_advertDuration; }

    // The names of the local pictures for the current screen.
    static QString guideImageName(int page);
    static QString launchImageName();

    // Stretches the advertisement's seconds and every animation in time: 0.01 makes five seconds
    // last fifty milliseconds. For tests.
    double timeScale() const { return m_timeScale; }
    void setTimeScale(double scale);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutItemButtons();
    void startAdvertTimer();
    void stopAdvertTimer();
    void recommendationArrived(const ApiReply& reply);
    // Opens what a tap on the advertisement leads to, by its relevance type.
    void openAdvertisementTarget(const RecommendModel& model);
    void removeGuideView();
    double seconds(double value) const { return value * m_timeScale; }

    QPointer<ScrollView> m_guideScrollView;
    QPointer<PageControl> m_pageControl;
    QPointer<Button> m_enterButton;
    QPointer<ImageView> m_advertisingImgView;
    QPointer<Button> m_skipBtn;
    QPointer<Button> m_tagBtn;
    QPointer<Timer> m_advertTimer;
    QList<QPointer<Button>> m_itemButtons;
    std::optional<RecommendModel> m_adImgModel;
    qint64 m_advertDuration = 0;
    RequestScope m_requests;
    bool m_guideLeaving = false;
    bool m_advertisementClosing = false;
    double m_timeScale = 1.0;
};
