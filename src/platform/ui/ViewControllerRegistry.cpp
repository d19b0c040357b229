/*
 * Keeps one process-wide table from class name to factory and builds screens from it. Registering
 * a name again replaces its factory. create() names each new screen after its class unless the
 * factory already gave it a name.
 */
#include "platform/ui/ViewControllerRegistry.h"

#include <QDebug>
#include <QHash>

#include "platform/ui/ViewController.h"

namespace {
QHash<QString, ViewControllerRegistry::Factory>& factories()
{
    static QHash<QString, ViewControllerRegistry::Factory> map;
    return map;
}
}

void ViewControllerRegistry::registerClass(const QString& className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

bool ViewControllerRegistry::isRegistered(const QString& className) { return factories().contains(className); }

ViewController* ViewControllerRegistry::create(const QString& className)
{
    const auto it = factories().constFind(className);
    // A name whose factory is empty counts as unregistered here, though isRegistered() still
    // answers true for it.
    if (it == factories().constEnd() || !*it) {
        qWarning() << "no screen registered under the class name" << className;
        return nullptr;
    }
    ViewController* controller = (*it)();
    if (controller && controller->objectName().isEmpty())
        controller->setObjectName(className);
    return controller;
}
