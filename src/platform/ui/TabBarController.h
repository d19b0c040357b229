#pragma once

#include "platform/ui/ViewController.h"

// Child screens side by side behind a tab bar 49 points high at the bottom; one is selected and
// shown. The tab bar hides while the selected navigation stack holds a screen that asks for it.
// Children belong to the tab bar controller; children dropped by setViewControllers are released.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    static constexpr double tabBarHeight = 49;

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);

    int selectedIndex() const;
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    // The bar along the bottom; subclasses lay their own buttons over it.
    View* tabBar();
    bool isTabBarHidden() const;

Q_SIGNALS:
    void selectedIndexChanged(int index);

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearanceForwarding() const override;
    // Asked before setSelectedIndex changes the selection (the bar's buttons go through it);
    // true by default. Answering false keeps the current selection.
    virtual bool shouldSelectViewController(ViewController* controller);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays out the content and the bar, which hides while the selected stack asks for it.
    void layoutViews();
    // Puts the selected child's view in the content area and hides the others'.
    void showSelectedView();

    struct Private;
    std::unique_ptr<Private> d;
};
