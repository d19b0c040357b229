#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QNativeGestureEvent;
class QWheelEvent;
class QWidget;
class View;

// Watches the touches (mouse presses, moves and releases; the wheel for pinches) that land on a
// view or any of its subviews and reports a gesture through its action. Discrete gestures (taps)
// report once, in the Ended state; continuous ones (long press, pan, pinch) report Began, every
// Changed and Ended.
//
// As on the phone: the recognisers present at a press follow that touch to its end; when one
// recognises, the others watching the same touch fail; taps and long presses of a view do not
// fire through a button or other control inside it. Recognisers only observe: the widgets under
// the touch still receive it (a pinch from the wheel is the exception, it takes the wheel).
//
// A recogniser belongs to its view once added with View::addGestureRecognizer().
class GestureRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    ~GestureRecognizer() override;

    View* view() const;
    State state() const { return m_state; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Where the touch is (or last was), in `view`'s coordinates (the recogniser's view by default).
    QPointF locationInView(const QWidget* view = nullptr) const;

    // This recogniser recognises only after `other` has failed; when `other` recognises, this one
    // fails (a single tap that waits for a double tap).
    void requireGestureRecognizerToFail(GestureRecognizer* other);

    // Asked just before the gesture begins (or, for a tap, is recognised); false makes it fail.
    void setShouldBegin(std::function<bool(GestureRecognizer*)> shouldBegin);

    // Used by View.
    void attachTo(View* view);
    static void detachAll(View* view);
    static QList<GestureRecognizer*> attachedTo(const View* view);

protected:
    explicit GestureRecognizer(std::function<void(GestureRecognizer*)> action, QObject* parent);

    // Touch input, in the recogniser's view's coordinates; `time` in milliseconds.
    virtual void touchBegan(const QPointF& position, qint64 time) {}
    virtual void touchMoved(const QPointF& position, qint64 time) {}
    virtual void touchEnded(const QPointF& position, qint64 time) {}
    // Answer true to take the event from the widgets beneath.
    virtual bool wheelEvent(QWheelEvent* event) { return false; }
    virtual bool nativeGestureEvent(QNativeGestureEvent* event) { return false; }
    // Clears what the subclass tracks, when the recogniser returns to Possible.
    virtual void resetGesture() {}
    // Taps and long presses yield to controls inside the view.
    virtual bool yieldsToControls() const { return false; }
    // Whether a touch is under way that may still become this gesture; a recogniser waiting for
    // this one to fail waits only then.
    virtual bool isTracking() const { return false; }

    // State changes for subclasses. recognize() is the discrete form (Possible → Ended); begin()
    // starts a continuous gesture. Both honour setShouldBegin() and the failure requirements.
    void recognize();
    void begin();
    void change();
    void end();
    void cancel();
    void fail();
    void setLocation(const QPointF& globalPosition) { m_globalPosition = globalPosition; }
    QPointF toViewCoordinates(const QPointF& globalPosition) const;

private:
    friend class GestureDispatcher;

    bool mayStart();
    // Recognises or begins now, or once the recognisers this one waits for have failed.
    void start(State target);
    void enter(State state);
    void reset();
    void dependencyFinished(GestureRecognizer* dependency);
    void resetIfIdle();

    std::function<void(GestureRecognizer*)> m_action;
    std::function<bool(GestureRecognizer*)> m_shouldBegin;
    QPointer<View> m_view;
    QList<QPointer<GestureRecognizer>> m_requiredToFail;
    QList<QPointer<GestureRecognizer>> m_dependents;
    QPointF m_globalPosition;
    State m_state = State::Possible;
    State m_pendingTarget = State::Possible; // Began or Ended while waiting for others to fail
    bool m_enabled = true;
};
