/*
 * Checks the shape of the Accept-Language and User-Agent headers HttpSessionManager sends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "platform/net/HttpSessionManager.h"

TEST(HttpHeadersTest, LanguagesAreWeightedDownFromOneAtMostSix)
{
    const QString header = QString::fromUtf8(HttpSessionManager::acceptLanguage());
    // The first language has q=1 and up to five more follow with q from 0.9 down to 0.4, so six
    // languages at most.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^;,]+;q=1(, [^;,]+;q=0\\.[4-9]){0,5}$")).match(header).hasMatch()) << header.toStdString();
}

TEST(HttpHeadersTest, UserAgentNamesTheProgramItsVersionAndTheScale)
{
    const QString agent = QString::fromUtf8(HttpSessionManager::userAgent());
    // For example "Name/1.0 (a; b; Scale/2.00)": the scale always has two decimals.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^/ ]+/[^ ]+ \\([^;]+; [^;]+; Scale/\\d\\.\\d\\d\\)$")).match(agent).hasMatch())
        << agent.toStdString();
    EXPECT_TRUE(agent.startsWith(QCoreApplication::applicationName() + QLatin1Char('/')));
}
