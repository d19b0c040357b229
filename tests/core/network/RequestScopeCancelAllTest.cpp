// Cancelling everything a scope holds silences the named slots' callbacks as well as the plain ones.
#include <gtest/gtest.h>

#include "core/network/RequestScope.h"

TEST(RequestScopeCancelAllTest, SilencesTheCallbacksOfNamedSlotsToo)
{
    RequestScope scope;
    QStringList heard;
    const RequestTicket list = scope.renew(QStringLiteral("list"));
    const auto listReply = list.guard([&heard] { heard << QStringLiteral("list"); });
    const auto listFailure = list.guardFailure(
        [&heard] { heard << QStringLiteral("list ended"); }, [&heard](const HttpError&) { heard << QStringLiteral("list failed"); });
    const auto plainReply = scope.guard([&heard] { heard << QStringLiteral("plain"); });

    scope.cancelAll();
    listReply();
    listFailure(HttpError::make(HttpError::Kind::Network, 0, QStringLiteral("down")));
    plainReply();
    EXPECT_TRUE(heard.isEmpty()) << heard.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(list.isCurrent());

    // The slot takes new requests afterwards.
    const RequestTicket next = scope.renew(QStringLiteral("list"));
    next.guard([&heard] { heard << QStringLiteral("next"); })();
    EXPECT_EQ(heard, QStringList{ QStringLiteral("next") });
}
