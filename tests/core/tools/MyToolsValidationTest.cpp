/*
 * Checks the input validators of MyTools against tables of accepted and rejected texts, with each
 * row run as its own parameterised test. The phone tests also capture the log. An accepted number
 * may write exactly one line naming its carrier, while rejected numbers and the test number write
 * nothing. Password and identity-card rows share one row type that holds only a name, the text and
 * the expected answer. Number and email checks run as plain loops that put the text in the failure
 * message.
 */
#include "core/tools/MyTools.h"
#include "support/LogCapture.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Sets an environment variable for one test and puts the old state back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// One phone row. carrier is compared with the whole captured log, so when it is set, exactly that
// one line must be written.
struct PhoneCase
{
    const char* name;
    const char* text;
    bool accepted;
    const char* carrier; // the logged carrier of an accepted mobile number; nullptr: nothing logged
};

class MyToolsPhoneTest : public ::testing::TestWithParam<PhoneCase>
{
};

TEST_P(MyToolsPhoneTest, PhoneNumbersAndTheirCarrier)
{
    const PhoneCase& c = GetParam();
    // Created before the call, so every log line written during validation is collected.
    LogCapture log;
    EXPECT_EQ(MyTools::validatePhone(QString::fromUtf8(c.text)), c.accepted);
    // With a carrier, the log must hold that line and nothing else. Without one, validation must
    // log nothing.
    if (c.carrier)
        EXPECT_EQ(log.lines(), QStringList{ QString::fromUtf8(c.carrier) });
    else
        EXPECT_TRUE(log.lines().isEmpty());
}

// Accepted mobile numbers are exactly 11 digits with a listed prefix. One digit fewer or more, a
// country code or a trailing letter fails, and prefix 120 is not listed. Prefixes 170 and 145 pass
// but log Unknow. 370537 passes even with letters after it, so it is matched as a prefix, and it
// logs nothing.
INSTANTIATE_TEST_SUITE_P(Numbers, MyToolsPhoneTest,
    ::testing::Values(PhoneCase{ "china mobile 138", "13812345678", true, "China Mobile" },
        PhoneCase{ "china mobile 159", "15912345678", true, "China Mobile" }, PhoneCase{ "virtual operator 170", "17012345678", true, "Unknow" },
        PhoneCase{ "china telecom 133", "13312345678", true, "China Telecom" }, PhoneCase{ "china unicom 130", "13012345678", true, "China Unicom" },
        PhoneCase{ "data card 145", "14512345678", true, "Unknow" }, PhoneCase{ "unused prefix 120", "12012345678", false, nullptr },
        PhoneCase{ "one digit short", "1381234567", false, nullptr }, PhoneCase{ "one digit long", "138123456789", false, nullptr },
        PhoneCase{ "country code", "+8613812345678", false, nullptr }, PhoneCase{ "letter at the end", "1381234567a", false, nullptr },
        PhoneCase{ "empty", "", false, nullptr }, PhoneCase{ "test number", "370537", true, nullptr },
        PhoneCase{ "test number with a tail", "370537abc", true, nullptr }),
    RowNamed());

// A row for validators that only answer yes or no.
struct AcceptanceCase
{
    const char* name;
    QString text;
    bool accepted;
};

class MyToolsPasswordTest : public ::testing::TestWithParam<AcceptanceCase>
{
};

TEST_P(MyToolsPasswordTest, Passwords) { EXPECT_EQ(MyTools::validatePsw(GetParam().text), GetParam().accepted); }

// Length must be 5 to 32 characters. The listed signs pass, while a space, a straight single
// quote, a backquote, Chinese characters or a line break fail. The curly quote U+2018 passes,
// unlike the straight one.
INSTANTIATE_TEST_SUITE_P(Texts, MyToolsPasswordTest,
    ::testing::Values(AcceptanceCase{ "four letters", QStringLiteral("abcd"), false },
        AcceptanceCase{ "five letters", QStringLiteral("abcde"), true }, AcceptanceCase{ "thirty two letters", QString(32, QLatin1Char('a')), true },
        AcceptanceCase{ "thirty three letters", QString(33, QLatin1Char('a')), false },
        AcceptanceCase{ "every allowed sign", QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_{|}~"), true },
        AcceptanceCase{ "curly quote", QStringLiteral("pass\u2018word"), true }, AcceptanceCase{ "space", QStringLiteral("pass word"), false },
        AcceptanceCase{ "straight quote", QStringLiteral("pass'word"), false }, AcceptanceCase{ "backquote", QStringLiteral("pass`word"), false },
        AcceptanceCase{ "chinese", QStringLiteral("pass密码word"), false }, AcceptanceCase{ "line break", QStringLiteral("password\n"), false },
        AcceptanceCase{ "empty", QString(), false }),
    RowNamed());

class MyToolsIdentityCardTest : public ::testing::TestWithParam<AcceptanceCase>
{
};

TEST_P(MyToolsIdentityCardTest, IdentityCardNumbers) { EXPECT_EQ(MyTools::validateIDCard(GetParam().text), GetParam().accepted); }

// Accepted are 15 characters, or 18 ending in X of either case. The 15-character form passes even
// when made of letters. Lengths 16, 17 and 19 fail, as do a dash and a trailing line break.
INSTANTIATE_TEST_SUITE_P(Texts, MyToolsIdentityCardTest,
    ::testing::Values(AcceptanceCase{ "fifteen digits", QStringLiteral("110105194912310"), true },
        AcceptanceCase{ "eighteen with capital check letter", QStringLiteral("11010519491231002X"), true },
        AcceptanceCase{ "eighteen with small check letter", QStringLiteral("11010519491231002x"), true },
        AcceptanceCase{ "fifteen letters", QStringLiteral("abcdefghijklmno"), true },
        AcceptanceCase{ "sixteen digits", QStringLiteral("1101051949123100"), false },
        AcceptanceCase{ "seventeen digits", QStringLiteral("11010519491231002"), false },
        AcceptanceCase{ "nineteen digits", QStringLiteral("1101051949123100200"), false },
        AcceptanceCase{ "dash", QStringLiteral("11010519491231-"), false },
        AcceptanceCase{ "line break", QStringLiteral("110105194912310\n"), false }, AcceptanceCase{ "empty", QString(), false }),
    RowNamed());

TEST(MyToolsValidationTest, NumbersAndEmailAddresses)
{
    // An empty string counts as a number. Only ASCII digits pass, so a sign, a decimal point or
    // digits of another script fail.
    const struct
    {
        QString text;
        bool accepted;
    } numbers[] = {
        { QString(), true }, { QStringLiteral("0123456789"), true }, { QStringLiteral("123a"), false }, { QStringLiteral("12.5"), false },
        { QStringLiteral("-12"), false }, { QStringLiteral("١٢٣"), false }, // digits of another script
    };
    for (const auto& c : numbers)
        EXPECT_EQ(MyTools::textIsNumber(c.text), c.accepted) << c.text.toStdString();

    // The domain needs a dot and a final part of letters: two and four letters pass, one or six
    // fail. The local part may hold dots, plus, underscore and percent signs, but no space, and it
    // must not be empty.
    const struct
    {
        const char* text;
        bool accepted;
    } emails[] = {
        { "fan.club+stars@mail.example.info", true },
        { "a_b%c@host-1.cn", true },
        { "name@host", false },
        { "name@host.c", false },
        { "name@host.museum", false },
        { "@host.com", false },
        { "na me@host.com", false },
        { "", false },
    };
    for (const auto& c : emails)
        EXPECT_EQ(MyTools::validateEmail(QString::fromUtf8(c.text)), c.accepted) << c.text;
}

} // namespace
