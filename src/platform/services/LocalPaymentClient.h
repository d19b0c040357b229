#pragma once

#include <QSet>

#include "platform/services/PaymentClient.h"

// The payment client on this machine. An order string is the server's signed text of
// key="value" pairs joined by "&"; its "out_trade_no" is the order's id. A started order waits
// for its result address, "<scheme>://safepay/?resultStatus=<code>&out_trade_no=<id>&memo=<text>",
// which this client takes once; a result for an order it did not start (a forged or repeated
// address) is dropped. The order string itself, with its signature, is never written to a log.
// Writes to the service log ("payment").
class LocalPaymentClient : public PaymentClient
{
    Q_OBJECT
public:
    explicit LocalPaymentClient(QObject* parent = nullptr);

    QString startPayment(const QString& orderString, const QString& fromScheme) override;
    void processOrderWithPaymentResult(const QUrl& url, Completion completion) override;

    QSet<QString> pendingOrders() const { return m_pending; }
    void reset() { m_pending.clear(); }

    // The order id an order string carries; empty when it has none.
    static QString orderIdOfOrderString(const QString& orderString);
    // The address by which the payment client answers for an order.
    static QUrl resultURL(const QString& scheme, const QString& orderId, const QString& resultStatus, const QString& memo = {});

private:
    void drop(const QUrl& url, const QString& reason);

    QSet<QString> m_pending;
};
