/*
 * Routes application input to gesture recognisers through a single event filter on the
 * application, made on first use and held in a static QPointer slot. attach() and detach() keep a
 * list of recognisers per view. A left press collects the candidates from the pressed widget up to
 * its window and records them as the current touch; moves and the release then go to those still
 * active, and endTouch() returns finished ones to Possible. Wheel and native gesture events go to
 * the candidates until one takes them. A recogniser that starts calls recognized(), which fails
 * the others in the touch.
 */
#include "platform/ui/gestures/GestureDispatcher.h"

#include "platform/ui/View.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/PageControl.h"
#include "platform/ui/widgets/SegmentedControl.h"
#include "platform/ui/widgets/Switch.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// Widgets that handle a tap themselves: taps on them are not taps on the views around them.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const Button*>(widget) || qobject_cast<const Switch*>(widget) || qobject_cast<const SegmentedControl*>(widget)
           || qobject_cast<const PageControl*>(widget) || qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// Possible, Began and Changed still take touch input; Ended, Cancelled and Failed recognisers are
// skipped until endTouch() or resetIfIdle() returns them to Possible.
bool isActive(const GestureRecognizer* recognizer)
{
    const GestureRecognizer::State state = recognizer->state();
    return state == GestureRecognizer::State::Possible || state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed;
}

} // namespace

namespace {
// A QPointer, so the slot reads null once the dispatcher, a child of the application, is
// destroyed, and instance() then makes a new one.
QPointer<GestureDispatcher>& dispatcherSlot()
{
    static QPointer<GestureDispatcher> dispatcher;
    return dispatcher;
}
} // namespace

GestureDispatcher* GestureDispatcher::existingInstance() { return dispatcherSlot().data(); }

GestureDispatcher* GestureDispatcher::instance()
{
    QPointer<GestureDispatcher>& dispatcher = dispatcherSlot();
    if (!dispatcher) {
        // Without an application object, the dispatcher is made with no parent and no filter is
        // installed.
        dispatcher = new GestureDispatcher(QCoreApplication::instance());
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(dispatcher);
    }
    return dispatcher;
}

GestureDispatcher::GestureDispatcher(QObject* parent)
    : QObject(parent)
{
}

void GestureDispatcher::attach(GestureRecognizer* recognizer, View* view)
{
    // operator[] creates an empty list for a view seen for the first time; attaching the same
    // recogniser twice to one view keeps it once.
    QList<GestureRecognizer*>& list = m_attached[view];
    if (!list.contains(recognizer))
        list.append(recognizer);
}

void GestureDispatcher::detach(GestureRecognizer* recognizer)
{
    // Removes the recogniser from every view's list and drops lists left empty, so the
    // m_attached.isEmpty() test in eventFilter means no recogniser is attached anywhere.
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        it->removeAll(recognizer);
        if (it->isEmpty())
            it = m_attached.erase(it);
        else
            ++it;
    }
}

void GestureDispatcher::detachAll(const View* view) { m_attached.remove(view); }

QList<GestureRecognizer*> GestureDispatcher::recognizersOf(const View* view) const { return m_attached.value(view); }

bool GestureDispatcher::isInTouch(const GestureRecognizer* recognizer) const
{
    // m_touch holds QPointers: a destroyed recogniser reads as null and never matches.
    for (const QPointer<GestureRecognizer>& candidate : m_touch) {
        if (candidate == recognizer)
            return true;
    }
    return false;
}

void GestureDispatcher::recognized(GestureRecognizer* winner)
{
    // Only a recogniser watching the current touch makes others fail; a start outside a touch
    // leaves the rest alone.
    if (!m_touching || !isInTouch(winner))
        return;
    // Iterates a copy, since fail() runs actions and dependents that may re-enter the dispatcher
    // and change m_touch.
    const QList<QPointer<GestureRecognizer>> touch = m_touch;
    for (const QPointer<GestureRecognizer>& other : touch) {
        // isActive() includes Possible, so recognisers still waiting to recognise fail too;
        // finished ones are left as they are.
        if (other && other != winner && isActive(other))
            other->fail();
    }
}

QList<GestureRecognizer*> GestureDispatcher::candidates(QWidget* receiver) const
{
    QList<GestureRecognizer*> result;
    bool insideControl = false;
    // Walks from the widget under the pointer up to its window, so inner views come first. A
    // widget's own recognisers are collected before the widget itself is tested as a control, so a
    // control's own recognisers still watch; views above that control lose those that yield to
    // controls.
    for (QWidget* widget = receiver; widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget); view && m_attached.contains(view)) {
            for (GestureRecognizer* recognizer : m_attached.value(view)) {
                if (recognizer->isEnabled() && !(insideControl && recognizer->yieldsToControls()))
                    result.append(recognizer);
            }
        }
        if (isControl(widget))
            insideControl = true;
        // Stopping at the window keeps the views of a parent window out of touches in a child
        // window.
        if (widget->isWindow())
            break;
    }
    return result;
}

