#include <QTest>

#include "ShellFixture.h"
#include "core/app/AppDelegate.h"
#include "core/config/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PaymentClient.h"

namespace {

// Collects every "PAY_FINISH" while it lives.
class PayFinishObserver : public QObject
{
public:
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
        appDelegate = std::make_unique<AppDelegate>();
        appDelegate->registerShareTargets();
    }
    void TearDown() override
    {
        appDelegate.reset();
        ShellFixture::TearDown();
    }

    static QString startOrder(const QString& orderId)
    {
        return PaymentClient::shared()->startPayment(
            QStringLiteral(
                R"(partner="2088000000000000"&seller_id="pay@mirelo.example"&out_trade_no="%1"&subject="门票"&total_fee="0.01"&sign="c2lnbmF0dXJl")")
                .arg(orderId),
            AppConfig::urlScheme());
    }

    static QUrl result(const QString& orderId, const QString& status, const QString& scheme = AppConfig::urlScheme())
    {
        return LocalPaymentClient::resultURL(scheme, orderId, status);
    }

    std::unique_ptr<AppDelegate> appDelegate;
};

} // namespace

TEST_F(UrlCallbackTest, APaymentResultForAnOrderStartedHerePostsPayFinishOnceWithItsStatus)
{
    for (const QString& status : { QStringLiteral("9000"), QStringLiteral("6001"), QStringLiteral("4000") }) {
        SCOPED_TRACE(status.toStdString());
        const QString orderId = QStringLiteral("ORD-") + status;
        ASSERT_EQ(startOrder(orderId), orderId);
        PayFinishObserver observer;
        EXPECT_TRUE(appDelegate->openURL(result(orderId, status), QStringLiteral("com.alipay.iphoneclient")));
        ASSERT_EQ(observer.posted.size(), 1);
        EXPECT_EQ(observer.posted.first().object, nullptr);
        EXPECT_EQ(observer.posted.first().userInfo, (QVariantMap{ { "responseCode", status } }));

        // The same answer again is no second payment.
        EXPECT_TRUE(appDelegate->openURL(result(orderId, status)));
        EXPECT_EQ(observer.posted.size(), 1);
    }
}

TEST_F(UrlCallbackTest, APaymentResultNotForAnOrderStartedHereIsDroppedAndLogged)
{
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
    EXPECT_EQ(events(QStringLiteral("payment")).count(QStringLiteral("dropped")), 3);

    // The genuine answer still counts afterwards.
    PayFinishObserver observer;
    appDelegate->openURL(result(QStringLiteral("ORD-1"), QStringLiteral("9000")));
    EXPECT_EQ(observer.posted.size(), 1);
}

TEST_F(UrlCallbackTest, AnAddressOfAShareTargetIsTheShareServicesAndPostsNothing)
{
    startOrder(QStringLiteral("ORD-2"));
    const QStringList schemes = {
        AppConfig::weChatAppId(),
        QStringLiteral("tencent") + AppConfig::qqAppId(),
        QStringLiteral("QQ%1").arg(AppConfig::qqAppId().toULongLong(), 8, 16, QLatin1Char('0')).toUpper(),
        QStringLiteral("wb") + AppConfig::weiboAppKey(),
    };
    for (const QString& scheme : schemes) {
        SCOPED_TRACE(scheme.toStdString());
        ServiceLog::shared()->clear();
        PayFinishObserver observer;
        // Even an address that looks like a payment result.
        EXPECT_TRUE(appDelegate->openURL(result(QStringLiteral("ORD-2"), QStringLiteral("9000"), scheme)));
        EXPECT_TRUE(observer.posted.isEmpty());
        EXPECT_EQ(events(QStringLiteral("share")), QStringList{ "open-url" });
        EXPECT_TRUE(events(QStringLiteral("payment")).isEmpty());
    }
    EXPECT_TRUE(static_cast<LocalPaymentClient*>(PaymentClient::shared())->pendingOrders().contains(QStringLiteral("ORD-2")));
}
