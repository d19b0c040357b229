/*
 * Simulates a payment client. payOrder() records the order as pending and shows an action sheet
 * with the goods and amount. The user's answer, a scripted answer, a lost window or a newer
 * payment all end in finish(). finish() turns the answer into a status code and delivers it
 * through the completion, a result address, or both. processOrderWithPaymentResult() accepts an
 * address only for a pending order and only once. Only one payment is held in m_payment at a time,
 * with its sheet tracked in m_sheet.
 */
#include "platform/services/LocalPaymentClient.h"

#include <QUrlQuery>

#include "platform/services/ServiceLog.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/ActionSheet.h"

namespace {
const QString kService = QStringLiteral("payment");
const QString kGoodsKey = QStringLiteral("subject");
const QString kStatusKey = QStringLiteral("resultStatus");
const QString kMemoKey = QStringLiteral("memo");
const QString kPayTitle = QStringLiteral("支付");
const QString kFailTitle = QStringLiteral("失败");
const QString kCancelTitle = QStringLiteral("取消");
} // namespace

LocalPaymentClient::LocalPaymentClient(QObject* parent)
    : PaymentClient(parent)
    , m_returnPath(returnPathFromText(qEnvironmentVariable("MIRELO_PAYMENT_RETURN")))
{
}

LocalPaymentClient::ReturnPath LocalPaymentClient::returnPathFromText(const QString& text)
{
    // Matching ignores case and spaces. Empty or unknown text selects Completion.
    const QString path = text.trimmed().toLower();
    if (path == QLatin1String("address"))
        return ReturnPath::Address;
    if (path == QLatin1String("both"))
        return ReturnPath::Both;
    return ReturnPath::Completion;
}

QString LocalPaymentClient::statusOf(Answer answer)
{
    switch (answer) {
    case Answer::Pay:
        return QLatin1String(kPaidStatus);
    case Answer::Fail:
        return QLatin1String(kFailedStatus);
    case Answer::Cancel:
        break;
    }
    // Cancel and any value outside the switch both give the cancelled status.
    return QLatin1String(kCancelledStatus);
}

// Reads the value under kOrderNumberKey, so an order string without one gives an empty id.
QString LocalPaymentClient::orderIdOfOrderString(const QString& orderString) { return valueOfOrderString(orderString, kOrderNumberKey); }

QUrl LocalPaymentClient::resultURL(const QString& scheme, const QString& orderId, const QString& resultStatus, const QString& memo)
{
    QUrlQuery query;
    query.addQueryItem(kStatusKey, resultStatus);
    query.addQueryItem(kOrderNumberKey, orderId);
    // An empty memo is left out of the address entirely, not sent as an empty item.
    if (!memo.isEmpty())
        query.addQueryItem(kMemoKey, memo);
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("safepay"));
    url.setPath(QStringLiteral("/"));
    url.setQuery(query);
    return url;
}

QString LocalPaymentClient::startPayment(const QString& orderString, const QString& fromScheme)
{
    const QString orderId = orderIdOfOrderString(orderString);
    if (orderId.isEmpty()) {
        ServiceLog::shared()->append(kService, QStringLiteral("refused"), { { QStringLiteral("reason"), QStringLiteral("the order names no id") } });
        return {};
    }
    // The id stays pending until an answer or a result address consumes it. Starting the same id
    // twice leaves a single entry.
    m_pending.insert(orderId);
    ServiceLog::shared()->append(
        kService, QStringLiteral("start"), { { QStringLiteral("orderId"), orderId }, { QStringLiteral("scheme"), fromScheme } });
    return orderId;
}

