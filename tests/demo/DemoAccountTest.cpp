/*
 * Drives the demo server's account actions through DemoServerTest's get and post helpers and
 * checks the errorcode, message and data of each reply. It covers logins, registration and the
 * codes it needs, password reset, phone binding, session expiry, profile updates and social
 * accounts. Where time matters, a MovedClock's options go to startServer and the API base variable
 * is repointed at the new server, so code windows, send limits and session lifetimes move only
 * when the test moves them. One test checks AccountStore directly with its own clock, and one
 * checks that the application's network layer logs out and presents the login stack when the
 * server ends the session. Throughout, errorcode 0 is success, 1 an ended session and 2 a refusal.
 */
#include "DemoServerTest.h"

#include "demo/content/ChinaTime.h"

#include <QDate>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

#include "core/network/NetworkManager.h"
#include "demo/state/AccountStore.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ApiTestFixture.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// A clock for a server's sessions, codes and dates that only the test moves.
class MovedClock
{
public:
    // Dereferences the shared time, so it reports whatever set or advance last left there.
    QDateTime now() const { return *m_now; }
    void set(const QDateTime& time) { *m_now = time; }
    // Adds ms to the shared time in place; advancing by 60,000 moves it one minute.
    void advance(qint64 ms) { *m_now = m_now->addMSecs(ms); }
    // Hands the server a clock lambda holding its own copy of the shared pointer, so a set or
    // advance made after the server starts is seen on the server's next read, and the time
    // outlives this MovedClock.
    DemoOptions options() const
    {
        DemoOptions options;
        options.clock = [now = m_now] { return *now; };
        return options;
    }

private:
    // Starts at the real current UTC time; held in a shared_ptr so this object and every clock
    // lambda from options() read and write one value.
    std::shared_ptr<QDateTime> m_now = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
};

// A code that differs from `code` in its last digit.
QString wrongFor(const QString& code) { return code.left(5) + QString::number((code.right(1).toInt() + 1) % 10); }

// The password goes in as given, so callers pass a transfer form unless a test is about an
// untransformed password.
DemoServerTest::Params loginParams(const QString& phone, const QString& password)
{
    return { { QStringLiteral("phone"), phone }, { QStringLiteral("password"), password }, { QStringLiteral("deviceType"), QStringLiteral("iOS") },
        { QStringLiteral("deviceToken"), QStringLiteral("unknown") } };
}

// One login row: name labels the test through RowNamed, errorcode is what the server must answer.
struct LoginCase
{
    const char* name;
    QString phone;
    // A function pointer so that the password, usually a transfer form of kDemoPassword, is
    // computed when the test body runs rather than when the rows are built at registration.
    QString (*password)(); // as the application sends it
    // 0 for the one accepted login, 2 for every refused row.
    int errorcode;
};

class DemoLoginTest : public DemoServerTest, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(DemoLoginTest, LoginRefusesAWrongPasswordAnUnknownPhoneAndAPlainPassword)
{
    const LoginCase& c = GetParam();
    // c.password() is called here, at run time.
    const Reply reply = get(QStringLiteral("UserLoginByMD5"), loginParams(c.phone, c.password()));
    EXPECT_EQ(reply.errorcode(), c.errorcode) << reply.message().toStdString();
    // An accepted login must name the demo user 10001 and carry a non-empty session token under
    // "se"; a refused one must have a message and no "se" key at all, so no token comes back with
    // a refusal.
    if (c.errorcode == 0) {
        EXPECT_EQ(reply.datastr().toObject().value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));
        EXPECT_FALSE(reply.datastr().toObject().value(QStringLiteral("se")).toString().isEmpty());
    } else {
        EXPECT_FALSE(reply.message().isEmpty());
        EXPECT_FALSE(reply.datastr().toObject().contains(QStringLiteral("se")));
    }
}

// Only the demo phone with the transfer form of the demo password is accepted; a wrong password,
// an unknown phone, the password as typed and the transfer form with its first six characters
// dropped are each refused with 2.
INSTANTIATE_TEST_SUITE_P(Accounts, DemoLoginTest,
    ::testing::Values(LoginCase{ "demo account", DemoServerTest::kDemoPhone,
                          [] { return NetworkManager::passwordTransferForm(DemoServerTest::kDemoPassword); }, 0 },
        LoginCase{
            "wrong password", DemoServerTest::kDemoPhone, [] { return NetworkManager::passwordTransferForm(QStringLiteral("mirelo124")); }, 2 },
        LoginCase{
            "unknown phone", QStringLiteral("13911112222"), [] { return NetworkManager::passwordTransferForm(DemoServerTest::kDemoPassword); }, 2 },
        LoginCase{ "password as typed", DemoServerTest::kDemoPhone, [] { return DemoServerTest::kDemoPassword; }, 2 },
        LoginCase{ "md5 without prefix", DemoServerTest::kDemoPhone,
            [] { return NetworkManager::passwordTransferForm(DemoServerTest::kDemoPassword).mid(6); }, 2 }),
    RowNamed());

