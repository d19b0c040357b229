/*
 * Tests FormEncoder's percent encoding of parameters, how a query is joined to an address, and how
 * secret values are masked in an address meant to be shown.
 */
#include <gtest/gtest.h>

#include "platform/net/FormEncoder.h"

TEST(FormEncoderTest, KeysAscendAndValuesAreFullyEncoded)
{
    const FormEncoder::Parameters parameters{
        { QStringLiteral("startRow"), QStringLiteral("0") },
        { QStringLiteral("password"), QStringLiteral("a+b&c=d e") },
        { QStringLiteral("keyWord"), QStringLiteral("星 光") },
        { QStringLiteral("Zeta"), QStringLiteral("~-._") },
    };
    // Keys sort by code unit, so "Zeta" precedes "keyWord"; ~-._ stay as they are, a space becomes
    // %20, + & = are escaped, and each Chinese character becomes its three UTF-8 bytes.
    EXPECT_EQ(FormEncoder::encode(parameters), QByteArray("Zeta=~-._&keyWord=%E6%98%9F%20%E5%85%89&password=a%2Bb%26c%3Dd%20e&startRow=0"));
}

TEST(FormEncoderTest, QueryIsAppendedToAnAddressThatHasOne)
{
    // Without a query the parameters follow "?", after an existing one they follow "&", and none
    // leaves the address untouched.
    EXPECT_EQ(FormEncoder::urlWithQuery(QStringLiteral("http://h/a.do"), { { QStringLiteral("k"), QStringLiteral("v") } }),
        QByteArray("http://h/a.do?k=v"));
    EXPECT_EQ(FormEncoder::urlWithQuery(QStringLiteral("http://h/a.do?x=1"), { { QStringLiteral("k"), QStringLiteral("v") } }),
        QByteArray("http://h/a.do?x=1&k=v"));
    EXPECT_EQ(FormEncoder::urlWithQuery(QStringLiteral("http://h/a.do"), {}), QByteArray("http://h/a.do"));
}

TEST(FormEncoderTest, MaskedAddressHidesSecretsWhereverTheyStand)
{
    const QString masked = FormEncoder::maskedUrl(QStringLiteral("http://m/upload.do?suburl=x&token=abc"),
        { { QStringLiteral("se"), QStringLiteral("SESSION") }, { QStringLiteral("id"), QStringLiteral("7") } },
        { QStringLiteral("se"), QStringLiteral("token") });
    // Secrets are masked both in the address's own query (token) and in the added parameters (se),
    // which come after the existing query sorted by key: id before se.
    EXPECT_EQ(masked, QStringLiteral("http://m/upload.do?suburl=x&token=***&id=7&se=***"));
}
