/*
 * Attaches a screen edge pan to the view and decides, only when the drag ends, whether that
 * release pops the navigation stack. Both closures capture the controller through a QPointer, so
 * the gesture does nothing once the controller is destroyed, even while the view still holds the
 * recogniser.
 */
#include "platform/ui/gestures/InteractivePopGesture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/gestures/ScreenEdgePanGestureRecognizer.h"

#include <QPointer>

void InteractivePopGesture::install(NavigationController* navigationController, View* view)
{
    if (!navigationController || !view)
        return;
    QPointer<NavigationController> navigation(navigationController);
    auto* swipe = new ScreenEdgePanGestureRecognizer([navigation](ScreenEdgePanGestureRecognizer* recognizer) {
        if (!navigation || recognizer->state() != GestureRecognizer::State::Ended)
            return;
        // With no view the width is 0, so any rightward translation counts as far enough. A 400
        // point wide view needs more than 200 points.
        const qreal width = recognizer->view() ? recognizer->view()->bounds().width() : 0;
        const bool farEnough = recognizer->translation().x() > width / 2;
        const bool flicked = recognizer->velocity().x() > kFlickVelocity;
        if (farEnough || flicked)
            navigation->performInteractivePop();
    });
    swipe->setObjectName(QStringLiteral("interactivePopGesture"));
    // The stack is asked again at every start, and a start is refused while a transition is still
    // running.
    swipe->setShouldBegin(
        [navigation](GestureRecognizer*) { return navigation && navigation->gestureRecognizerShouldBegin() && !navigation->isTransitioning(); });
    view->addGestureRecognizer(swipe);
}