bool LocalPaymentClient::payOrder(const QString& orderString, const QString& fromScheme, Completion completion)
{
    // One payment at a time: a sheet still up is left as cancelled before the next one shows.
    if (m_payment)
        finish(statusOf(Answer::Cancel));
    // An order without an id is refused before any state is set, so the previous payment is
    // already finished and no new one exists.
    const QString orderId = startPayment(orderString, fromScheme);
    if (orderId.isEmpty())
        return false;
    m_payment = Payment{ orderId, fromScheme, std::move(completion) };
    // m_payment is set before the sheet shows, so every path out of showSheet() finds a payment to
    // finish.
    showSheet(orderString);
    return true;
}

void LocalPaymentClient::showSheet(const QString& orderString)
{
    const QString goods = valueOfOrderString(orderString, kGoodsKey);
    const QString amount = valueOfOrderString(orderString, kAmountKey);
    // Without goods the title falls back to a generic one. 取消 is the cancel button, and 支付 and 失败
    // are the other buttons.
    auto* sheet = new ActionSheet(goods.isEmpty() ? QStringLiteral("订单付款") : goods, nullptr, kCancelTitle, {}, { kPayTitle, kFailTitle });
    sheet->setMessage(QStringLiteral("付款金额 ￥%1").arg(amount.isEmpty() ? QStringLiteral("0.00") : amount));
    // m_sheet is set before the handlers are connected, because both handlers compare against it.
    m_sheet = sheet;
    connect(sheet, &DialogOverlay::buttonClicked, this, [this, sheet](int index) {
        // A click from a sheet that is no longer current is ignored. This includes the cancel
        // dismissal that finish() itself triggers.
        if (sheet != m_sheet)
            return;
        const QString title = sheet->buttonTitleAtIndex(index);
        // Any title other than 支付 or 失败 counts as cancelled.
        finish(statusOf(title == kPayTitle ? Answer::Pay : title == kFailTitle ? Answer::Fail : Answer::Cancel));
    });
    // A sheet that goes with its window before an answer leaves the payment unfinished.
    connect(sheet, &QObject::destroyed, this, [this] {
        // m_sheet turns null only when the current sheet is gone. An older sheet being destroyed
        // therefore leaves a newer payment alone, and an already finished payment fails the
        // m_payment check.
        if (m_payment && m_sheet.isNull())
            finish(statusOf(Answer::Cancel));
    });
    Window* window = Window::keyWindow();
    if (!window) {
        // Nowhere to ask: the payment ends as cancelled, never inside the caller's own call.
        m_sheet = nullptr;
        // m_sheet is cleared first, so the sheet's destruction does not also run the cancel in the
        // destroyed handler.
        sheet->deleteLater();
        QMetaObject::invokeMethod(
            this, [this] { finish(statusOf(Answer::Cancel)); }, Qt::QueuedConnection);
        return;
    }
    sheet->showInView(window);
    // The answer is queued until after the sheet is up. It is given only if the same sheet is
    // still current, so a replaced sheet gets no stray answer.
    if (m_scriptedAnswer) {
        QMetaObject::invokeMethod(
            this,
            [this, sheet, scripted = *m_scriptedAnswer] {
                if (sheet == m_sheet)
                    answer(scripted);
            },
            Qt::QueuedConnection);
    }
}

// A sheet that exists but is not shown counts as none.
ActionSheet* LocalPaymentClient::shownSheet() const { return m_sheet && m_sheet->isShown() ? m_sheet.data() : nullptr; }

bool LocalPaymentClient::answer(Answer answer)
{
    ActionSheet* sheet = shownSheet();
    if (!sheet)
        return false;
    // Cancel is found by the same title search as the other answers, so answering goes through the
    // click handler like a real tap.
    const QString title = answer == Answer::Pay ? kPayTitle : answer == Answer::Fail ? kFailTitle : kCancelTitle;
    for (int index = 0; index < sheet->numberOfButtons(); ++index) {
        if (sheet->buttonTitleAtIndex(index) == title) {
            sheet->clickButtonAtIndex(index);
            return true;
        }
    }
    // False also when the sheet has no button with that title.
    return false;
}

