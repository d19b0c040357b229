// Entry point of every test executable: one QApplication on the offscreen platform, with the
// application's data and cache folders moved to the test locations so no test touches real files.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(QStringLiteral("mirelo-tests"));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
