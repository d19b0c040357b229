#include "platform/services/PaymentClient.h"

#include "platform/services/LocalPaymentClient.h"
#include "platform/services/ServiceSlot.h"

#include <optional>

using Slot = ServiceSlot<PaymentClient, LocalPaymentClient>;

PaymentClient* PaymentClient::shared() { return Slot::shared(); }

void PaymentClient::install(PaymentClient* service) { Slot::install(service); }

QString PaymentClient::valueOfOrderString(const QString& orderString, const QString& key)
{
    // A key stated twice states no value: the payment service may read the other one than this
    // reader would, so an order with two numbers or two amounts is no order the user confirmed.
    std::optional<QString> found;
    for (const QString& pair : orderString.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0 || pair.left(equals).trimmed() != key)
            continue;
        if (found)
            return {};
        QString value = pair.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        found = value;
    }
    return found.value_or(QString());
}