TEST_F(DemoServerTest, RegistrationTakesOnlyTheCodeTheServerSentForThatPhone)
{
    const QString phone = QStringLiteral("13700001234");
    // Type "0" asks for a registration code; the reply's data is the code itself, a six-character
    // string.
    const QString code = get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), phone }, { QStringLiteral("type"), QStringLiteral("0") } })
                             .datastr()
                             .toString();
    // ASSERT, because every later step needs a real code.
    ASSERT_EQ(code.size(), 6);
    // A second phone's live code, used below as a code that is real but belongs to another phone.
    const QString otherPhonesCode = get(QStringLiteral("UserSendCode"),
        { { QStringLiteral("phone"), QStringLiteral("13700005678") }, { QStringLiteral("type"), QStringLiteral("0") } })
                                        .datastr()
                                        .toString();
    // Every registration field but the code is fixed, so each call differs only in the code it
    // sends.
    const auto registration = [&](const QString& withCode) {
        return get(QStringLiteral("UserRegistByMD5"),
            { { QStringLiteral("phone"), phone }, { QStringLiteral("password"), transferForm(QStringLiteral("newpass1")) },
                { QStringLiteral("code"), withCode }, { QStringLiteral("nickName"), QStringLiteral("新来的星迷") },
                { QStringLiteral("deviceType"), QStringLiteral("iOS") }, { QStringLiteral("deviceToken"), QStringLiteral("unknown") },
                { QStringLiteral("channel"), QStringLiteral("AppStore") }, { QStringLiteral("headImg"), QString() } });
    };

    // Wrong codes tried are empty, all zeros and the other phone's code; one that happens to equal
    // the real code is skipped, since it would be accepted. Three wrong tries stay under the five
    // that void a code, so the right code still works afterwards.
    for (const QString& wrong : { QString(), QStringLiteral("000000"), otherPhonesCode }) {
        if (wrong == code)
            continue;
        const Reply refused = registration(wrong);
        EXPECT_EQ(refused.errorcode(), 2);
        EXPECT_EQ(refused.message(), QStringLiteral("验证码不正确"));
    }
    // The right code registers the phone; the same request again is refused.
    EXPECT_EQ(registration(code).errorcode(), 0);
    // The code is used up, and the phone is now taken.
    EXPECT_EQ(registration(code).errorcode(), 2);

    // The new account logs in with the password it registered with, and its session reads back its
    // details.
    const Reply login = get(QStringLiteral("UserLoginByMD5"), loginParams(phone, transferForm(QStringLiteral("newpass1"))));
    ASSERT_EQ(login.errorcode(), 0) << login.message().toStdString();
    // userId and userInfoId go empty, and the reply carries the nickname given at registration.
    const Reply details
        = get(QStringLiteral("QueryUserInfoDetails"), { { QStringLiteral("se"), login.datastr().toObject().value(QStringLiteral("se")).toString() },
                                                          { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } });
    EXPECT_EQ(details.datastr().toObject().value(QStringLiteral("nickName")).toString(), QStringLiteral("新来的星迷"));
    // A new user follows no star yet, which sends the application to its follow guide.
    EXPECT_EQ(details.datastr().toObject().value(QStringLiteral("attentionStarCount")).toInt(-1), 0);
}

TEST_F(DemoServerTest, EachCodeSentIsToldForTheDemosTerminalAndARefusedSendTellsNone)
{
    // The spy records each codeIssued signal with the phone as its first argument and the code as
    // its second.
    QSignalSpy told(server.get(), &DemoServer::codeIssued);
    const QString phone = QStringLiteral("13700004321");
    const QString code = get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), phone }, { QStringLiteral("type"), QStringLiteral("0") } })
                             .datastr()
                             .toString();
    // Exactly one signal for the one code sent, and its arguments match the phone and the code the
    // reply returned.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(), phone);
    EXPECT_EQ(told.at(0).at(1).toString(), code);

    // The demo account is registered already: no code goes out for a registration.
    EXPECT_EQ(
        get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("type"), QStringLiteral("0") } }).errorcode(),
        2);
    // Still one: the refused send emitted nothing.
    EXPECT_EQ(told.size(), 1);
}

