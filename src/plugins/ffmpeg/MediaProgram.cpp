// The media program: plays one stream for the application, which starts it with the socket it
// talks over ("--channel <descriptor>"). It confines itself before anything else, so that
// whatever a hostile stream makes of FFmpeg stays inside the kernel's limits and harms nothing of
// the user's.
#include "Confinement.h"
#include "MediaSession.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int channelArgument(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--channel") != 0)
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(argv[2], &end, 10);
    return end != argv[2] && *end == '\0' && fd > 2 && fd < 1 << 20 ? int(fd) : -1;
}

// The sound server is reached over unix sockets, which the filter refuses to make: they are
// connected before it. Qt's devices and its sinks each hold a connection of their own, the
// sinks' made when the first sink starts and kept for the next (the engine's, when it opens the
// stream): a sink is started on nothing and stopped.
void connectSoundServer()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QAudioSink sink(device, device.preferredFormat());
    sink.start(&nothing);
    sink.stop();
}

} // namespace

int main(int argc, char** argv)
{
    const int channel = channelArgument(argc, argv);
    if (channel < 0) {
        std::fprintf(stderr, "usage: %s --channel <descriptor>\n", argv[0]);
        return 2;
    }
    QString error;
    if (!Confinement::enter(channel, &error)) {
        std::fprintf(stderr, "media program: cannot set %s\n", qPrintable(error));
        return 3;
    }
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariable("MIRELO_AUDIO_OUTPUT") != QLatin1String("null"))
        connectSoundServer();
    Confinement::seal();
    MediaSession session(channel);
    if (!session.start())
        return 4;
    return application.exec();
}
