/*
 * Runs each recogniser's state machine. Subclasses turn touch input into calls to recognize(),
 * begin(), change(), end(), cancel() and fail(). start() applies the failure requirements and
 * shouldBegin, and a start that must wait is parked in m_pendingTarget until dependencyFinished()
 * resumes it. enter() sets the state, tells the dispatcher so the others in the touch fail, runs
 * the action, informs dependents, and resets to Possible once the recogniser is out of the touch.
 */
#include "platform/ui/gestures/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/gestures/GestureDispatcher.h"

namespace {
// Ended counts as recognised because a discrete gesture stays Ended until it is reset.
bool hasRecognized(GestureRecognizer::State state)
{
    return state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed || state == GestureRecognizer::State::Ended;
}

bool isFinal(GestureRecognizer::State state)
{
    return state == GestureRecognizer::State::Ended || state == GestureRecognizer::State::Cancelled || state == GestureRecognizer::State::Failed;
}
} // namespace

GestureRecognizer::GestureRecognizer(std::function<void(GestureRecognizer*)> action, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action))
{
}

GestureRecognizer::~GestureRecognizer()
{
    // existingInstance(), so destroying a recogniser never creates a dispatcher.
    if (GestureDispatcher* dispatcher = GestureDispatcher::existingInstance())
        dispatcher->detach(this);
}

View* GestureRecognizer::view() const { return m_view.data(); }

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled) {
        // An active continuous gesture is cancelled, so its action sees it end; any other state
        // goes straight back to Possible with no action, which also drops a waiting start.
        if (m_state == State::Began || m_state == State::Changed)
            cancel();
        else
            reset();
    }
}

QPointF GestureRecognizer::locationInView(const QWidget* view) const
{
    // Falls back to the recogniser's own view, and returns the raw global position when there is
    // no view at all.
    const QWidget* target = view ? view : m_view.data();
    return target ? target->mapFromGlobal(m_globalPosition) : m_globalPosition;
}

QPointF GestureRecognizer::toViewCoordinates(const QPointF& globalPosition) const
{
    return m_view ? m_view->mapFromGlobal(globalPosition) : globalPosition;
}

void GestureRecognizer::requireGestureRecognizerToFail(GestureRecognizer* other)
{
    // Null, self and repeats are ignored. The reverse link in m_dependents is what enter() uses to
    // notify this recogniser; both are QPointer lists, so a destroyed partner reads as null.
    if (!other || other == this || m_requiredToFail.contains(other))
        return;
    m_requiredToFail.append(other);
    other->m_dependents.append(this);
}

void GestureRecognizer::setShouldBegin(std::function<bool(GestureRecognizer*)> shouldBegin) { m_shouldBegin = std::move(shouldBegin); }

void GestureRecognizer::attachTo(View* view)
{
    if (!view || m_view == view)
        return;
    // The dispatcher keeps a list per view, so the recogniser is removed from the old view's list
    // first. setParent() makes the new view own it and destroy it along with itself.
    if (GestureDispatcher* dispatcher = GestureDispatcher::existingInstance())
        dispatcher->detach(this);
    setParent(view);
    m_view = view;
    GestureDispatcher::instance()->attach(this, view);
}

void GestureRecognizer::detachAll(View* view)
{
    // Empties only the dispatcher's list for the view; the recognisers remain the view's children.
    if (GestureDispatcher* dispatcher = GestureDispatcher::existingInstance())
        dispatcher->detachAll(view);
}

QList<GestureRecognizer*> GestureRecognizer::attachedTo(const View* view)
{
    GestureDispatcher* dispatcher = GestureDispatcher::existingInstance();
    return dispatcher ? dispatcher->recognizersOf(view) : QList<GestureRecognizer*>();
}

void GestureRecognizer::recognize() { start(State::Ended); }

void GestureRecognizer::begin() { start(State::Began); }

void GestureRecognizer::change()
{
    if (m_state == State::Began || m_state == State::Changed)
        enter(State::Changed);
}