// Example: a press on a label inside a View reaches the filter at the label; the label ignores it,
// and Qt sends a copy to the View with the same timestamp and global position. The View is an
// ancestor of the last receiver, so the copy is reported as a duplicate. The stored state is not
// updated on a duplicate, so every further hand-on up the chain still matches the first receiver.
bool GestureDispatcher::isDuplicate(QWidget* receiver, QEvent* event)
{
    // Qt hands an event nobody accepted on to the parent, as a copy with the same time and place.
    auto* input = static_cast<QSinglePointEvent*>(event);
    // Mouse, wheel and native gesture events all derive from QSinglePointEvent in Qt 6, and
    // eventFilter lets only those types through.
    const quint64 timestamp = input->timestamp();
    const QPointF global = input->globalPosition();
    const bool handedOn = event->type() == m_lastType && timestamp == m_lastTimestamp && global == m_lastGlobalPosition && m_lastReceiver
                          && m_lastReceiver != receiver && receiver->isAncestorOf(m_lastReceiver);
    if (handedOn)
        return true;
    m_lastType = event->type();
    m_lastTimestamp = timestamp;
    m_lastGlobalPosition = global;
    m_lastReceiver = receiver;
    return false;
}

bool GestureDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::Wheel
        && type != QEvent::NativeGesture)
        return false;
    // Non-widget receivers are skipped. With nothing attached, the duplicate tracking is not
    // updated either.
    if (!watched->isWidgetType() || m_attached.isEmpty())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (isDuplicate(receiver, event))
        return false;

    // Wheel and native gesture events are not part of a touch. The innermost recogniser that takes
    // one consumes it, and accepting it and returning true keeps the widgets beneath from seeing
    // it.
    if (type == QEvent::Wheel || type == QEvent::NativeGesture) {
        for (GestureRecognizer* recognizer : candidates(receiver)) {
            const bool taken = type == QEvent::Wheel ? recognizer->wheelEvent(static_cast<QWheelEvent*>(event))
                                                     : recognizer->nativeGestureEvent(static_cast<QNativeGestureEvent*>(event));
            if (taken) {
                event->accept();
                return true;
            }
        }
        return false;
    }

    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    const qint64 time = qint64(mouse->timestamp());
    if (type == QEvent::MouseButtonPress) {
        // Only the left button starts a touch; the release of other buttons is ignored the same
        // way below.
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A touch whose release never came (a popup took it) ends here.
        if (m_touching)
            endTouch();
        m_touching = true;
        m_touch.clear();
        // All candidates are recorded before any touchBegan() runs. isInTouch() skips one
        // destroyed, or a touch cleared, by an earlier recogniser's callback, and isActive() skips
        // one already failed by an earlier recogniser's recognition.
        const QList<GestureRecognizer*> watching = candidates(receiver);
        for (GestureRecognizer* recognizer : watching)
            m_touch.append(recognizer);
        for (GestureRecognizer* recognizer : watching) {
            if (isInTouch(recognizer) && isActive(recognizer)) {
                // The location is set before each callback, so locationInView() inside the
                // callback and inside any action it triggers reports this point.
                recognizer->setLocation(global);
                recognizer->touchBegan(recognizer->toViewCoordinates(global), time);
            }
        }
        // Returning false leaves the press with the widgets: recognisers only observe it.
        return false;
    }
    // Moves with no touch under way, such as hovering, are ignored.
    if (!m_touching)
        return false;
    // A copy, because callbacks can fail other recognisers, end the touch or destroy recognisers
    // while the loop runs.
    const QList<QPointer<GestureRecognizer>> touch = m_touch;
    if (type == QEvent::MouseMove) {
        for (const QPointer<GestureRecognizer>& recognizer : touch) {
            if (recognizer && isActive(recognizer)) {
                recognizer->setLocation(global);
                recognizer->touchMoved(recognizer->toViewCoordinates(global), time);
            }
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    for (const QPointer<GestureRecognizer>& recognizer : touch) {
        if (recognizer && isActive(recognizer)) {
            recognizer->setLocation(global);
            recognizer->touchEnded(recognizer->toViewCoordinates(global), time);
        }
    }
    // Every touchEnded() runs first, so recognisers that finish on release are reset here
    // together.
    endTouch();
    return false;
}

void GestureDispatcher::endTouch()
{
    m_touching = false;
    // m_touch is emptied before the resets, so isInTouch() is false from here on. Recognisers left
    // in a final state during the touch (resetIfIdle() held them) return to Possible; ones still
    // Possible, Began or Changed keep their state.
    const QList<QPointer<GestureRecognizer>> touch = std::exchange(m_touch, {});
    for (const QPointer<GestureRecognizer>& recognizer : touch) {
        if (recognizer && !isActive(recognizer))
            recognizer->reset();
    }
}
