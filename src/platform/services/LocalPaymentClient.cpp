#include "platform/services/LocalPaymentClient.h"

#include <QUrlQuery>

#include "platform/services/ServiceLog.h"

namespace {
const QString kService = QStringLiteral("payment");
const QString kOrderIdKey = QStringLiteral("out_trade_no");
const QString kStatusKey = QStringLiteral("resultStatus");
const QString kMemoKey = QStringLiteral("memo");
} // namespace

LocalPaymentClient::LocalPaymentClient(QObject* parent)
    : PaymentClient(parent)
{
}

QString LocalPaymentClient::orderIdOfOrderString(const QString& orderString)
{
    for (const QString& pair : orderString.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0 || pair.left(equals).trimmed() != kOrderIdKey)
            continue;
        QString value = pair.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QUrl LocalPaymentClient::resultURL(const QString& scheme, const QString& orderId, const QString& resultStatus, const QString& memo)
{
    QUrlQuery query;
    query.addQueryItem(kStatusKey, resultStatus);
    query.addQueryItem(kOrderIdKey, orderId);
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
    m_pending.insert(orderId);
    ServiceLog::shared()->append(
        kService, QStringLiteral("start"), { { QStringLiteral("orderId"), orderId }, { QStringLiteral("scheme"), fromScheme } });
    return orderId;
}

void LocalPaymentClient::processOrderWithPaymentResult(const QUrl& url, Completion completion)
{
    if (url.host().compare(QLatin1String("safepay"), Qt::CaseInsensitive) != 0) {
        drop(url, QStringLiteral("not a payment result"));
        return;
    }
    const QUrlQuery query(url);
    const QString orderId = query.queryItemValue(kOrderIdKey, QUrl::FullyDecoded);
    if (orderId.isEmpty() || !m_pending.contains(orderId)) {
        drop(url, orderId.isEmpty() ? QStringLiteral("no order id") : QStringLiteral("no such order started here"));
        return;
    }
    m_pending.remove(orderId);
    // A result without a status is an unfinished payment: it travels as an empty status, which
    // no reader takes for "paid".
    const QVariantMap result{ { kStatusKey, query.queryItemValue(kStatusKey, QUrl::FullyDecoded) },
        { kMemoKey, query.queryItemValue(kMemoKey, QUrl::FullyDecoded) }, { kOrderIdKey, orderId } };
    ServiceLog::shared()->append(
        kService, QStringLiteral("result"), { { QStringLiteral("orderId"), orderId }, { kStatusKey, result.value(kStatusKey) } });
    if (completion)
        completion(result);
}

void LocalPaymentClient::drop(const QUrl& url, const QString& reason)
{
    ServiceLog::shared()->append(
        kService, QStringLiteral("dropped"), { { QStringLiteral("reason"), reason }, { QStringLiteral("host"), url.host() } });
}
