#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// The payment client. It pays an order string that the server has signed and comes back to the
// application through its address scheme with the result; "resultStatus" "9000" means paid.
class PaymentClient : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QVariantMap& result)>;

    static PaymentClient* shared();
    static void install(PaymentClient* service);

    // Starts paying the order; the result returns to `fromScheme`. Answers the order's id, or an
    // empty text when the order string names none (nothing is paid then).
    virtual QString startPayment(const QString& orderString, const QString& fromScheme) = 0;
    // Reads a result address (host "safepay") that the payment client sent back. `completion`
    // runs with the result only for an order this client started; anything else is dropped.
    virtual void processOrderWithPaymentResult(const QUrl& url, Completion completion) = 0;

protected:
    using QObject::QObject;
};
