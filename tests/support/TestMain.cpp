// Entry point of every test executable: one QApplication on the offscreen platform, with the
// application's data and cache folders moved to the test locations so no test touches real files.
#include "platform/foundation/SystemFont.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    // One name per test program: programs that CTest runs side by side keep their settings and
    // caches in folders of their own.
    const QString program = QString::fromLocal8Bit(argv[0]).section(QLatin1Char('/'), -1);
    QApplication::setApplicationName(QStringLiteral("mirelo-tests-") + program);
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication app(argc, argv);
    // The application's face, as main() installs it: text in tests measures as it does on screen.
    SystemFont::installAsApplicationFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
