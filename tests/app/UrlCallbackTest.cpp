/*
 * Tests how the application delegate routes incoming addresses to the shared payment client. A
 * result address for an order started through PaymentClient posts one "PAY_FINISH" carrying its
 * status, while unknown orders, malformed addresses and share-target schemes post nothing.
 * PayOrderTest adds a key window so payOrder can show an ActionSheet, then answers it by hand or
 * with a scripted answer. It checks that each ReturnPath answers an order exactly once. State is
 * shared through the PaymentClient singleton, which PayOrderTest resets on teardown, and through
 * the service log read by events().
 */
#include <QTest>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

// Collects every "PAY_FINISH" while it lives.
class PayFinishObserver : public QObject
{
public:
    // Each test makes an observer just before the call it checks, so posted counts only that
    // call's notices.
    PayFinishObserver()
    {
        NotificationCenter::defaultCenter()->addObserver(
            this, QStringLiteral("PAY_FINISH"), [this](const Notification& note) { posted.append(note); });
    }
    QList<Notification> posted;
};

class UrlCallbackTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A fresh delegate per test; registerShareTargets claims the share services' schemes,
        // which the share-target test relies on.
        appDelegate = std::make_unique<AppDelegate>();
        appDelegate->registerShareTargets();
    }
    void TearDown() override
    {
        // Torn down in reverse of SetUp: the delegate goes before the fixture it was built on.
        appDelegate.reset();
        ShellFixture::TearDown();
    }

    // Starts a payment with the application's own scheme; the tests expect the returned value to
    // be the order id, e.g. "ORD-9000".
    static QString startOrder(const QString& orderId)
    {
        return PaymentClient::shared()->startPayment(
            QStringLiteral(
                R"(partner="2088000000000000"&seller_id="pay@mirelo.example"&out_trade_no="%1"&subject="门票"&total_fee="0.01"&sign="c2lnbmF0dXJl")")
                .arg(orderId),
            AppConfig::urlScheme());
    }

    // The scheme defaults to the application's own; the share-target test passes each share scheme
    // instead to build a result-shaped address.
    static QUrl result(const QString& orderId, const QString& status, const QString& scheme = AppConfig::urlScheme())
    {
        return LocalPaymentClient::resultURL(scheme, orderId, status);
    }

    std::unique_ptr<AppDelegate> appDelegate;
};

} // namespace

TEST_F(UrlCallbackTest, APaymentResultForAnOrderStartedHerePostsPayFinishOnceWithItsStatus)
{
    // Each status uses its own order id, so an order left from an earlier pass cannot answer for
    // this one.
    for (const QString& status : { QStringLiteral("9000"), QStringLiteral("6001"), QStringLiteral("4000") }) {
        SCOPED_TRACE(status.toStdString());
        const QString orderId = QStringLiteral("ORD-") + status;
        ASSERT_EQ(startOrder(orderId), orderId);
        PayFinishObserver observer;
        // Here a source application is named; the repeat below passes none and still returns true.
        EXPECT_TRUE(appDelegate->openURL(result(orderId, status), QStringLiteral("com.alipay.iphoneclient")));
        ASSERT_EQ(observer.posted.size(), 1);
        EXPECT_EQ(observer.posted.first().object, nullptr);
        // The notice has no object, and its userInfo holds only the status under "responseCode".
        EXPECT_EQ(observer.posted.first().userInfo, (QVariantMap{ { "responseCode", status } }));

        // The same answer again is no second payment.
        EXPECT_TRUE(appDelegate->openURL(result(orderId, status)));
        // Still one: once answered, the order is no longer pending, so the same address posts
        // nothing.
        EXPECT_EQ(observer.posted.size(), 1);
    }
}

