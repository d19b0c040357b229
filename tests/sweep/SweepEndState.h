// What a user sees of a screen's lists and texts, taken before a fault plays and compared after:
// an expired reply ends what its request began and nothing more, so every list is as before (its
// rows, its footer's end and whether the footer shows) with its controls at rest, and no text of
// any kind has come (a label, an inline error, a dialog) but the client's own notice, which the
// sweep's notice log looks at.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ui/scroll/RefreshComponent.h"
#include "platform/ui/scroll/ScrollView.h"

class SweepEndState
{
public:
    // Nothing taken: every list counts as new, and every text shown is not compared.
    SweepEndState() = default;
    // Takes the lists and texts of `view` (the screen's) and the dialogs showing, just after a tap
    // and before any of its replies: a control the tap started counts as at rest.
    static SweepEndState of(QWidget* view);

    // What is compared: `controls`, a footer's end and whether it shows; `rows`, the rows of each
    // list (neither where a request answered meanwhile fills the list: its page may end it); and
    // `texts`, every text but `textsAllowed`, those in a list's rows only with `rowTexts`.
    // Once the clock has moved on, texts already shown may change (a countdown counts, a page
    // turns): `labelsShownSince` then compares only the labels that came into view since the
    // taking, outside a list's rows and a banner's pages, as an error shown on a timer does.
    struct Compared
    {
        bool controls = true;
        bool rows = true;
        bool texts = true;
        bool rowTexts = true;
        QStringList textsAllowed = {};
        bool labelsShownSince = false;
    };
    // What differs in `view` now from what was taken: a list's rows or footer changed, a footer
    // says its list is complete that did not, a text that was not shown, a dialog. A list that
    // came since the taking is looked at alone: it must not say it is complete.
    QStringList changesIn(QWidget* view, Compared compared) const;
    // Every list control still running (a pull-down header, a footer loading more).
    static QStringList controlsRunning(QWidget* view);

private:
    struct List
    {
        QPointer<ScrollView> list;
        int rows = -1;
    };
    struct Control
    {
        QPointer<RefreshComponent> control;
        int state = 0;
        bool hidden = false;
    };
    struct Text
    {
        QPointer<QWidget> widget;
        QString text;
        // In a list's row: rows are drawn again in other views, so only the text counts.
        bool inRow = false;
    };

    static QList<Text> textsIn(QWidget* view);
    // Whether `widget` showed a text when taken.
    bool wasShown(const QWidget* widget) const;

    QList<List> m_lists;
    QList<Control> m_controls;
    QList<Text> m_texts;
    QStringList m_dialogs;
    bool m_taken = false;
};