void LocalPaymentClient::finish(const QString& status)
{
    if (!m_payment)
        return;
    // m_payment is cleared before anything else. A re-entrant finish() from the dismissal or from
    // the sheet's destruction then returns early, and each payment is answered at most once.
    const Payment payment = std::exchange(m_payment, std::nullopt).value();
    // Only a sheet still on screen is dismissed, and since m_sheet is already null its click is
    // ignored at the guard in showSheet().
    if (ActionSheet* sheet = std::exchange(m_sheet, nullptr); sheet && sheet->isShown())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), true);
    // The completion's result always carries an empty memo.
    const QVariantMap result{ { kStatusKey, status }, { kMemoKey, QString() }, { kOrderNumberKey, payment.orderId } };
    ServiceLog::shared()->append(kService, QStringLiteral("answer"),
        { { QStringLiteral("orderId"), payment.orderId }, { kStatusKey, status },
            { QStringLiteral("path"), m_returnPath == ReturnPath::Address ? QStringLiteral("address")
                                      : m_returnPath == ReturnPath::Both  ? QStringLiteral("both")
                                                                          : QStringLiteral("completion") } });
    if (m_returnPath != ReturnPath::Address) {
        // Answered here; only the address path of "both" still waits for its result address.
        if (m_returnPath == ReturnPath::Completion)
            m_pending.remove(payment.orderId);
        if (payment.completion)
            payment.completion(result);
    }
    // Address and Both announce the result address. Its memo is empty, so the address carries
    // none.
    if (m_returnPath != ReturnPath::Completion)
        Q_EMIT resultAddressOpened(resultURL(payment.scheme, payment.orderId, status));
}

void LocalPaymentClient::processOrderWithPaymentResult(const QUrl& url, Completion completion)
{
    // The host is compared without regard to case, and anything else is logged and dropped with
    // the completion never called.
    if (url.host().compare(QLatin1String("safepay"), Qt::CaseInsensitive) != 0) {
        drop(url, QStringLiteral("not a payment result"));
        return;
    }
    const QUrlQuery query(url);
    const QString orderId = query.queryItemValue(kOrderNumberKey, QUrl::FullyDecoded);
    // An order that was never started here, or was already answered by completion only or by an
    // earlier address, is dropped.
    if (orderId.isEmpty() || !m_pending.contains(orderId)) {
        drop(url, orderId.isEmpty() ? QStringLiteral("no order id") : QStringLiteral("no such order started here"));
        return;
    }
    // Removing the id here is what makes a second identical address be dropped.
    m_pending.remove(orderId);
    // A result without a status is an unfinished payment: it travels as an empty status, which
    // no reader takes for "paid".
    const QVariantMap result{ { kStatusKey, query.queryItemValue(kStatusKey, QUrl::FullyDecoded) },
        { kMemoKey, query.queryItemValue(kMemoKey, QUrl::FullyDecoded) }, { kOrderNumberKey, orderId } };
    ServiceLog::shared()->append(
        kService, QStringLiteral("result"), { { QStringLiteral("orderId"), orderId }, { kStatusKey, result.value(kStatusKey) } });
    // The completion is skipped when empty, but the order is consumed either way.
    if (completion)
        completion(result);
}

void LocalPaymentClient::reset()
{
    m_pending.clear();
    m_scriptedAnswer.reset();
    m_returnPath = returnPathFromText(qEnvironmentVariable("MIRELO_PAYMENT_RETURN"));
    // The payment is forgotten without calling its completion.
    m_payment.reset();
    // Deleting the sheet fires its destroyed handler, which finds m_payment already empty and
    // finishes nothing.
    if (ActionSheet* sheet = std::exchange(m_sheet, nullptr))
        delete sheet;
}

void LocalPaymentClient::drop(const QUrl& url, const QString& reason)
{
    // Only the host and the reason are logged, never the query with its order details.
    ServiceLog::shared()->append(
        kService, QStringLiteral("dropped"), { { QStringLiteral("reason"), reason }, { QStringLiteral("host"), url.host() } });
}
