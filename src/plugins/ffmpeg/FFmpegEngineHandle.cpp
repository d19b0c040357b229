/*
 * Forwards every StreamEngine call to one shared FFmpegEngine, so the player and the engine's
 * threads all reach the same engine; the handle keeps no state of its own.
 */
#include "FFmpegEngineHandle.h"

#include "FFmpegEngine.h"

#include <utility>

FFmpegEngineHandle::FFmpegEngineHandle(std::shared_ptr<FFmpegEngine> engine)
    : m_engine(std::move(engine))
{
}

// Destruction only asks for a shutdown; releasing the shared pointer frees the engine only when no
// thread still holds it.
FFmpegEngineHandle::~FFmpegEngineHandle() { m_engine->shutDown(); }

void FFmpegEngineHandle::prepare() { m_engine->prepare(); }

void FFmpegEngineHandle::play() { m_engine->play(); }

void FFmpegEngineHandle::pause() { m_engine->pause(); }

quint64 FFmpegEngineHandle::seek(double seconds) { return m_engine->seek(seconds); }

void FFmpegEngineHandle::shutDown() { m_engine->shutDown(); }

double FFmpegEngineHandle::currentTime() const { return m_engine->currentTime(); }

double FFmpegEngineHandle::bufferedDuration() const { return m_engine->bufferedDuration(); }

void FFmpegEngineHandle::framePainted(quint64 serial) { m_engine->framePainted(serial); }

void FFmpegEngineHandle::setViewSize(int width, int height) { m_engine->setViewSize(width, height); }