TEST_F(DemoServerTest, PasswordResetAndPhoneBindingCheckTheCodeAgain)
{
    // The session is needed only for UpdateUserPhone below.
    const QString session = logInDemoAccount();
    // Type "1" asks for a password-reset code, which a registered phone is sent.
    const QString resetCode
        = get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("type"), QStringLiteral("1") } })
              .datastr()
              .toString();
    // The reset sends the new password as given, while the logins below send its transfer form.
    const Params reset{ { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("password"), QStringLiteral("fresh-pass") } };
    const auto resetWith = [&](const QString& code) {
        Params params = reset;
        params.insert(QStringLiteral("code"), code);
        return get(QStringLiteral("ResetUserPassword"), params);
    };
    // Appending a digit gives seven characters, which never equal the six-character code; one
    // wrong try does not void it, so the next call with the real code succeeds.
    EXPECT_EQ(resetWith(resetCode + QStringLiteral("9")).errorcode(), 2);
    EXPECT_EQ(resetWith(resetCode).errorcode(), 0);
    // The new password logs in and the old one no longer does.
    EXPECT_EQ(get(QStringLiteral("UserLoginByMD5"), loginParams(kDemoPhone, transferForm(QStringLiteral("fresh-pass")))).errorcode(), 0);
    EXPECT_EQ(get(QStringLiteral("UserLoginByMD5"), loginParams(kDemoPhone, transferForm(kDemoPassword))).errorcode(), 2);

    // A code for a registered phone is refused for binding; a new phone binds with its own code.
    EXPECT_EQ(
        get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("type"), QStringLiteral("0") } }).errorcode(),
        2);
    // A phone no account holds, so a type "0" code is sent for it.
    const QString newPhone = QStringLiteral("13600006666");
    const QString bindCode
        = get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), newPhone }, { QStringLiteral("type"), QStringLiteral("0") } })
              .datastr()
              .toString();
    // Rebinding takes the session, the new phone, the account's current password and the new
    // phone's code; afterwards the account logs in by the new phone.
    const Reply bound = get(
        QStringLiteral("UpdateUserPhone"), { { QStringLiteral("se"), session }, { QStringLiteral("phone"), newPhone },
                                               { QStringLiteral("password"), QStringLiteral("fresh-pass") }, { QStringLiteral("code"), bindCode } });
    EXPECT_EQ(bound.errorcode(), 0) << bound.message().toStdString();
    EXPECT_EQ(get(QStringLiteral("UserLoginByMD5"), loginParams(newPhone, transferForm(QStringLiteral("fresh-pass")))).errorcode(), 0);
}

// Codes cannot be guessed: the fifth wrong code for a phone voids its code, so that the right
// one fails too, until a new code is asked for. A wrong code for another phone counts against
// that phone only.
TEST_F(DemoServerTest, FiveWrongCodesForAPhoneVoidItsCodeUntilANewOneIsSent)
{
    // A phone is sent a few codes an hour: the server's clock moves on an hour before each.
    MovedClock clock;
    // Replaces the fixture's server with one reading the MovedClock, and repoints the API base
    // variable at its address.
    server = startServer(clock.options());
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    // Each send first moves the clock on by a whole code window, so the per-phone send limit never
    // refuses any of the several sends this test makes.
    const auto sendCode = [&] {
        clock.advance(AccountStore::kCodeWindowMs);
        return get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("type"), QStringLiteral("1") } })
            .datastr()
            .toString();
    };
    // Returns only the errorcode of a reset with the given code.
    const auto resetWith = [&](const QString& code) {
        return get(QStringLiteral("ResetUserPassword"),
            { { QStringLiteral("phone"), kDemoPhone }, { QStringLiteral("password"), QStringLiteral("guessed-pass") },
                { QStringLiteral("code"), code } })
            .errorcode();
    };
    struct Case
    {
        const char* name;
        int wrongCodes;
        int rightCodeAfterwards;
    };
    // rightCodeAfterwards is the errorcode for the right code after wrongCodes wrong ones: four
    // leave it good, five or six void it.
    const Case cases[] = {
        { "none wrong", 0, 0 },
        { "four wrong", 4, 0 },
        { "five wrong", 5, 2 },
        { "six wrong", 6, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a freshly sent code, so no wrong count carries over from the row
        // before.
        const QString code = sendCode();
        ASSERT_EQ(code.size(), 6);
        for (int i = 0; i < c.wrongCodes; ++i)
            EXPECT_EQ(resetWith(i % 2 == 0 ? wrongFor(code) : QString()), 2);
        EXPECT_EQ(resetWith(code), c.rightCodeAfterwards);
    }
    // A new code after a voided one is good.
    EXPECT_EQ(resetWith(sendCode()), 0);

    // Six wrong codes for another phone leave this phone's code alone.
    const QString code = sendCode();
    // The other phone is unregistered, so it gets a registration code of type "0".
    const QString otherPhone = QStringLiteral("13600007777");
    const QString otherCode
        = get(QStringLiteral("UserSendCode"), { { QStringLiteral("phone"), otherPhone }, { QStringLiteral("type"), QStringLiteral("0") } })
              .datastr()
              .toString();
    // Six wrong registration tries void only the other phone's code; the reset code sent for the
    // demo phone before them still works.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(get(QStringLiteral("UserRegistByMD5"),
                      { { QStringLiteral("phone"), otherPhone }, { QStringLiteral("password"), transferForm(QStringLiteral("newpass1")) },
                          { QStringLiteral("code"), wrongFor(otherCode) }, { QStringLiteral("nickName"), QStringLiteral("猜码的人") } })
                      .errorcode(),
            2);
    }
    EXPECT_EQ(resetWith(code), 0);
}

