/*
 * Makes one event object on first call, a child of the application object; one that was deleted is
 * made anew.
 */
#include "core/network/ApiEvents.h"

#include <QCoreApplication>
#include <QPointer>

ApiEvents* ApiEvents::shared()
{
    static QPointer<ApiEvents> instance;
    if (!instance)
        instance = new ApiEvents(QCoreApplication::instance());
    return instance;
}

ApiEvents::ApiEvents(QObject* parent)
    : QObject(parent)
{
}
