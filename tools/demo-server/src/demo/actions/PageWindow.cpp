/*
 * Builds a page window from a call's startRow and pageSize parameters.
 */
#include "demo/actions/PageWindow.h"

PageWindow PageWindow::from(const ApiCall& call, int defaultSize)
{
    PageWindow window;
    bool ok = false;
    const int start = call.param(QStringLiteral("startRow")).toInt(&ok);
    window.start = ok && start >= 0 ? start : 0;
    const int size = call.param(QStringLiteral("pageSize")).toInt(&ok);
    // For example, pageSize 20000 gives 10000, while 0, a negative number or a non-numeric text
    // gives defaultSize.
    window.size = ok && size > 0 ? qMin(size, kMaxPageSize) : defaultSize;
    return window;
}
