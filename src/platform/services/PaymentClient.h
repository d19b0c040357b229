#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// The payment client. It pays an order string that the server has signed and comes back to the
// application with the result, either through the pay call's completion or, when the payment was
// finished in another application, through the application's address scheme (host "safepay");
// "resultStatus" "9000" means paid.
class PaymentClient : public QObject
{
    Q_OBJECT
public:
    using Completion = std::function<void(const QVariantMap& result)>;

    static PaymentClient* shared();
    static void install(PaymentClient* service);

    // Pays the order: the user confirms or refuses it, and the result comes back to `completion`
    // or, returning by `fromScheme`, as a result address announced by resultAddressOpened().
    // An order string that names no order is refused at once and answered by neither; the call
    // answers whether the client took the order.
    virtual bool payOrder(const QString& orderString, const QString& fromScheme, Completion completion) = 0;
    // Takes the order as one this client started, without asking the user; answers the order's
    // id, or an empty text when the order string names none (nothing is paid then).
    virtual QString startPayment(const QString& orderString, const QString& fromScheme) = 0;
    // Reads a result address (host "safepay") that the payment client sent back. `completion`
    // runs with the result only for an order this client started; anything else is dropped.
    virtual void processOrderWithPaymentResult(const QUrl& url, Completion completion) = 0;

    // A value an order string states (`key="value"` pairs joined by "&"); empty where it states
    // none, or states the key more than once. The order's number and its amount in yuan are under
    // these keys.
    static QString valueOfOrderString(const QString& orderString, const QString& key);
    static inline const QString kOrderNumberKey = QStringLiteral("out_trade_no");
    static inline const QString kAmountKey = QStringLiteral("total_fee");

Q_SIGNALS:
    // The payment application opens this application's result address, as the phone hands an
    // address to the application it names.
    void resultAddressOpened(const QUrl& url);

protected:
    using QObject::QObject;
};
