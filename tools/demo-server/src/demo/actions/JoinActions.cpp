/*
 * Handles signing up for activities and paying for them. joinActivity checks the activity's terms
 * against the request and stores a JoinRecord in the join store, spending points at once for point
 * activities; paid joins start incomplete. AlipaySign then prices and signs an order from that
 * stored join, ActPayBack marks it complete when the callback reports the paid status, and
 * QueryUserJoinActDetail reads back the user's latest join. Amounts are kept as whole cents and
 * written as yuan text only in replies and orders.
 */
#include "demo/actions/JoinActions.h"

#include "demo/actions/RecordJson.h"
#include "demo/content/ContentStore.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/state/AccountStore.h"
#include "demo/state/JoinStore.h"

#include <QCryptographicHash>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

// Yuan as the client sends them ("0.30") in whole cents; nothing for a text that is no amount.
std::optional<qint64> centsOf(const QString& text)
{
    bool ok = false;
    const double yuan = text.toDouble(&ok);
    // Refuses text that is not a number, infinities, NaN and magnitudes above 1e12 yuan, so the
    // cent count fits in qint64. "0.30" multiplies to 30.000000000000004 and rounds to 30.
    if (!ok || !std::isfinite(yuan) || std::fabs(yuan) > 1e12)
        return std::nullopt;
    return std::llround(yuan * 100);
}

// Splits cents into yuan and two-digit cents: 1234 gives "12.34" and 5 gives "0.05".
QString yuanText(qint64 cents) { return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')); }

// A value of the order string: what would break its key="value"&... form is left out.
QString orderValue(QString text) { return text.remove(QLatin1Char('"')).remove(QLatin1Char('&')); }

QString signedOrder(const JoinRecord& join, const QString& goods, const QString& body)
{
    // The order text carries the join's order number, the cleaned goods and body, and the join's
    // own stored price, so the client never supplies the amount. A Base64 hash of the UTF-8 text
    // is appended as the sign.
    const QString unsigned_ = QStringLiteral(R"(partner="2088000000000000"&seller_id="pay@mirelo.example"&out_trade_no="%1"&subject="%2")"
                                             R"(&body="%3"&total_fee="%4"&service="mobile.securitypay.pay"&_input_charset="utf-8")")
                                  .arg(join.orderNo, orderValue(goods), orderValue(body), yuanText(join.priceCents));
    const QByteArray sign = QCryptographicHash::hash(unsigned_.toUtf8(), QCryptographicHash::Sha256).toBase64();
    return unsigned_ + QStringLiteral(R"(&sign="%1"&sign_type="RSA")").arg(QString::fromLatin1(sign));
}

QJsonObject joinReply(const JoinRecord& join) { return { { QStringLiteral("actJoinId"), join.actJoinId } }; }

// The join both actions make: the terms of the activity checked against the request.
QJsonObject joinActivity(const DemoContext& context, const ApiCall& call, bool withPoints)
{
    const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actId")));
    if (!activity)
        return Envelope::failure(QStringLiteral("活动不存在"));
    // isFee 2 marks point activities. Each action accepts only its own kind, so JoinAct refuses a
    // point activity and JoinActByPoint refuses any other.
    if ((activity->isFee == 2) != withPoints)
        return Envelope::failure(withPoints ? QStringLiteral("该活动不能用积分报名") : QStringLiteral("该活动需用积分报名"));
    bool counted = false;
    // A count that is not a number fails along with zero and negative counts.
    const int count = call.param(QStringLiteral("ticketCount")).toInt(&counted);
    if (!counted || count < 1)
        return Envelope::failure(QStringLiteral("购买数量不能少于1!"));
    if (count > activity->goodsLimit)
        return Envelope::failure(QStringLiteral("超过限购数~"));
    // Remaining places are the stock less the places the join store has taken, the same figure the
    // detail page shows.
    if (count > activity->goodsNum - context.joins.placesTaken(activity->id))
        return Envelope::failure(QStringLiteral("余票不足~"));
    UserRecord* user = context.accounts.user(call.userId);
    const int points = activity->point * count;
    // Only the point path needs the account. It fails for a missing user, which also keeps the
    // addPoints call below from reaching a null pointer. At 50 points each, 3 tickets need 150.
    if (withPoints && (!user || user->userAllPoint < points))
        return Envelope::failure(QStringLiteral("积分余额不足!"));

    JoinRecord details;
    details.userId = call.userId;
    details.actId = activity->id;
    details.ticketCount = count;
    details.realName = call.param(QStringLiteral("realName"));
    details.phone = call.param(QStringLiteral("phone"));
    details.cardId = call.param(QStringLiteral("cardId"));
    details.address = call.param(QStringLiteral("address"));
    details.memo = call.param(QStringLiteral("memo"));
    details.isFee = activity->isFee;
    // Only isFee 1 activities are priced: the activity's yuan text in cents times the ticket
    // count, or 0 when that text does not parse. A join that costs nothing is complete at once.
    details.priceCents = activity->isFee == 1 ? centsOf(activity->rmb).value_or(0) * count : 0;
    details.points = withPoints ? points : 0;
    details.complete = details.priceCents <= 0;
    // Points are deducted before the join is stored, and the record is titled from the first 12
    // characters of the activity's title.
    if (withPoints)
        user->addPoints(context.now(), QStringLiteral("兑换%1").arg(activity->title.left(12)), -points);
    // The client's actJoinId goes to the join store along with the details.
    return Envelope::ok(joinReply(context.joins.join(details, call.param(QStringLiteral("actJoinId")))));
}

} // namespace

void JoinActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    router.add(QStringLiteral("JoinWriteInfo"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const ActivityRecord* activity = context.content.activity(call.param(QStringLiteral("actInfoId")));
        if (!activity)
            return Envelope::failure(QStringLiteral("活动不存在"));
        return Envelope::ok(QJsonObject{ { QStringLiteral("optionMap"), activity->optionMap } });
    });

    router.add(QStringLiteral("JoinAct"), ApiRouter::Access::User, [context](const ApiCall& call) { return joinActivity(context, call, false); });
    router.add(
        QStringLiteral("JoinActByPoint"), ApiRouter::Access::User, [context](const ApiCall& call) { return joinActivity(context, call, true); });

    // The server prices the order itself from the join; a client that asks another price is refused.
    router.add(QStringLiteral("AlipaySign"), ApiRouter::Access::User, [context](const ApiCall& call) {
        // Only the caller's own joins are found.
        JoinRecord* join = context.joins.byJoinId(call.userId, call.param(QStringLiteral("actJoinId")));
        if (!join)
            return Envelope::failure(QStringLiteral("报名记录不存在"));
        if (join->complete)
            return Envelope::failure(QStringLiteral("订单已支付"));
        if (join->priceCents <= 0)
            return Envelope::failure(QStringLiteral("该报名无需支付"));
        // A missing or unreadable price never equals the stored price and is refused, as is any
        // amount that differs by a single cent.
        if (centsOf(call.param(QStringLiteral("price"))) != join->priceCents)
            return Envelope::failure(QStringLiteral("订单金额有误"));
        const ActivityRecord* activity = context.content.activity(join->actId);
        // The join store's signOrder runs before the order text is built from the join.
        context.joins.signOrder(*join);
        // When the activity is no longer in the content, the client's title names the goods.
        const QString goods = activity ? activity->goods : call.param(QStringLiteral("title"));
        return Envelope::ok(QJsonObject{ { QStringLiteral("orderInfo"), signedOrder(*join, goods, call.param(QStringLiteral("content"))) },
            { QStringLiteral("orderNo"), join->orderNo } });
    });

    router.add(QStringLiteral("ActPayBack"), ApiRouter::Access::User, [context](const ApiCall& call) {
        JoinRecord* join = context.joins.byOrderNo(call.userId, call.param(QStringLiteral("orderNo")));
        if (!join)
            return Envelope::failure(QStringLiteral("订单不存在"));
        // Any other response code leaves the join as it was. The reply gives its current paid
        // state either way, so a repeated callback changes nothing further.
        if (call.param(QStringLiteral("responseCode")) == QLatin1String(kPaidStatus))
            join->complete = true;
        return Envelope::ok(QJsonObject{ { QStringLiteral("orderNo"), join->orderNo }, { QStringLiteral("paid"), join->complete ? 1 : 0 } });
    });

    router.add(QStringLiteral("QueryUserJoinActDetail"), ApiRouter::Access::User, [context](const ApiCall& call) {
        const QString actId = call.param(QStringLiteral("actId"));
        // Only the user's latest join for this activity is shown.
        const JoinRecord* join = context.joins.latest(call.userId, actId);
        const ActivityRecord* activity = context.content.activity(actId);
        if (!join || !activity)
            return Envelope::failure(QStringLiteral("没有该活动的订单"));
        // Only the cover is taken from the shared activity object; every other field comes from
        // the join.
        const QJsonObject shown = RecordJson(context).activity(*activity, call.userId);
        return Envelope::ok(QJsonObject{ { QStringLiteral("actInfoId"), activity->id }, { QStringLiteral("title"), activity->title },
            { QStringLiteral("imgCover"), shown.value(QStringLiteral("imgCover")) }, { QStringLiteral("address"), join->address },
            { QStringLiteral("ticketCount"), join->ticketCount }, { QStringLiteral("price"), yuanText(join->priceCents) },
            { QStringLiteral("realName"), join->realName }, { QStringLiteral("phone"), join->phone }, { QStringLiteral("cardId"), join->cardId },
            { QStringLiteral("memo"), join->memo }, { QStringLiteral("flag"), join->complete ? 1 : 0 }, { QStringLiteral("deleteFlag"), 0 },
            { QStringLiteral("orderNo"), join->orderNo }, { QStringLiteral("isFee"), join->isFee }, { QStringLiteral("allPoint"), join->points } });
    });
}
