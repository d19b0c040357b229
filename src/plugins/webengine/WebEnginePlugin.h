#pragma once

#include <QObject>

#include "platform/ui/web/WebEngineBackend.h"

// The plugin's instance, found by WebView the first time a page is shown.
class WebEnginePlugin : public QObject, public WebEngineFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MireloWebEngineFactory_iid)
    Q_INTERFACES(WebEngineFactory)
public:
    WebEngineBackend* createBackend(QWidget* parent, WebPageObserver* observer) override;
};