// Every form that takes a code counts a wrong one against the phone's code on the server's own
// store: the fifth voids it, whichever form it came through.
TEST_F(DemoServerTest, EachFormThatTakesACodeVoidsItAtTheFifthWrongOne)
{
    // One action that takes a code, with the phone and code type it needs, whether a session goes
    // with it, and its other fields.
    struct Flow
    {
        const char* name;
        const char* action;
        QString phone;
        const char* codeType;
        bool loggedIn;
        Params fields;
    };
    // Registration and both bindings use unregistered phones with type "0" codes; the reset uses
    // the demo phone with a type "1" code; the bindings run logged in.
    const Flow flows[] = {
        { "registration", "UserRegistByMD5", QStringLiteral("13700002001"), "0", false,
            { { "password", transferForm(QStringLiteral("newpass1")) }, { "nickName", "猜码的人" } } },
        { "password reset", "ResetUserPassword", kDemoPhone, "1", false, { { "password", "guessed-pass" } } },
        { "first phone binding", "UserPhoneBind", QStringLiteral("13700002002"), "0", true, { { "type", "1" } } },
        { "phone rebinding", "UpdateUserPhone", QStringLiteral("13700002003"), "0", true, { { "password", kDemoPassword } } },
    };
    // Eight runs: each of the four flows with four and then five wrong codes.
    for (const Flow& flow : flows) {
        for (const int wrongCodes : { 4, 5 }) {
            SCOPED_TRACE(std::string(flow.name) + ", wrong codes: " + std::to_string(wrongCodes));
            // A new server for each run, so no code, count or binding from an earlier run remains,
            // with the API base variable repointed at its address.
            server = startServer();
            qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
            // Logged-in flows log in after the restart, so the session belongs to this run's
            // server.
            const QString session = flow.loggedIn ? logInDemoAccount() : QString();
            const QString code = get(QStringLiteral("UserSendCode"), { { "phone", flow.phone }, { "type", flow.codeType } }).datastr().toString();
            ASSERT_EQ(code.size(), 6);
            // Adds the phone, the code and, for logged-in flows, the session to the flow's own
            // fields.
            const auto submit = [&](const QString& sent) {
                Params params = flow.fields;
                params.insert(QStringLiteral("phone"), flow.phone);
                params.insert(QStringLiteral("code"), sent);
                if (flow.loggedIn)
                    params.insert(QStringLiteral("se"), session);
                return get(QString::fromLatin1(flow.action), params);
            };
            for (int i = 0; i < wrongCodes; ++i) {
                // Every wrong try must be refused with the wrong-code message, whatever the form.
                const Reply refused = submit(wrongFor(code));
                EXPECT_EQ(refused.errorcode(), 2);
                EXPECT_EQ(refused.message(), QStringLiteral("验证码不正确"));
            }
            // Accepted below kMaxWrongCodes wrong codes and refused at it; the runs here send four
            // and five.
            EXPECT_EQ(submit(code).errorcode(), wrongCodes < AccountStore::kMaxWrongCodes ? 0 : 2);
        }
    }
}

// A new code starts with five tries of its own: the wrong codes sent for the one it replaced
// count no more.
TEST_F(DemoServerTest, ANewCodeHasFiveTriesOfItsOwn)
{
    // A moved clock lets the second send come one send interval later without waiting.
    MovedClock clock;
    server = startServer(clock.options());
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    const auto sendCode = [&] {
        return get(QStringLiteral("UserSendCode"), { { "phone", kDemoPhone }, { "type", "1" } }).datastr().toString();
    };
    const auto resetWith = [&](const QString& code) {
        return get(QStringLiteral("ResetUserPassword"), { { "phone", kDemoPhone }, { "password", "fresh-pass" }, { "code", code } }).errorcode();
    };
    // The first code gets one wrong try fewer than would void it.
    const QString first = sendCode();
    ASSERT_EQ(first.size(), 6);
    for (int i = 0; i < AccountStore::kMaxWrongCodes - 1; ++i)
        EXPECT_EQ(resetWith(wrongFor(first)), 2);
    // Moves past the shortest allowed gap between sends, so the second send is not refused.
    clock.advance(AccountStore::kCodeIntervalMs);
    // Four more wrong tries follow for the second code; were the first code's tries still counted,
    // the fifth wrong try overall would void it and the right code would fail.
    const QString second = sendCode();
    ASSERT_EQ(second.size(), 6);
    for (int i = 0; i < AccountStore::kMaxWrongCodes - 1; ++i)
        EXPECT_EQ(resetWith(wrongFor(second)), 2);
    EXPECT_EQ(resetWith(second), 0);
}

