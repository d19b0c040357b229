/*
 * Takes a snapshot of a view and later reports what has changed since. The snapshot records each
 * ScrollView's row count, each RefreshComponent's state and hidden flag, the visible label texts,
 * and the dialogs being shown. `of` takes the snapshot, and `changesIn` walks the live view,
 * matching widgets to the snapshot by pointer identity; the `Compared` flags choose which kinds of
 * change count. A control still refreshing is left out of the state comparison and is reported
 * only by `controlsRunning`.
 */
#include "SweepEndState.h"

#include "SweepTaps.h"

#include <algorithm>
#include <QLabel>
#include <QWidget>

#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/scroll/RefreshComponent.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Label.h"

namespace {

// Produces the class name, with "/objectName" added when a name is set, e.g. "ScrollView" or
// "ScrollView/list".
QString nameOf(const QObject* object)
{
    const QString kind = QString::fromLatin1(object->metaObject()->className());
    return object->objectName().isEmpty() ? kind : kind + QLatin1Char('/') + object->objectName();
}

// Any state other than Idle or NoMoreData prints as "running", so different running states read
// the same in a report.
QString stateName(int state)
{
    switch (RefreshComponent::State(state)) {
    case RefreshComponent::State::Idle:
        return QStringLiteral("at rest");
    case RefreshComponent::State::NoMoreData:
        return QStringLiteral("no more data");
    default:
        return QStringLiteral("running");
    }
}

// Each dialog is recorded as "title/message". Duplicates are kept, because `changesIn` cancels one
// current entry per earlier entry.
QStringList dialogsShown()
{
    QStringList shown;
    for (DialogOverlay* dialog : DialogOverlay::shownDialogs())
        shown << dialog->title() + QLatin1Char('/') + dialog->message();
    return shown;
}

} // namespace

// Searches all descendants, not just direct children. `Label` is tried before `QLabel`, and any
// other widget yields an empty text, which skips it. Hidden, blank and refresh-control texts are
// dropped.
QList<SweepEndState::Text> SweepEndState::textsIn(QWidget* view)
{
    QList<Text> texts;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<Label*>(widget))
            text = label->text();
        else if (const auto* plain = qobject_cast<QLabel*>(widget))
            text = plain->text();
        // A list's header and footer say what they do: their state is compared instead.
        if (text.trimmed().isEmpty() || !widget->isVisible() || enclosing(widget, "RefreshComponent"))
            continue;
        // `inRow` marks text inside a table or collection cell, which `changesIn` matches by text
        // alone.
        texts << Text{ widget, text, enclosing(widget, "TableViewCell") || enclosing(widget, "CollectionViewCell") };
    }
    return texts;
}

SweepEndState SweepEndState::of(QWidget* view)
{
    SweepEndState taken;
    // `changesIn` compares texts only when this flag is set.
    taken.m_taken = true;
    for (ScrollView* list : view->findChildren<ScrollView*>())
        taken.m_lists << List{ list, list->numberOfItemsForRefresh() };
    for (RefreshComponent* control : view->findChildren<RefreshComponent*>())
        taken.m_controls << Control{ control, int(control->isRefreshing() ? RefreshComponent::State::Idle : control->state()), control->isHidden() };
    taken.m_texts = textsIn(view);
    taken.m_dialogs = dialogsShown();
    return taken;
}

QStringList SweepEndState::changesIn(QWidget* view, Compared compared) const
{
    QStringList changes;
    for (ScrollView* list : view->findChildren<ScrollView*>()) {
        const auto before = std::find_if(m_lists.cbegin(), m_lists.cend(), [list](const List& taken) { return taken.list == list; });
        // A list created after the snapshot has no earlier count and is never reported here. A
        // change reads like "ScrollView rows 10 → 20".
        if (compared.rows && before != m_lists.cend() && before->rows != list->numberOfItemsForRefresh())
            changes << QStringLiteral("%1 rows %2 → %3").arg(nameOf(list)).arg(before->rows).arg(list->numberOfItemsForRefresh());
    }
    // When `compared.controls` is false, the loop runs over an empty list and no control is
    // checked.
    for (RefreshComponent* control : compared.controls ? view->findChildren<RefreshComponent*>() : QList<RefreshComponent*>()) {
        const auto before = std::find_if(
            m_controls.cbegin(), m_controls.cend(), [control](const Control& taken) { return taken.control == control; });
        const int state = int(control->state());
        if (before == m_controls.cend()) {
            // A list that came after the taking ends at rest: an expired reply does not complete it.
            if (RefreshComponent::State(state) == RefreshComponent::State::NoMoreData)
                changes << nameOf(control) + QStringLiteral(" says no more data");
            continue;
        }
        // A control still running is looked at by itself (`controlsRunning`); one at an end of its own
        // differs from what it was. One the tap had just started was at rest before it.
        if (!control->isRefreshing() && state != before->state)
            changes << QStringLiteral("%1 %2 → %3").arg(nameOf(control), stateName(before->state), stateName(state));
        if (control->isHidden() != before->hidden)
            changes << nameOf(control) + (control->isHidden() ? QStringLiteral(" hidden") : QStringLiteral(" shown"));
    }
    // Texts are checked only if a snapshot was actually taken.
    if (compared.texts && m_taken) {
        for (const Text& now : textsIn(view)) {
            if (now.inRow && !compared.rowTexts)
                continue;
            // With `labelsShownSince`, row texts, texts under a POILoopScrollView, and widgets
            // that already had text in the snapshot are all skipped. What remains is text in
            // widgets that had none before.
            if (compared.labelsShownSince && (now.inRow || enclosing(now.widget, "POILoopScrollView") || wasShown(now.widget)))
                continue;
            // Row text counts as seen if any earlier text matched it, whatever the widget. Other
            // text must match both the widget and the string.
            const bool shownBefore = std::any_of(m_texts.cbegin(), m_texts.cend(), [&now](const Text& taken) {
                return taken.text == now.text && (now.inRow || taken.widget == now.widget);
            });
            // Allowed texts are exempt, and a reported text is cut to its first 40 characters.
            if (!shownBefore && !compared.textsAllowed.contains(now.text))
                changes << QStringLiteral("text %1: %2").arg(nameOf(now.widget), now.text.left(40));
        }
    }
    // Dialogs are compared whatever the flags say. Each earlier dialog removes one equal current
    // one, so with two identical dialogs now and one before, one is reported. Dialogs closed since
    // the snapshot are not reported.
    QStringList dialogs = dialogsShown();
    for (const QString& before : m_dialogs)
        dialogs.removeOne(before);
    for (const QString& dialog : dialogs)
        changes << QStringLiteral("dialog ") + dialog;
    return changes;
}

// Matches by widget pointer only, whatever text the widget held.
bool SweepEndState::wasShown(const QWidget* widget) const
{
    return std::any_of(m_texts.cbegin(), m_texts.cend(), [widget](const Text& taken) { return taken.widget == widget; });
}

// Looks only at the live view and does not use any snapshot.
QStringList SweepEndState::controlsRunning(QWidget* view)
{
    QStringList running;
    for (RefreshComponent* control : view->findChildren<RefreshComponent*>()) {
        if (control->isRefreshing())
            running << nameOf(control);
    }
    return running;
}