// A continuous gesture that never began fails instead of ending.
void GestureRecognizer::end()
{
    if (m_state == State::Began || m_state == State::Changed)
        enter(State::Ended);
    else if (m_state == State::Possible)
        fail();
}

void GestureRecognizer::cancel()
{
    if (m_state == State::Began || m_state == State::Changed)
        enter(State::Cancelled);
    else if (m_state == State::Possible)
        fail();
}

void GestureRecognizer::fail()
{
    // A no-op once finished, so repeated fail() calls from the dispatcher are harmless. Began and
    // Changed can still fail.
    if (isFinal(m_state))
        return;
    enter(State::Failed);
}

bool GestureRecognizer::mayStart() { return m_enabled && (!m_shouldBegin || m_shouldBegin(this)); }

// Example: a single tap requires a double tap to fail. On release, the single tap calls
// recognize(); the double tap is Possible and tracking, so Ended is parked. If the double tap
// fails, dependencyFinished() retries start(Ended) and the action fires; if the double tap
// recognises, the single tap fails.
void GestureRecognizer::start(State target)
{
    if (m_state != State::Possible)
        return;
    for (const QPointer<GestureRecognizer>& other : std::as_const(m_requiredToFail)) {
        if (other && hasRecognized(other->m_state)) {
            fail();
            return;
        }
    }
    for (const QPointer<GestureRecognizer>& other : std::as_const(m_requiredToFail)) {
        // A requirement that is Possible but not tracking holds nothing up.
        if (other && other->m_state == State::Possible && other->isTracking()) {
            m_pendingTarget = target;
            return;
        }
    }
    // shouldBegin is asked only once no requirement blocks or delays the start.
    if (!mayStart()) {
        fail();
        return;
    }
    enter(target);
}

void GestureRecognizer::enter(State state)
{
    const State previous = m_state;
    // The state is set before the dispatcher and the action run, so both see the new state.
    m_state = state;
    m_pendingTarget = State::Possible;
    // The dispatcher's recognized() and the action can destroy this recogniser, so each later step
    // checks it first.
    QPointer<GestureRecognizer> self(this);
    // Only the step out of Possible into Began or Ended counts as recognising; a later Ended after
    // Began does not notify anyone again.
    const bool startsNow = previous == State::Possible && (state == State::Began || state == State::Ended);
    if (startsNow) {
        if (GestureDispatcher* dispatcher = GestureDispatcher::existingInstance())
            dispatcher->recognized(this);
    }
    if (!self)
        return;
    if (state != State::Failed && m_action)
        m_action(this);
    if (!self)
        return;
    // Dependents are told when this recogniser recognises (they fail) or fails (they go on);
    // Changed, Cancelled and a later Ended tell them nothing.
    if (startsNow || state == State::Failed) {
        const QList<QPointer<GestureRecognizer>> dependents = m_dependents;
        for (const QPointer<GestureRecognizer>& dependent : dependents) {
            if (dependent)
                dependent->dependencyFinished(this);
        }
    }
    // A final state goes back to Possible now, unless the recogniser is still in the current
    // touch; in that case endTouch() resets it.
    if (self && isFinal(m_state))
        resetIfIdle();
}

void GestureRecognizer::dependencyFinished(GestureRecognizer* dependency)
{
    // Only a recogniser with a parked start reacts.
    if (m_state != State::Possible || m_pendingTarget == State::Possible)
        return;
    const State target = m_pendingTarget;
    m_pendingTarget = State::Possible;
    // start() is retried in full, so other requirements are checked again and it may wait once
    // more.
    if (dependency->m_state == State::Failed)
        start(target);
    else
        fail();
}

void GestureRecognizer::resetIfIdle()
{
    GestureDispatcher* dispatcher = GestureDispatcher::existingInstance();
    if (!dispatcher || !dispatcher->isTouching() || !dispatcher->isInTouch(this))
        reset();
}

// Returns to Possible without running the action.
void GestureRecognizer::reset()
{
    m_state = State::Possible;
    m_pendingTarget = State::Possible;
    resetGesture();
}