// Codes asked for ever new phone numbers: the store forgets each phone an hour after its last
// send, so what it holds is the last hour's phones, however many came before; a phone of the last
// hour is still held to its count.
TEST(AccountStoreTest, ForgetsEachPhoneAnHourAfterItsLastSend)
{
    // A fixed start and a clock lambda reading now by reference, so assigning now moves the
    // store's time.
    QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
    AccountStore store(0, [&now] { return now; });
    constexpr int kPhones = 3000;
    // phone(h, i) is "13", then the hour, then i padded to eight digits: phone(1, 42) is
    // 13100000042.
    const auto phone = [](int hour, int i) { return QStringLiteral("13%1%2").arg(hour).arg(i, 8, 10, QLatin1Char('0')); };
    // Three hours of 3,000 new phones each, with every send expected to be granted.
    for (int hour = 0; hour < 3; ++hour) {
        SCOPED_TRACE(hour);
        for (int i = 0; i < kPhones; ++i)
            ASSERT_TRUE(store.sendCode(phone(hour, i)).has_value()) << i;
        // At most two hours' phones are held after each hour's sends: this hour's, and at most the
        // previous hour's, which are exactly one window old.
        EXPECT_LE(store.phonesHeld(), 2 * kPhones);
        // Within the hour, a phone sent a code is refused another.
        EXPECT_FALSE(store.sendCode(phone(hour, 0)).has_value());
        // Moves exactly one code window on, so the next hour's phones are sent at the instant the
        // previous ones turn an hour old.
        now = now.addMSecs(AccountStore::kCodeWindowMs);
    }
    // After the last move, at least one hour's phones are still counted.
    EXPECT_GE(store.phonesHeld(), kPhones);
    // An hour on, a phone of the first hour is sent a code again.
    EXPECT_TRUE(store.sendCode(phone(0, 0)).has_value());
}

