/*
 * Makes the engine-backed view for a page, or nothing without an observer.
 */
#include "WebEnginePlugin.h"

#include "EngineWebView.h"

WebEngineBackend* WebEnginePlugin::createBackend(QWidget* parent, WebPageObserver* observer)
{
    if (!observer)
        return nullptr;
    return new EngineWebView(parent, observer);
}
