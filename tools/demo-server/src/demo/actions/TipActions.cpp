#include "demo/actions/TipActions.h"

#include "demo/actions/PageWindow.h"
#include "demo/actions/RecordJson.h"
#include "demo/server/ApiRouter.h"
#include "demo/server/Envelope.h"
#include "demo/server/PublicUrls.h"
#include "demo/state/InteractionStore.h"

#include <QJsonArray>

void TipActions::registerIn(ApiRouter& router, const DemoContext& context)
{
    // The application posts a tip without its session token: a tip is taken from anybody, and one
    // without a token shows in the tips list of the next user who asks (see claimUnownedTips).
    // A token that is sent must still be live.
    router.add(QStringLiteral("AddStarTrail"), ApiRouter::Access::Public, [context](const ApiCall& call) {
        TipRecord tip;
        tip.userId = call.userId;
        tip.content = call.params.value(QStringLiteral("content")).trimmed();
        if (tip.content.isEmpty())
            return Envelope::failure(QStringLiteral("爆料内容不能为空"));
        if (tip.content.size() > kMaxTipLength)
            return Envelope::failure(QStringLiteral("爆料内容太长了"));
        tip.address = call.param(QStringLiteral("address")).left(100);
        tip.longitude = call.param(QStringLiteral("longitude")).left(20);
        tip.latitude = call.param(QStringLiteral("latitude")).left(20);
        tip.province = call.param(QStringLiteral("province")).left(20);
        tip.town = call.param(QStringLiteral("town")).left(20);
        tip.imgUrl = PublicUrls::fromClient(call.param(QStringLiteral("imgUrl")));
        tip.holdTime = call.param(QStringLiteral("holdTime")).left(20);
        const QString id = context.interactions.addTip(tip);
        return Envelope::ok(QJsonObject{ { QStringLiteral("id"), id } });
    });

    router.add(QStringLiteral("QueryUserAddStarTrailList"), ApiRouter::Access::User, [context](const ApiCall& call) {
        context.interactions.claimUnownedTips(call.userId);
        const RecordJson json(context);
        QJsonArray page;
        for (const TipRecord& tip : PageWindow::from(call).apply(context.interactions.tips(call.userId)))
            page.append(json.tip(tip));
        return Envelope::ok(page);
    });
}