// A phone is sent a code at most once a minute and five times an hour, as a text-message service
// sends them; a refused request sends none, tells the demo's terminal of none and leaves the live
// code good. Another phone has its own count.
TEST_F(DemoServerTest, APhoneIsSentACodeOnceAMinuteAndFiveTimesAnHour)
{
    MovedClock clock;
    server = startServer(clock.options());
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    // told counts codeIssued signals; each step compares it with its size before the request.
    QSignalSpy told(server.get(), &DemoServer::codeIssued);
    // Step times are offsets from this start time.
    const QDateTime start = clock.now();
    const QString phone = QStringLiteral("13700003001");
    const QString otherPhone = QStringLiteral("13700003002");
    struct Step
    {
        const char* name;
        qint64 atMs; // after the first
        QString phone;
        bool sent;
    };
    // For phone, sends at 0, 60,000, 120,000, 180,000 and 240,000 ms make five in the hour, so
    // 3,599,999 is refused. At 3,600,000 the first send is an hour old and a send is allowed.
    // 3,659,999 is 59,999 ms after that send and falls to the one-minute rule. otherPhone at
    // 59,999 ms is allowed by its own count.
    const Step steps[] = {
        { "the first", 0, phone, true },
        { "a minute less a millisecond later", 59'999, phone, false },
        { "another phone meanwhile", 59'999, otherPhone, true },
        { "a minute later", 60'000, phone, true },
        { "the third", 120'000, phone, true },
        { "the fourth", 180'000, phone, true },
        { "the fifth", 240'000, phone, true },
        { "a sixth within the hour", 3'599'999, phone, false },
        { "an hour after the first", 3'600'000, phone, true },
        { "a minute less a millisecond after that", 3'659'999, phone, false },
    };
    // Keeps the code from the last granted send for phone; refused steps leave it unchanged, and
    // the registration below shows that code still good.
    QString live;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        clock.set(start.addMSecs(step.atMs));
        const qsizetype toldBefore = told.size();
        const Reply reply = get(QStringLiteral("UserSendCode"), { { "phone", step.phone }, { "type", "0" } });
        if (step.sent) {
            EXPECT_EQ(reply.errorcode(), 0);
            EXPECT_EQ(reply.datastr().toString().size(), 6);
            EXPECT_EQ(told.size(), toldBefore + 1);
            if (step.phone == phone)
                live = reply.datastr().toString();
        } else {
            EXPECT_EQ(reply.errorcode(), 2);
            EXPECT_EQ(reply.message(), QStringLiteral("获取验证码失败!"));
            // A refusal may carry data, but not a six-character string that could be a code.
            EXPECT_FALSE(reply.datastr().isString() && reply.datastr().toString().size() == 6) << "a code in a refusal";
            EXPECT_EQ(told.size(), toldBefore);
        }
    }
    const Reply registered = get(QStringLiteral("UserRegistByMD5"),
        { { "phone", phone }, { "password", transferForm(QStringLiteral("newpass1")) }, { "code", live }, { "nickName", "新来的星迷" } });
    EXPECT_EQ(registered.errorcode(), 0) << registered.message().toStdString();
}

class DemoExpiredSessionTest : public DemoServerTest
{
protected:
    // Logs in, checks the session works, and ends every session through the admin address.
    void SetUp() override
    {
        // The base SetUp runs first, so the server exists before the login.
        DemoServerTest::SetUp();
        session = logInDemoAccount();
        // Empty userId and userInfoId, as in every details request these tests make with a
        // session.
        withSession = { { QStringLiteral("se"), session }, { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } };
        ASSERT_EQ(get(QStringLiteral("QueryUserInfoDetails"), withSession).errorcode(), 0);

        // The admin address answers how many sessions it ended; the one just made must be among
        // them.
        const Reply admin = postUrl(server->baseUrl() + QStringLiteral("admin/expire-sessions"));
        EXPECT_GE(admin.json.value(QStringLiteral("expired")).toInt(), 1);
    }

    QString session;
    Params withSession;
};

TEST_F(DemoExpiredSessionTest, PostsAndActionsWithoutATokenAnswerErrorcodeOne)
{
    // A post carrying the ended token answers 1.
    EXPECT_EQ(
        post(QStringLiteral("AddStarTrail"), { { QStringLiteral("se"), session }, { QStringLiteral("content"), QStringLiteral("x") } }).errorcode(),
        1);
    // Without a token, actions that need a user ask for a login the same way.
    EXPECT_EQ(get(QStringLiteral("InsertUserQueNew"),
                  { { QStringLiteral("content"), QStringLiteral("hi") }, { QStringLiteral("type"), QStringLiteral("1") },
                      { QStringLiteral("actId"), QStringLiteral("2001") } })
                  .errorcode(),
        1);
}

struct ExpiredSessionCase
{
    const char* name;
    const char* action;
};

class DemoExpiredSessionActionTest : public DemoExpiredSessionTest, public ::testing::WithParamInterface<ExpiredSessionCase>
{
};

// Any action that carries the dead token, public ones included.
TEST_P(DemoExpiredSessionActionTest, ActionWithTheDeadTokenAnswersErrorcodeOne)
{
    // Each action is called with only the ended session and empty user fields; besides errorcode
    // 1, errorid must also be 1.
    const Reply reply = get(QString::fromLatin1(GetParam().action), withSession);
    EXPECT_EQ(reply.errorcode(), 1);
    EXPECT_EQ(reply.json.value(QStringLiteral("errorid")).toInt(), 1);
}

// Rows are named by their action string, which is a valid test name because each is letters only.
INSTANTIATE_TEST_SUITE_P(Actions, DemoExpiredSessionActionTest,
    ::testing::Values(ExpiredSessionCase{ "user details", "QueryUserInfoDetails" },
        ExpiredSessionCase{ "public trail detail", "QueryStarTrailDetail" }, ExpiredSessionCase{ "user trail list", "QueryUserAddStarTrailList" }),
    [](const ::testing::TestParamInfo<ExpiredSessionCase>& info) { return std::string(info.param.action); });

TEST_F(DemoServerTest, ASessionEndsAfterItsTimeToLive)
{
    // The server's sessions age by a clock the test moves.
    const auto now = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
    // Sessions live one second on a clock held in a shared pointer that the test moves directly.
    DemoOptions options;
    options.sessionTtlSeconds = 1;
    options.clock = [now] { return *now; };
    server = startServer(options);
    qputenv("MIRELO_API_BASE", server->baseUrl().toUtf8());
    const Params withSession{ { QStringLiteral("se"), logInDemoAccount() }, { QStringLiteral("userId"), QString() },
        { QStringLiteral("userInfoId"), QString() } };

    // Fine at the start and at 999 ms, ended at exactly 1,000 ms, and still ended after moving
    // back to 500 ms.
    EXPECT_EQ(get(QStringLiteral("QueryUserInfoDetails"), withSession).errorcode(), 0);
    *now = now->addMSecs(999);
    EXPECT_EQ(get(QStringLiteral("QueryUserInfoDetails"), withSession).errorcode(), 0);
    *now = now->addMSecs(1);
    EXPECT_EQ(get(QStringLiteral("QueryUserInfoDetails"), withSession).errorcode(), 1);
    // Expired once, gone for good, even if the clock were to go back.
    *now = now->addMSecs(-500);
    EXPECT_EQ(get(QStringLiteral("QueryUserInfoDetails"), withSession).errorcode(), 1);
}

TEST_F(DemoServerTest, TheApplicationEndsItsSessionWhenTheDemoServerExpiresIt)
{
    // Starts from empty stored defaults and reloaded login state, so no earlier test's login is
    // seen.
    UserDefaults::standard().clearForTesting();
    LoginInfo::reloadForTesting();
    // The frame is what must present the login stack once the session ends.
    AppFrame frame;
    const QString session = logInDemoAccount();
    // Makes the application hold the demo session before the server ends it.
    LoginInfo::sharedInstance().setSession(session);
    LoginInfo::sharedInstance().setUserID(QStringLiteral("10001"));
    ASSERT_GE(postUrl(server->baseUrl() + QStringLiteral("admin/expire-sessions")).json.value(QStringLiteral("expired")).toInt(), 1);

    bool called = false;
    bool sawExpiry = false;
    // Sends a details request through the application's network layer; either callback sets
    // called, and the failure callback records whether the error is a session expiry.
    NetworkManagerTestDoor::get(
        NetworkManager::urlForAction(QStringLiteral("QueryUserInfoDetails")),
        { { QStringLiteral("se"), session }, { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } },
        [&](const ApiReply&) { called = true; },
        [&](const HttpError& error) {
            called = true;
            sawExpiry = error.isSessionExpired();
        });
    // The reply arrives asynchronously, so the test waits for a callback first; after an expiry
    // the application must be logged out and must present the login stack.
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_TRUE(sawExpiry);
    EXPECT_FALSE(LoginInfo::isLogin());
    EXPECT_TRUE(waitUntil([&] { return frame.presentedLoginStack() != nullptr; }));

    // Logs out and clears the defaults so later tests start without this login.
    LoginInfo::exitLogin();
    UserDefaults::standard().clearForTesting();
}

} // namespace

TEST_F(DemoServerTest, AProfileUpdateIsCheckedWholeBeforeAnyValueIsTaken)
{
    const QString session = logInDemoAccount();
    const Params own{ { QStringLiteral("se"), session }, { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } };
    // Each update sends a new nickname and city with the given sex and birthday, so a refused
    // update that kept any value would show in the nickname check after the loop.
    const auto update = [&](const QString& sex, const QString& borth) {
        return post(QStringLiteral("UserUpdateInfo"),
            { { QStringLiteral("se"), session }, { QStringLiteral("headImg"), QString() }, { QStringLiteral("nickName"), QStringLiteral("改名了") },
                { QStringLiteral("sex"), sex }, { QStringLiteral("address"), QStringLiteral("成都") }, { QStringLiteral("borth"), borth } });
    };
    const QString before = get(QStringLiteral("QueryUserInfoDetails"), own).datastr().toObject().value(QStringLiteral("nickName")).toString();
    // Refused pairs are sex "0" with a real date, sex "1" with February 30, and sex "2" with
    // tomorrow by ChinaTime; sexes "1" and "2" are accepted with real past dates elsewhere, so
    // each row has one bad value.
    for (const auto& [sex, borth] :
        { std::pair{ QStringLiteral("0"), QStringLiteral("1990-01-02") }, std::pair{ QStringLiteral("1"), QStringLiteral("1990-02-30") },
            std::pair{ QStringLiteral("2"), ChinaTime::today().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) } }) {
        const Reply refused = update(sex, borth);
        EXPECT_EQ(refused.errorcode(), 2) << sex.toStdString() << ' ' << borth.toStdString();
        EXPECT_NE(refused.message(), QStringLiteral("成功"));
    }
    // The nickname is what it was before all three refusals.
    EXPECT_EQ(get(QStringLiteral("QueryUserInfoDetails"), own).datastr().toObject().value(QStringLiteral("nickName")).toString(), before);

    // The same update with sex "2" and a real past date succeeds with the success message.
    const Reply saved = update(QStringLiteral("2"), QStringLiteral("1990-01-02"));
    EXPECT_EQ(saved.errorcode(), 0);
    EXPECT_EQ(saved.message(), QStringLiteral("成功"));
    const QJsonObject details = get(QStringLiteral("QueryUserInfoDetails"), own).datastr().toObject();
    EXPECT_EQ(details.value(QStringLiteral("nickName")).toString(), QStringLiteral("改名了"));
    // Read through QVariant, so the check holds whether sex comes back as a number or a string.
    EXPECT_EQ(details.value(QStringLiteral("sex")).toVariant().toString(), QStringLiteral("2"));
    EXPECT_EQ(details.value(QStringLiteral("borth")).toString(), QStringLiteral("1990-01-02"));
    // The address sent is read back as userSetCity.
    EXPECT_EQ(details.value(QStringLiteral("userSetCity")).toString(), QStringLiteral("成都"));
    // An empty head image address left the avatar as it was.
    EXPECT_FALSE(details.value(QStringLiteral("headImg")).toString().isEmpty());
}

TEST_F(DemoServerTest, ASocialAccountBindsToOneUserAndOnlyTheBoundIdUnbinds)
{
    const QString session = logInDemoAccount();
    // Sends one of the bind actions with a session, a uuid and a type.
    const auto call = [&](const QString& action, const QString& se, const QString& uuid, const QString& type) {
        return get(action, { { QStringLiteral("se"), se }, { QStringLiteral("uuid"), uuid }, { QStringLiteral("type"), type } });
    };
    // The first bind succeeds; the next two, one with another type and one with an empty uuid, are
    // both refused.
    EXPECT_EQ(call(QStringLiteral("UserThirdBind"), session, QStringLiteral("wx-demo-1"), QStringLiteral("weixin")).errorcode(), 0);
    EXPECT_EQ(call(QStringLiteral("UserThirdBind"), session, QStringLiteral("x"), QStringLiteral("facebook")).errorcode(), 2);
    EXPECT_EQ(call(QStringLiteral("UserThirdBind"), session, QString(), QStringLiteral("qq")).errorcode(), 2);

    // The bound account now logs the demo user in.
    const Reply social = get(QStringLiteral("UserThirdLogin"),
        { { QStringLiteral("uuid"), QStringLiteral("wx-demo-1") }, { QStringLiteral("type"), QStringLiteral("weixin") } });
    // Logging in by the bound social account yields the demo user, 10001.
    ASSERT_EQ(social.errorcode(), 0);
    EXPECT_EQ(social.datastr().toObject().value(QStringLiteral("userId")).toString(), QStringLiteral("10001"));

    // Another user cannot take it.
    const Reply other = get(QStringLiteral("UserThirdLogin"),
        { { QStringLiteral("uuid"), QStringLiteral("qq-other") }, { QStringLiteral("type"), QStringLiteral("qq") } });
    // A login by an unbound social account gives a second user's session, and that user's bind of
    // the demo user's account is refused.
    const QString otherSession = other.datastr().toObject().value(QStringLiteral("se")).toString();
    EXPECT_EQ(call(QStringLiteral("UserThirdBind"), otherSession, QStringLiteral("wx-demo-1"), QStringLiteral("weixin")).errorcode(), 2);

    // Unbinding needs the bound uuid; after one unbind a second is refused, and the account is
    // free for the other user to bind.
    EXPECT_EQ(call(QStringLiteral("UserUnThirdBind"), session, QStringLiteral("wx-wrong"), QStringLiteral("weixin")).errorcode(), 2);
    EXPECT_EQ(call(QStringLiteral("UserUnThirdBind"), session, QStringLiteral("wx-demo-1"), QStringLiteral("weixin")).errorcode(), 0);
    EXPECT_EQ(call(QStringLiteral("UserUnThirdBind"), session, QStringLiteral("wx-demo-1"), QStringLiteral("weixin")).errorcode(), 2);
    // Free again: the other user may bind it now.
    EXPECT_EQ(call(QStringLiteral("UserThirdBind"), otherSession, QStringLiteral("wx-demo-1"), QStringLiteral("weixin")).errorcode(), 0);
}

TEST_F(DemoServerTest, AFixtureSocialAccountGetsADemoPictureAndStartsWithoutStars)
{
    // A social login by a fixture account, sending a nickname and a picture address on an outside
    // host.
    const Reply login = get(QStringLiteral("UserThirdLogin"),
        { { QStringLiteral("uuid"), QStringLiteral("wx-fan-0001") }, { QStringLiteral("type"), QStringLiteral("weixin") },
            { QStringLiteral("nickName"), QStringLiteral("微信星迷小满") },
            { QStringLiteral("headImg"), QStringLiteral("http://social.mirelo.example/avatar/wx-fan-0001.png") },
            { QStringLiteral("deviceType"), QStringLiteral("ios") }, { QStringLiteral("deviceToken"), QStringLiteral("unknown") } });
    ASSERT_EQ(login.errorcode(), 0) << login.message().toStdString();
    const Reply details
        = get(QStringLiteral("QueryUserInfoDetails"), { { QStringLiteral("se"), login.datastr().toObject().value(QStringLiteral("se")).toString() },
                                                          { QStringLiteral("userId"), QString() }, { QStringLiteral("userInfoId"), QString() } });
    const QJsonObject user = details.datastr().toObject();
    EXPECT_EQ(user.value(QStringLiteral("nickName")).toString(), QStringLiteral("微信星迷小满"));
    // The nickname is kept but the picture is not: the head image points at the demo server on the
    // loopback address instead of at the address sent.
    EXPECT_FALSE(user.value(QStringLiteral("headImg")).toString().contains(QStringLiteral("social.mirelo.example")));
    EXPECT_TRUE(user.value(QStringLiteral("headImg")).toString().startsWith(QStringLiteral("http://127.0.0.1:")));
    // Like a newly registered user, the account follows no star.
    EXPECT_EQ(user.value(QStringLiteral("attentionStarCount")).toInt(-1), 0);
}
