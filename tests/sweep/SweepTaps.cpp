/*
 * Builds the taps the sweeps make on an opened screen. Each SweepTap carries a name and a perform
 * function that looks for its target among the widgets in view on the screen's window, acts on it
 * as a finger would, and answers whether it found anything to act on. The finders share isInView,
 * which clips a widget's rectangle through each of its parents, so lists or buttons on a page not
 * turned to are passed over. The pull taps drive the first idle refresh header or footer in view.
 * The small wrappers copy a tap and set one flag or a step to make before it, and tapsOf puts a
 * row's allowed pulls ahead of its own taps.
 */
#include "SweepTaps.h"

#include <QWidget>
#include <algorithm>
#include <utility>

#include "SweepScreens.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/ShareContent.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/RefreshHeader.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "support/ManualClock.h"
#include "support/Taps.h"
#include "support/Typing.h"

namespace {

// Whether some of the widget shows: it is visible and not clipped away by any of the views around
// it (a list on a pager's page that is not turned to).
bool isInView(QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    // The rectangle starts in the widget's own coordinates. Each step moves it into the parent's
    // coordinates by the child's position and cuts it to the parent's rectangle. For example, a
    // 100x40 list at (0,300) in a 320x200 parent becomes (0,300,100,40), which cut to
    // (0,0,320,200) is empty, so the list is not in view. The walk stops at the top-level widget
    // or as soon as the rectangle is empty.
    QRect shown = widget->rect();
    for (QWidget* inner = widget; inner->parentWidget() && !shown.isEmpty(); inner = inner->parentWidget()) {
        shown.translate(inner->pos());
        shown &= inner->parentWidget()->rect();
    }
    return !shown.isEmpty();
}

// The first list in view on the screen whose control `pick` answers, or null.
template<typename Pick>
auto firstInView(ViewController* screen, Pick pick) -> decltype(pick(static_cast<ScrollView*>(nullptr)))
{
    // The search is recursive, in Qt's child order, and the first list in view whose pick is
    // non-null wins; a list the pick rejects lets the next one be tried.
    for (ScrollView* list : screen->view()->findChildren<ScrollView*>()) {
        if (!isInView(list))
            continue;
        if (auto* control = pick(list))
            return control;
    }
    return nullptr;
}

RefreshHeader* headerToPull(ViewController* screen)
{
    return firstInView(screen, [](ScrollView* list) {
        RefreshHeader* control = list->refreshHeader();
        // A header that is not idle, for example one already refreshing, is passed over, so a
        // later list in view can be pulled instead.
        return control && control->state() == RefreshComponent::State::Idle ? control : nullptr;
    });
}

bool pullDown(ViewController* screen)
{
    RefreshHeader* header = headerToPull(screen);
    if (!header)
        return false;
    // True means a refresh was begun, not that anything was sent.
    header->beginRefreshing();
    return true;
}

// A footer loads more while the list has rows and is not complete; it hides itself otherwise.
RefreshFooter* footerToPull(ViewController* screen)
{
    return firstInView(screen, [](ScrollView* list) {
        RefreshFooter* control = list->refreshFooter();
        // Besides being idle, the footer must not be hidden.
        return control && !control->isHidden() && control->state() == RefreshComponent::State::Idle ? control : nullptr;
    });
}

bool pullUp(ViewController* screen)
{
    RefreshFooter* footer = footerToPull(screen);
    if (!footer)
        return false;
    footer->beginRefreshing();
    return true;
}

// Answers the question showing, if one shows, with "确定".
void confirmAnyQuestion()
{
    const QList<DialogOverlay*> shown = DialogOverlay::shownDialogs();
    // Only the last of the shown dialogs is looked at. With none shown, or none of its buttons
    // titled "确定", nothing is clicked.
    DialogOverlay* dialog = shown.isEmpty() ? nullptr : shown.last();
    for (int i = 0; dialog && i < dialog->numberOfButtons(); ++i) {
        if (dialog->buttonTitleAtIndex(i) == QStringLiteral("确定")) {
            dialog->clickButtonAtIndex(i);
            return;
        }
    }
}

// The first widget of its kind in view on the screen's window that `pick` answers: one on the
// screen, its bar or a box the screen put on the window.
template<typename Widget, typename Pick>
Widget* firstInViewOnWindow(ViewController* screen, Pick pick)
{
    // The whole window is searched, not just the screen's view, so widgets on bars and boxes the
    // screen put on the window count too.
    for (Widget* widget : screen->view()->window()->findChildren<Widget*>()) {
        if (pick(widget) && isInView(widget))
            return widget;
    }
    return nullptr;
}

// Picks a view by its name.
std::function<bool(QWidget*)> named(const char* objectName)
{
    // The name is turned into a QString once, when the picker is made, and compared with each
    // widget's objectName.
    return [objectName = QString::fromLatin1(objectName)](QWidget* widget) { return widget->objectName() == objectName; };
}

// Taps the first widget of its kind in view that `pick` answers, once `fill` has typed the form,
// as a finger does, and answers "确定" to a question the tap asks.
template<typename Widget>
SweepTap tapOnFirst(const char* name, std::function<bool(Widget*)> pick, std::function<void(ViewController* screen)> fill)
{
    return { name, [pick = std::move(pick), fill = std::move(fill)](ViewController* screen) {
                // The form is filled before the search; when no target is then found, the typing
                // has still happened and the tap answers false.
                if (fill)
                    fill(screen);
                Widget* target = firstInViewOnWindow<Widget>(screen, pick);
                if (!target)
                    return false;
                tapThroughWindow(target);
                confirmAnyQuestion();
                return true;
            } };
}

} // namespace

