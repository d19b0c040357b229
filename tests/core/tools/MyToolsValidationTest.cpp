#include "core/tools/MyTools.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
// Collects the debug lines written while it lives.
class LogCapture
{
public:
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Sets an environment variable for one test and puts the old state back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

struct PhoneCase
{
    const char* text;
    bool accepted;
    const char* carrier;  // the logged carrier of an accepted mobile number; nullptr: nothing logged
};

const PhoneCase kPhoneCases[] = {
    {"13812345678", true, "China Mobile"},
    {"15912345678", true, "China Mobile"},
    {"17012345678", true, "Unknow"},
    {"13312345678", true, "China Telecom"},
    {"13012345678", true, "China Unicom"},
    {"14512345678", true, "Unknow"},
    {"12012345678", false, nullptr},
    {"1381234567", false, nullptr},
    {"138123456789", false, nullptr},
    {"+8613812345678", false, nullptr},
    {"1381234567a", false, nullptr},
    {"", false, nullptr},
    {"370537", true, nullptr},
    {"370537abc", true, nullptr},
};
} // namespace

TEST(MyToolsValidationTest, PhoneNumbersAndTheirCarrier)
{
    for (const PhoneCase& c : kPhoneCases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        EXPECT_EQ(MyTools::validatePhone(QString::fromUtf8(c.text)), c.accepted);
        if (c.carrier)
            EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8(c.carrier)});
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST(MyToolsValidationTest, TestPhonePrefixComesFromTheSetting)
{
    ScopedEnv prefix("MIRELO_TEST_PHONE_PREFIX", "999");
    EXPECT_TRUE(MyTools::validatePhone(QStringLiteral("999abc")));
    EXPECT_FALSE(MyTools::validatePhone(QStringLiteral("370537abc")));
    EXPECT_TRUE(MyTools::validatePhone(QStringLiteral("13812345678")));
}

TEST(MyToolsValidationTest, EmptyTestPhonePrefixSettingKeepsTheBuiltInOne)
{
    ScopedEnv prefix("MIRELO_TEST_PHONE_PREFIX", "");
    EXPECT_FALSE(MyTools::validatePhone(QStringLiteral("abc")));
    EXPECT_TRUE(MyTools::validatePhone(QStringLiteral("370537abc")));
}

TEST(MyToolsValidationTest, Passwords)
{
    const struct
    {
        QString text;
        bool accepted;
    } cases[] = {
        {QStringLiteral("abcd"), false},
        {QStringLiteral("abcde"), true},
        {QString(32, QLatin1Char('a')), true},
        {QString(33, QLatin1Char('a')), false},
        {QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_{|}~"), true},  // every allowed sign
        {QStringLiteral("pass\u2018word"), true},
        {QStringLiteral("pass word"), false},
        {QStringLiteral("pass'word"), false},
        {QStringLiteral("pass`word"), false},
        {QStringLiteral("pass密码word"), false},
        {QStringLiteral("password\n"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MyTools::validatePsw(c.text), c.accepted);
    }
}

TEST(MyToolsValidationTest, IdentityCardNumbers)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        {"110105194912310", true},
        {"11010519491231002X", true},
        {"11010519491231002x", true},
        {"abcdefghijklmno", true},
        {"1101051949123100", false},
        {"11010519491231002", false},
        {"1101051949123100200", false},
        {"11010519491231-", false},
        {"110105194912310\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MyTools::validateIDCard(QString::fromUtf8(c.text)), c.accepted);
    }
}

TEST(MyToolsValidationTest, NumbersAndEmailAddresses)
{
    const struct
    {
        QString text;
        bool accepted;
    } numbers[] = {
        {QString(), true},
        {QStringLiteral("0123456789"), true},
        {QStringLiteral("123a"), false},
        {QStringLiteral("12.5"), false},
        {QStringLiteral("-12"), false},
        {QStringLiteral("١٢٣"), false},  // digits of another script
    };
    for (const auto& c : numbers)
        EXPECT_EQ(MyTools::textIsNumber(c.text), c.accepted) << c.text.toStdString();

    const struct
    {
        const char* text;
        bool accepted;
    } emails[] = {
        {"fan.club+stars@mail.example.info", true},
        {"a_b%c@host-1.cn", true},
        {"name@host", false},
        {"name@host.c", false},
        {"name@host.museum", false},
        {"@host.com", false},
        {"na me@host.com", false},
        {"", false},
    };
    for (const auto& c : emails)
        EXPECT_EQ(MyTools::validateEmail(QString::fromUtf8(c.text)), c.accepted) << c.text;
}
