// Entry point of every test executable: one QApplication on the offscreen platform, with the
// application's data and cache folders moved to the test locations so no test touches real files.
#include "platform/foundation/SystemFont.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    // One name per running test program: programs that run side by side, CTest's or those of
    // another build on the same machine, keep their settings and caches in folders of their own
    // (the test locations lie under the home folder, which all of them share).
    const QString program = QString::fromLocal8Bit(argv[0]).section(QLatin1Char('/'), -1);
    QApplication::setApplicationName(QStringLiteral("mirelo-tests-%1-%2").arg(program).arg(QCoreApplication::applicationPid()));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication app(argc, argv);
    // The application's face, as main() installs it: text in tests measures as it does on screen.
    SystemFont::installAsApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The folders are this run's alone: nobody looks at them again.
    for (const auto location : {QStandardPaths::CacheLocation, QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation})
        QDir(QStandardPaths::writableLocation(location)).removeRecursively();
    return result;
}