SweepTap tapOn(const char* name, const char* title, std::function<void(ViewController* screen)> fill)
{
    return tapOnFirst<Button>(name, [title = QString::fromUtf8(title)](Button* button) { return button->title() == title; }, std::move(fill));
}

SweepTap tapOnNamed(const char* name, const char* objectName, std::function<void(ViewController* screen)> fill)
{
    return tapOnFirst<QWidget>(name, named(objectName), std::move(fill));
}

QWidget* enclosing(QWidget* widget, const char* className)
{
    // The widget itself counts: it is answered when it already inherits className. A null widget,
    // or no match up to the top, answers null.
    while (widget && !widget->inherits(className))
        widget = widget->parentWidget();
    return widget;
}

SweepTap tapOnRowHolding(const char* name, const char* rowClass, const char* objectName, int index)
{
    return { name, [isNamed = named(objectName), rowClass, index](ViewController* screen) {
                QList<QWidget*> shown;
                // Only named widgets that are in view and sit inside a row of rowClass are
                // gathered.
                for (QWidget* widget : screen->view()->window()->findChildren<QWidget*>()) {
                    if (isNamed(widget) && isInView(widget) && enclosing(widget, rowClass))
                        shown << widget;
                }
                const auto place = [](QWidget* widget) {
                    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
                    return std::pair(at.x(), at.y());
                };
                // The pairs compare x first, then y. So (5,100) comes before (10,20), and (10,20)
                // before (10,50). `index` counts from 0 in that order.
                std::sort(shown.begin(), shown.end(), [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
                // An index past the gathered widgets makes the tap answer false without tapping.
                if (index >= shown.size())
                    return false;
                // The row takes the touch: its content lies over what it holds.
                tapThroughWindow(enclosing(shown.at(index), rowClass));
                return true;
            } };
}

SweepTap tapOnNamedWithin(const char* name, const char* objectName, const char* within)
{
    return tapOnFirst<QWidget>(
        name,
        [isNamed = named(objectName), within](QWidget* widget) { return isNamed(widget) && enclosing(widget->parentWidget(), within); },
        {});
}

SweepTap swipeOn(const char* name, const char* objectName, Swipe direction)
{
    return { name, [isNamed = named(objectName), direction](ViewController* screen) {
                QWidget* target = firstInViewOnWindow<QWidget>(screen, isNamed);
                if (!target)
                    return false;
                swipeThroughWindow(target, direction);
                // The pages come to rest, and ask for what they show, before the tap is over.
                auto* pages = qobject_cast<ScrollView*>(target);
                // A target that is not a ScrollView answers true at once. Pages are run on the
                // manual clock, up to 5000, until they neither decelerate nor are dragged, and the
                // tap answers what advanceUntil answers.
                return !pages || ManualClock::advanceUntil([pages] { return !pages->isDecelerating() && !pages->isDragging(); }, 5000);
            } };
}

SweepTap tapOnSheet(const char* name, const char* title)
{
    return { name, [title = QString::fromUtf8(title)](ViewController*) {
                // Unlike confirmAnyQuestion, every shown dialog is searched, and the first button
                // titled so is clicked, in shown order.
                for (DialogOverlay* dialog : DialogOverlay::shownDialogs()) {
                    for (int i = 0; i < dialog->numberOfButtons(); ++i) {
                        if (dialog->buttonTitleAtIndex(i) == title) {
                            dialog->clickButtonAtIndex(i);
                            return true;
                        }
                    }
                }
                return false;
            } };
}

SweepTap sharedThrough(const SweepTap& share)
{
    return { share.name + ", shared", [perform = share.perform](ViewController* screen) {
                // The share target is chosen only when the wrapped tap was made, since && stops at
                // a false perform; the result is what chooseTarget answers.
                return perform(screen) && static_cast<LocalShareService*>(ShareService::shared())->chooseTarget(ShareContent::kWeChatSession);
            } };
}

std::function<void(ViewController* screen)> typing(const char* text)
{
    return [text = QString::fromUtf8(text)](ViewController* screen) {
        const QList<TextView*> views = screen->view()->window()->findChildren<TextView*>();
        // A box that already has focus is preferred; otherwise the first editable box in view is
        // used. With neither, nothing is typed and nothing reports it.
        auto editing = std::find_if(views.cbegin(), views.cend(), [](TextView* view) { return view->isFirstResponder(); });
        if (editing == views.cend())
            editing = std::find_if(views.cbegin(), views.cend(), [](TextView* view) { return view->isEditable() && isInView(view); });
        if (editing == views.cend())
            return;
        // A finger taps into the box first.
        (*editing)->becomeFirstResponder();
        typeInto((*editing)->plainTextEdit(), text);
    };
}

const QList<SweepTap>& pullTaps()
{
    // The order matters: holds() and tapsOf() take index 0 as the pull down and index 1 as the
    // pull up.
    static const QList<SweepTap> taps{ { .name = "pull down",
                                           .perform = pullDown,
                                           .canBeMade = [](ViewController* screen) { return headerToPull(screen) != nullptr; } },
        { .name = "pull up", .perform = pullUp, .canBeMade = [](ViewController* screen) { return footerToPull(screen) != nullptr; } } };
    return taps;
}

namespace {

bool holds(SweepPulls pulls, int pull)
{
    // DownAndUp holds both pulls, Down only index 0 and Up only index 1; any other value holds
    // neither.
    return pulls == SweepPulls::DownAndUp || (pull == 0 && pulls == SweepPulls::Down) || (pull == 1 && pulls == SweepPulls::Up);
}

// The pulls that `pulls` holds (`held`), or those it does not.
QList<SweepTap> pullTapsWhere(SweepPulls pulls, bool held)
{
    QList<SweepTap> taps;
    // For example, with pulls Down and held false, only "pull up" is answered.
    for (int pull = 0; pull < pullTaps().size(); ++pull) {
        if (holds(pulls, pull) == held)
            taps << pullTaps().at(pull);
    }
    return taps;
}

} // namespace

QList<SweepTap> pullTapsIn(SweepPulls pulls) { return pullTapsWhere(pulls, true); }

QList<SweepTap> pullTapsNotIn(SweepPulls pulls) { return pullTapsWhere(pulls, false); }

SweepTap after(const SweepTap& first, const SweepTap& then)
{
    // The copy keeps every flag of `then`. `first`'s perform becomes the step made before it, and
    // `then`'s own canBeMade check is dropped.
    SweepTap tap = then;
    tap.name = first.name + ", " + then.name;
    tap.before = first.perform;
    tap.canBeMade = {};
    return tap;
}

SweepTap showingAnotherList(SweepTap tap)
{
    tap.showsAnotherList = true;
    return tap;
}

SweepTap uploadingFirst(SweepTap tap)
{
    tap.uploadsFirst = true;
    return tap;
}

SweepTap sendingByPost(SweepTap tap)
{
    tap.byPost = true;
    return tap;
}

SweepTap sendingSeveral(SweepTap tap)
{
    tap.sendsSeveral = true;
    return tap;
}

QList<SweepTap> pullsAfter(const SweepTap& first)
{
    QList<SweepTap> taps;
    // One tap for each pull, each made after `first`, named "<first>, pull down" and "<first>,
    // pull up".
    for (const SweepTap& pull : pullTaps())
        taps << after(first, pull);
    return taps;
}

QList<SweepTap> tapsOf(const SweepScreen& row)
{
    QList<SweepTap> pulls = pullTapsIn(row.pulls);
    for (SweepTap& pull : pulls) {
        // The pull down is told apart by its name. It takes the row's pullDownSendsSeveral, and
        // the pull up takes pullUpAsks. The row's own taps follow the pulls.
        if (pull.name == pullTaps().at(0).name)
            pull.sendsSeveral = row.pullDownSendsSeveral;
        else
            pull.asks = row.pullUpAsks;
    }
    return pulls + row.taps;
}
