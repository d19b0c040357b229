// Entry point of every test executable: one QApplication on the offscreen platform, with the
// application's data and cache folders moved to the test locations so no test touches real files,
// the application's face, a screen without a factory turned into a test failure, and a test that
// hangs reported where it stands.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "core/navigation/ScreenRegistry.h"
#include "platform/foundation/SystemFont.h"
#include "support/HangReport.h"

namespace {

// The folders of one run (settings, keychain, picture cache), removed when the program ends.
struct RunFolders
{
    QStringList paths{ QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) };
    ~RunFolders()
    {
        for (const QString& path : std::as_const(paths))
            QDir(path).removeRecursively();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // A test device has no camera unless a test gives it one (on the local camera service).
    if (qEnvironmentVariableIsEmpty("MIRELO_CAMERA"))
        qputenv("MIRELO_CAMERA", "none");
#ifdef MIRELO_MEDIA_PROGRAM_PATH
    // The build's media program, named as a user names another one.
    if (qEnvironmentVariableIsEmpty("MIRELO_MEDIA_PROGRAM"))
        qputenv("MIRELO_MEDIA_PROGRAM", MIRELO_MEDIA_PROGRAM_PATH);
#endif
    QStandardPaths::setTestModeEnabled(true);
    // One name per run of a test program: runs side by side (CTest's, or those of two builds of
    // the same tree) keep their settings, keychain and caches in folders of their own, so that no
    // run sees a first-run flag or a cached picture that another one wrote.
    const QString program = QString::fromLocal8Bit(argv[0]).section(QLatin1Char('/'), -1);
    QApplication::setApplicationName(QStringLiteral("mirelo-tests-%1-%2").arg(program).arg(QCoreApplication::applicationPid()));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    // Made before the singletons that tests bring to life, so destroyed after them: the settings
    // and the keychain write themselves out at exit, into folders that must then go.
    static const RunFolders runFolders;
    QApplication app(argc, argv);
    // The application's face, as main() installs it: text in tests measures as it does on screen.
    SystemFont::installAsApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    // No single test comes near ten minutes on a quiet machine: one that runs longer, stretched by
    // the load, is reported where it stands, at most at three quarters of the entry's CTest time-out.
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new HangReport(std::chrono::minutes(10), std::chrono::seconds(MIRELO_TEST_TIMEOUT * 3 / 4)));
    // A screen asked for whose area registered no factory fails the test that asked.
    ScreenRegistry::setMissingFactoryHandler(
        [](Destination destination) { ADD_FAILURE() << "no screen factory for the destination " << destinationName(destination).toStdString(); });
    return RUN_ALL_TESTS();
}