TEST_F(UrlCallbackTest, APaymentResultNotForAnOrderStartedHereIsDroppedAndLogged)
{
    // ORD-1 stays pending throughout, so the host cases carry a real order id and are refused only
    // for the address's shape.
    startOrder(QStringLiteral("ORD-1"));
    struct Case
    {
        const char* name;
        QUrl url;
    };
    const Case cases[] = {
        { "an order never started", result(QStringLiteral("ORD-FORGED"), QStringLiteral("9000")) },
        { "no order id", QUrl(QStringLiteral("VevaraVur://safepay/?resultStatus=9000")) },
        { "no query at all", QUrl(QStringLiteral("VevaraVur://safepay/")) },
        { "another host", QUrl(QStringLiteral("VevaraVur://platformapi/?resultStatus=9000&out_trade_no=ORD-1")) },
        { "no host", QUrl(QStringLiteral("VevaraVur:safepay?resultStatus=9000&out_trade_no=ORD-1")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PayFinishObserver observer;
        EXPECT_TRUE(appDelegate->openURL(c.url));
        EXPECT_TRUE(observer.posted.isEmpty());
    }
    // Across the five cases, exactly three "dropped" payment events are logged.
    EXPECT_EQ(events(QStringLiteral("payment")).count(QStringLiteral("dropped")), 3);

    // The genuine answer still counts afterwards.
    PayFinishObserver observer;
    // The dropped cases left ORD-1 pending, so its genuine result posts once.
    appDelegate->openURL(result(QStringLiteral("ORD-1"), QStringLiteral("9000")));
    EXPECT_EQ(observer.posted.size(), 1);
}

TEST_F(UrlCallbackTest, AnAddressOfAShareTargetIsTheShareServicesAndPostsNothing)
{
    startOrder(QStringLiteral("ORD-2"));
    // The QQ scheme is "QQ" plus the QQ app id in uppercase hex padded to eight digits; for
    // example, id 100 gives "QQ00000064".
    const QStringList schemes = {
        AppConfig::weChatAppId(),
        QStringLiteral("tencent") + AppConfig::qqAppId(),
        QStringLiteral("QQ%1").arg(AppConfig::qqAppId().toULongLong(), 8, 16, QLatin1Char('0')).toUpper(),
        QStringLiteral("wb") + AppConfig::weiboAppKey(),
    };
    for (const QString& scheme : schemes) {
        SCOPED_TRACE(scheme.toStdString());
        // Cleared per scheme so events("share") holds just this call's single "open-url".
        ServiceLog::shared()->clear();
        PayFinishObserver observer;
        // Even an address that looks like a payment result.
        EXPECT_TRUE(appDelegate->openURL(result(QStringLiteral("ORD-2"), QStringLiteral("9000"), scheme)));
        EXPECT_TRUE(observer.posted.isEmpty());
        EXPECT_EQ(events(QStringLiteral("share")), QStringList{ "open-url" });
        EXPECT_TRUE(events(QStringLiteral("payment")).isEmpty());
    }
    // No share address consumed the order: ORD-2 is still pending.
    EXPECT_TRUE(static_cast<LocalPaymentClient*>(PaymentClient::shared())->pendingOrders().contains(QStringLiteral("ORD-2")));
}

namespace {

// completions counts runs of payOrder's callback, and notices counts "PAY_FINISH" posts; status is
// the expected resultStatus and responseCode.
struct ReturnRow
{
    const char* name;
    LocalPaymentClient::ReturnPath path;
    LocalPaymentClient::Answer answer;
    const char* status;
    int completions;
    int notices; // "PAY_FINISH" posted by the delegate from the result address
};

class PayOrderTest : public UrlCallbackTest, public testing::WithParamInterface<ReturnRow>
{
protected:
    void SetUp() override
    {
        UrlCallbackTest::SetUp();
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Resets the shared client so a return path, scripted answer or pending order does not
        // carry into the next test.
        client()->reset();
        window.reset();
        UrlCallbackTest::TearDown();
    }
    static LocalPaymentClient* client() { return static_cast<LocalPaymentClient*>(PaymentClient::shared()); }
    static QString order(const QString& orderId)
    {
        // The subject and total_fee here become the sheet's title and message checked in the path
        // test.
        return QStringLiteral(R"(partner="2088"&out_trade_no="%1"&subject="见面会门票"&total_fee="398.00"&sign="c2ln")").arg(orderId);
    }

    std::unique_ptr<Window> window;
};

// For example, Both with Cancel gives one completion and one notice, each carrying "6001".
const ReturnRow kReturnRows[] = {
    { "paid through the completion", LocalPaymentClient::ReturnPath::Completion, LocalPaymentClient::Answer::Pay, "9000", 1, 0 },
    { "failed through the result address", LocalPaymentClient::ReturnPath::Address, LocalPaymentClient::Answer::Fail, "4000", 0, 1 },
    { "cancelled through both", LocalPaymentClient::ReturnPath::Both, LocalPaymentClient::Answer::Cancel, "6001", 1, 1 },
};

} // namespace

TEST_P(PayOrderTest, TheSheetAsksAndTheAnswerReturnsTheWayTheSettingSays)
{
    const ReturnRow& row = GetParam();
    // Set before payOrder, so the answer returns by this row's path.
    client()->setReturnPath(row.path);
    QList<QVariantMap> completed;
    PayFinishObserver observer;
    client()->payOrder(order(QStringLiteral("ORD-9")), AppConfig::urlScheme(), [&completed](const QVariantMap& result) { completed << result; });
    ActionSheet* sheet = client()->shownSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "见面会门票");
    EXPECT_TRUE(sheet->message().contains("398.00"));
    ASSERT_TRUE(client()->answer(row.answer));
    // Answering dismisses the sheet.
    EXPECT_EQ(client()->shownSheet(), nullptr);

    ASSERT_EQ(completed.size(), row.completions);
    if (!completed.isEmpty()) {
        EXPECT_EQ(completed.first().value("resultStatus").toString(), QString::fromUtf8(row.status));
    }
    ASSERT_EQ(observer.posted.size(), row.notices);
    if (row.notices) {
        EXPECT_EQ(observer.posted.first().userInfo, (QVariantMap{ { "responseCode", QString::fromUtf8(row.status) } }));
    }
    // Whatever the path, one answer removes the order, so the later address for ORD-9 adds no
    // notice.
    EXPECT_TRUE(client()->pendingOrders().isEmpty()) << "every way back answers once";
    // A result address for the order once more is no second answer.
    EXPECT_TRUE(appDelegate->openURL(result(QStringLiteral("ORD-9"), QStringLiteral("9000"))));
    EXPECT_EQ(observer.posted.size(), row.notices);
}

INSTANTIATE_TEST_SUITE_P(Paths, PayOrderTest, testing::ValuesIn(kReturnRows), RowNamed());

TEST_F(PayOrderTest, AnOrderWithoutIdIsRefusedAndAScriptedAnswerNeedsNoTap)
{
    QList<QVariantMap> completed;
    // The order has no out_trade_no: payOrder refuses it, shows no sheet, and even after pending
    // events run the callback is never called.
    EXPECT_FALSE(client()->payOrder(
        QStringLiteral(R"(subject="门票"&total_fee="1.00")"), AppConfig::urlScheme(), [&](const QVariantMap& r) { completed << r; }));
    EXPECT_EQ(client()->shownSheet(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(completed.isEmpty());

    // A scripted answer completes without a sheet tap; waitUntil is needed because the callback
    // comes later, carrying the order id.
    client()->setScriptedAnswer(LocalPaymentClient::Answer::Pay);
    EXPECT_TRUE(client()->payOrder(order(QStringLiteral("ORD-10")), AppConfig::urlScheme(), [&](const QVariantMap& r) { completed << r; }));
    ASSERT_TRUE(waitUntil([&] { return !completed.isEmpty(); }));
    EXPECT_EQ(completed.first().value("resultStatus").toString(), "9000");
    EXPECT_EQ(completed.first().value("out_trade_no").toString(), "ORD-10");
}

TEST_F(PayOrderTest, ASecondPaymentLeavesTheFirstAsCancelled)
{
    QStringList statuses;
    // ORD-11's sheet is still up when ORD-12 starts.
    client()->payOrder(
        order(QStringLiteral("ORD-11")), AppConfig::urlScheme(), [&](const QVariantMap& r) { statuses << r.value("resultStatus").toString(); });
    client()->payOrder(
        order(QStringLiteral("ORD-12")), AppConfig::urlScheme(), [&](const QVariantMap& r) { statuses << r.value("resultStatus").toString(); });
    // Starting ORD-12 completed ORD-11 at once with "6001"; answering Pay then completes ORD-12
    // with "9000".
    EXPECT_EQ(statuses, QStringList{ "6001" });
    ASSERT_TRUE(client()->answer(LocalPaymentClient::Answer::Pay));
    EXPECT_EQ(statuses, (QStringList{ "6001", "9000" }));
}
