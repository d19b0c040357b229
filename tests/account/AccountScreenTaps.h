#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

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
