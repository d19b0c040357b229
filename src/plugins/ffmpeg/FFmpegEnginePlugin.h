#pragma once

#include <QObject>

#include "platform/media/StreamEngine.h"

// The plugin's instance, found by the first streaming player that prepares.
class FFmpegEnginePlugin : public QObject, public StreamEngineFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MireloStreamEngineFactory_iid)
    Q_INTERFACES(StreamEngineFactory)
public:
    StreamEngine* createEngine(const StreamEngineSettings& settings, StreamEngineObserver* observer) override;
};
