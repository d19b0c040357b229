// An address the application is opened with (a share answer or a payment result on the host
// "safepay"), as a message line of the application-events channel and as the address itself,
// handed to the delegate. One payment is started before each address, so that a result naming
// its order is processed to the end.
#include "core/app/AppDelegate.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/ServiceLog.h"
#include "support/FuzzSupport.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    static AppDelegate* delegate = [] {
        auto* made = new AppDelegate;
        made->registerShareTargets();
        return made;
    }();

    FuzzSupport::Input input(data, size);
    const auto open = [](const QUrl& url) {
        PaymentClient::shared()->startPayment(QStringLiteral("partner=\"m\"&out_trade_no=\"M-1\"&total_fee=\"1.00\""), QStringLiteral("mirelo"));
        if (!delegate->openURL(url))
            FuzzSupport::fail("an opened address is not taken");
    };
    // As a message line of the events channel and as the address itself.
    if (const std::optional<QUrl> url = ApplicationEvents::messageFromLine(input.all()).url)
        open(*url);
    open(QUrl(QString::fromUtf8(input.all())));
    // The log of the stand-in services grows with every input otherwise.
    ServiceLog::shared()->clear();
    return 0;
}
