#pragma once

#include "platform/ui/scroll/TableView.h"
#include "support/Typing.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

// Taps the way a finger does: through the window, at the centre of the view, failing the test
// when something else lies over it.
inline void tapThroughWindow(QWidget* view)
{
    ASSERT_TRUE(view);
    QWidget* window = view->window();
    const QPoint at = view->mapTo(window, view->rect().center());
    QWidget* hit = window->childAt(at);
    bool within = false;
    for (QWidget* w = hit; w; w = w->parentWidget())
        within = within || w == view;
    ASSERT_TRUE(within) << (hit ? hit->metaObject()->className() : "nothing") << " " << (hit ? hit->objectName().toStdString() : "")
                        << " lies over " << view->objectName().toStdString();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Taps a row of a table the same way, scrolled into view first.
inline void tapRowThroughWindow(TableView* table, const IndexPath& path)
{
    ASSERT_TRUE(table);
    table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::None, false);
    const QPointF centre = table->rectForRowAtIndexPath(path).center() - table->contentOffset();
    QWidget* window = table->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, table->mapTo(window, centre.toPoint()));
}
