#pragma once

#include "core/chrome/NoNetworkViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/scroll/DelegatePointer.h"

#include <QPointer>

class Button;
class ImageView;
class Label;

// The full-screen placeholder a screen shows when its first load brought nothing: a picture,
// a short remark and a button that asks the screen (its delegate) to load again. It always
// covers the whole screen, whatever frame it is given; the screen only hides and shows it.
class NoNetworkView : public View
{
    Q_OBJECT
public:
    explicit NoNetworkView(QWidget* parent = nullptr);
    // The frame is ignored: the placeholder sizes itself to the screen.
    explicit NoNetworkView(const QRectF& frame, QWidget* parent = nullptr);

    // A new placeholder without a parent, sized to the screen.
    static NoNetworkView* noNetwork();

    // How every screen shows and hides its placeholder. Showing makes it on first use, as a view of
    // `host` named "noNetView" that answers to `delegate`, and raises it above the screen's other
    // views; hiding keeps it, hidden, for the next time. `placeholder` is the screen's own field.
    static void setShown(QPointer<NoNetworkView>& placeholder, bool shown, QWidget* host, NoNetworkViewDelegate* delegate);

    // Not owned. A QObject delegate (a screen, as a rule) is watched: once it is destroyed the
    // button does nothing instead of calling into freed memory.
    NoNetworkViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(NoNetworkViewDelegate* delegate) { m_delegate.reset(delegate); }

    // The button's action: passes the tap on to the delegate, if there is one.
    void reloadNetworkBtnClick();

    ImageView* noNetworkImg() const { return m_noNetworkImg; }
    Label* remindLab() const { return m_remindLab; }
    Button* reloadBtn() const { return m_reloadBtn; }

private:
    void build();

    ImageView* m_noNetworkImg = nullptr;
    Label* m_remindLab = nullptr;
    Button* m_reloadBtn = nullptr;
    DelegatePointer<NoNetworkViewDelegate> m_delegate;
};
