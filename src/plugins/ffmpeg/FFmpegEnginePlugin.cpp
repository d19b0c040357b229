#include "FFmpegEnginePlugin.h"

#include "FFmpegEngine.h"
#include "FFmpegEngineHandle.h"

extern "C" {
#include <libavutil/log.h>
}

StreamEngine* FFmpegEnginePlugin::createEngine(const StreamEngineSettings& settings, StreamEngineObserver* observer)
{
    if (!observer)
        return nullptr;
    // FFmpeg's own chatter (a segment skipped, a reload) stays out of the application's log;
    // failures reach it through the player.
    static const bool quiet = [] {
        av_log_set_level(qEnvironmentVariableIsSet("MIRELO_PLAYER_LOG") ? AV_LOG_INFO : AV_LOG_ERROR);
        return true;
    }();
    Q_UNUSED(quiet);
    return new FFmpegEngineHandle(std::make_shared<FFmpegEngine>(settings, observer));
}
