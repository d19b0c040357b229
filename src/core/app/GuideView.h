#pragma once

#include "platform/ui/View.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/PageControl.h"

#include <QPointer>

#include <functional>

// The guide of a version's first run: three full-screen pictures side by side in a paged scroll
// view, their page dots, and on the last page the button that enters the application. Entering
// stores the first-run flag at once, then zooms the last page away over a second; the guide then
// removes itself and tells its owner through `whenGone`. From the moment it starts to leave it
// takes no touches: a tap meant for it must not land on the tabs it uncovers, nor on it again.
class GuideView : public View, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPages = 3;
    static constexpr int kFirstPageTag = 100;
    static constexpr double kLeaveSeconds = 1.0;

    // A guide the size of the screen at the top left of `parent`.
    explicit GuideView(QWidget* parent, std::function<void()> whenGone = {});
    ~GuideView() override;

    // The user-defaults key of the first-run flag: the application's short version string. Its
    // presence, whatever its value, means the guide of this version was seen.
    static QString firstRunFlagKey();
    static bool hasSeenGuide();
    // The picture of a page (1 to 3) for the current screen.
    static QString guideImageName(int page);

    // The page control scrolls the guide to its page; scrolling moves the current dot.
    void pageChanged(PageControl* control);
    void scrollViewDidScroll(ScrollView* scrollView) override;
    // Stores the flag and starts leaving; a second press while leaving does nothing.
    void pressEnterButton(Button* button);

    ScrollView* guideScrollView() const { return m_guideScrollView; }
    PageControl* pageControl() const { return m_pageControl; }
    Button* enterButton() const { return m_enterButton; }
    // The page with the tag kFirstPageTag + page (0 to 2).
    View* page(int page) const;
    bool isLeaving() const { return m_leaving; }

private:
    void build();
    void leave();

    QPointer<ScrollView> m_guideScrollView;
    QPointer<PageControl> m_pageControl;
    QPointer<Button> m_enterButton;
    std::function<void()> m_whenGone;
    bool m_leaving = false;
};
