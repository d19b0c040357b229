#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

class ViewController;

// The application's one window, as large as the screen. It shows its root view controller's view
// and, above it, the views of the controllers presented over it, newest on top.
// A root controller without a QObject parent is adopted by the window and released when replaced.
class Window : public View
{
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    ViewController* rootViewController() const;
    void setRootViewController(ViewController* controller);

    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // The key window, or the first window made when none is key; null before any window exists.
    static Window* keyWindow();
    static QList<Window*> windows();

    // Presented controllers in the order they were presented (managed by ViewController).
    QList<ViewController*> presentedViewControllers() const;
    ViewController* topPresentedViewController() const;
    void pushPresented(ViewController* controller);
    void removePresented(ViewController* controller);

    // What the user sees: the top presented controller, else the root controller.
    ViewController* topContentController() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A presented controller deleted without a dismissal: uncover what lies beneath it.
    void presentedControllerReleased(ViewController* controller);

    QPointer<ViewController> m_rootViewController;
    QList<QPointer<ViewController>> m_presented;
};
