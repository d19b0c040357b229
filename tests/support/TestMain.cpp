// Entry point of every test executable: one QApplication on the offscreen platform, with the
// application's data and cache folders moved to the test locations so no test touches real files,
// the application's face, and a screen without a factory turned into a test failure.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "core/navigation/ScreenRegistry.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/UserDefaults.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    // One name per run of a test program: runs side by side (CTest's, or those of two builds of
    // the same tree) keep their settings, keychain and caches in folders of their own, so that no
    // run sees a first-run flag or a cached picture that another one wrote.
    const QString program = QString::fromLocal8Bit(argv[0]).section(QLatin1Char('/'), -1);
    QApplication::setApplicationName(QStringLiteral("mirelo-tests-%1-%2").arg(program).arg(QCoreApplication::applicationPid()));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication app(argc, argv);
    // The application's face, as main() installs it: text in tests measures as it does on screen.
    SystemFont::installAsApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    // A screen asked for whose area registered no factory fails the test that asked.
    ScreenRegistry::setMissingFactoryHandler([](Destination destination) {
        ADD_FAILURE() << "no screen factory for the destination " << destinationName(destination).toStdString();
    });
    const int result = RUN_ALL_TESTS();
    // The run's folders go with it; the settings are let go first, or they would write themselves back.
    UserDefaults::reloadForTesting();
    for (QStandardPaths::StandardLocation location : {QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation})
        QDir(QStandardPaths::writableLocation(location)).removeRecursively();
    return result;
}
