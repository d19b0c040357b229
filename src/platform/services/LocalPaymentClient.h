#pragma once

#include <QPointer>
#include <QSet>

#include <optional>

#include "platform/services/PaymentClient.h"

class ActionSheet;

// The payment client on this machine. An order string is the server's signed text of
// key="value" pairs joined by "&"; its "out_trade_no" is the order's id, "subject" the goods and
// "total_fee" the amount in yuan. Paying shows a sheet with the goods and the amount and the
// answers 支付 (status "9000"), 失败 ("4000") and 取消 ("6001"); the answer returns through the
// pay call's completion, through the result address
// "<scheme>://safepay/?resultStatus=<code>&out_trade_no=<id>&memo=<text>", or through both, as
// the return setting says (MIRELO_PAYMENT_RETURN: "completion", the default, "address" or
// "both"). A result address is taken once and only for an order this client started; a forged
// or repeated one is dropped. The order string itself, with its signature, is never written to a
// log. Writes to the service log ("payment").
class LocalPaymentClient : public PaymentClient
{
    Q_OBJECT
public:
    enum class Answer { Pay, Fail, Cancel };
    enum class ReturnPath { Completion, Address, Both };

    explicit LocalPaymentClient(QObject* parent = nullptr);

    bool payOrder(const QString& orderString, const QString& fromScheme, Completion completion) override;
    QString startPayment(const QString& orderString, const QString& fromScheme) override;
    void processOrderWithPaymentResult(const QUrl& url, Completion completion) override;

    ReturnPath returnPath() const { return m_returnPath; }
    void setReturnPath(ReturnPath path) { m_returnPath = path; }
    // A scripted answer is given by itself, just after the sheet has shown; none waits for a tap.
    void setScriptedAnswer(std::optional<Answer> answer) { m_scriptedAnswer = answer; }
    // The sheet waiting for the user's answer, or null.
    ActionSheet* shownSheet() const;
    // Gives the answer on the sheet that is up, as a tap would; false when none is up.
    bool answer(Answer answer);

    QSet<QString> pendingOrders() const { return m_pending; }
    void reset();

    // The order id, goods and amount an order string carries; empty when it has none.
    static QString orderIdOfOrderString(const QString& orderString);
    // The address by which the payment client answers for an order.
    static QUrl resultURL(const QString& scheme, const QString& orderId, const QString& resultStatus, const QString& memo = {});
    static QString statusOf(Answer answer);
    static ReturnPath returnPathFromText(const QString& text);

    static constexpr const char* kPaidStatus = "9000";
    static constexpr const char* kFailedStatus = "4000";
    static constexpr const char* kCancelledStatus = "6001";

private:
    struct Payment
    {
        QString orderId;
        QString scheme;
        Completion completion;
    };

    void showSheet(const QString& orderString);
    void finish(const QString& status);
    void drop(const QUrl& url, const QString& reason);

    QSet<QString> m_pending;
    ReturnPath m_returnPath;
    std::optional<Answer> m_scriptedAnswer;
    QPointer<ActionSheet> m_sheet;
    // The payment the sheet asks about; one at a time, as a phone shows one payment at a time.
    std::optional<Payment> m_payment;
};
