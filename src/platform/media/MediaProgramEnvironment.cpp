#include "platform/media/MediaProgramEnvironment.h"

#include <QStringList>

QProcessEnvironment MediaProgramEnvironment::of(const QProcessEnvironment& application)
{
    QStringList names{
        QStringLiteral("LANG"),
        QStringLiteral("LC_ALL"),
        QStringLiteral("LD_LIBRARY_PATH"),
        QStringLiteral("MIRELO_AUDIO_OUTPUT"),
        QStringLiteral("MIRELO_PLAYER_LOG"),
    };
    // The tests, and a machine without sound, ask for the silent output: no sound server then.
    if (application.value(QStringLiteral("MIRELO_AUDIO_OUTPUT")) != QLatin1String("null"))
        names << QStringLiteral("XDG_RUNTIME_DIR") << QStringLiteral("PULSE_SERVER") << QStringLiteral("QT_PLUGIN_PATH");
    QProcessEnvironment program;
    for (const QString& name : names) {
        if (application.contains(name))
            program.insert(name, application.value(name));
    }
    return program;
}
