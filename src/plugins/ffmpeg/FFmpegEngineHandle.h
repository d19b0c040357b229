#pragma once

#include "platform/media/StreamEngine.h"

#include <memory>

class FFmpegEngine;

// What the player holds of an engine: each call goes to the engine, which its threads share.
// Letting go of the handle shuts the engine down without waiting for them; the engine goes with
// the last of its threads.
class FFmpegEngineHandle : public StreamEngine
{
public:
    explicit FFmpegEngineHandle(std::shared_ptr<FFmpegEngine> engine);
    ~FFmpegEngineHandle() override;

    void prepare() override;
    void play() override;
    void pause() override;
    quint64 seek(double seconds) override;
    void shutDown() override;
    double currentTime() const override;
    double bufferedDuration() const override;
    void framePainted(quint64 serial) override;
    void setViewSize(int width, int height) override;

private:
    std::shared_ptr<FFmpegEngine> m_engine;
};
