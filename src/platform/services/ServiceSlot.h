#pragma once

#include <QCoreApplication>
#include <QPointer>

// The one installed implementation of an outside service: made as the local stand-in on first
// use unless another was installed. It belongs to the application object, so it goes with it.
template<class Service, class LocalService>
class ServiceSlot
{
public:
    static Service* shared()
    {
        QPointer<Service>& service = pointer();
        if (!service)
            service = new LocalService(QCoreApplication::instance());
        return service;
    }

    static void install(Service* replacement)
    {
        QPointer<Service>& service = pointer();
        if (service && service != replacement)
            delete service.data();
        replacement->setParent(QCoreApplication::instance());
        service = replacement;
    }

private:
    static QPointer<Service>& pointer()
    {
        static QPointer<Service> service;
        return service;
    }
};
