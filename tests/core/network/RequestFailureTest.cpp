// The one place that decides what a failed request's owner does: every failure ends what the
// request began, only a failure the user is not told of otherwise is reported.
#include <gtest/gtest.h>

#include "core/network/RequestFailure.h"
#include "core/network/RequestScope.h"

namespace {

// One row per failure kind: whether the reporting part should run for it, and the name that labels
// the instantiated test.
struct FailureCase
{
    const char* name;
    HttpError::Kind kind;
    bool reported;
};

class RequestFailureTest : public testing::TestWithParam<FailureCase>
{
};

} // namespace

// The ending part always runs first, and the report follows it only when the row says so. For a
// reported Network failure with status 200, heard becomes ["ended", "reported 200"].
TEST_P(RequestFailureTest, EndsEveryFailureAndReportsOnlyWhatTheUserIsNotToldOtherwise)
{
    QStringList heard;
    const RequestFailure failure(
        [&] { heard << QStringLiteral("ended"); }, [&](const HttpError& error) { heard << QStringLiteral("reported %1").arg(error.httpStatus); });
    failure(HttpError::make(GetParam().kind, 200, QStringLiteral("failed")));
    QStringList expected{ QStringLiteral("ended") };
    if (GetParam().reported)
        expected << QStringLiteral("reported 200");
    EXPECT_EQ(heard, expected);
}

// SessionExpired, Cancelled and Refused are the three kinds whose reporting part stays silent; the
// other six kinds are reported.
INSTANTIATE_TEST_SUITE_P(Kinds, RequestFailureTest,
    testing::Values(FailureCase{ "Network", HttpError::Kind::Network, true }, FailureCase{ "Status", HttpError::Kind::Status, true },
        FailureCase{ "ContentType", HttpError::Kind::ContentType, true }, FailureCase{ "Decoding", HttpError::Kind::Decoding, true },
        FailureCase{ "TimedOut", HttpError::Kind::TimedOut, true }, FailureCase{ "TooLarge", HttpError::Kind::TooLarge, true },
        FailureCase{ "SessionExpired", HttpError::Kind::SessionExpired, false }, FailureCase{ "Cancelled", HttpError::Kind::Cancelled, false },
        FailureCase{ "Refused", HttpError::Kind::Refused, false }),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Renewing the same slot moves the scope on. The failure guarded by the first ticket then runs
// neither part, while the one guarded by the second still runs each part once.
TEST(RequestFailureGuardTest, AFailureGuardedByAScopeThatMovedOnRunsNeitherPart)
{
    RequestScope scope;
    int ended = 0;
    int reported = 0;
    const RequestTicket first = scope.renew(QStringLiteral("list"));
    const RequestFailure stale = first.guardFailure([&] { ++ended; }, [&](const HttpError&) { ++reported; });
    const RequestTicket second = scope.renew(QStringLiteral("list"));
    const RequestFailure current = second.guardFailure([&] { ++ended; }, [&](const HttpError&) { ++reported; });

    const HttpError down = HttpError::make(HttpError::Kind::Network, 0, QStringLiteral("down"));
    stale(down);
    EXPECT_EQ(ended + reported, 0);
    current(down);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(reported, 1);
}

// ending and reporting each build a failure with only one part. A default-built failure has
// neither, so calling it changes no counter.
TEST(RequestFailureGuardTest, OnePartAloneRunsWhereTheOtherIsMissing)
{
    int ended = 0;
    int reported = 0;
    const HttpError down = HttpError::make(HttpError::Kind::Network, 0, QStringLiteral("down"));
    RequestFailure::ending([&] { ++ended; })(down);
    RequestFailure::reporting([&](const HttpError&) { ++reported; })(down);
    RequestFailure()(down);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(reported, 1);
}

// then runs the endings in order, the first's and then the next's, and only afterwards the first's
// report, since the next has none. A SessionExpired failure is reported by neither, so only the
// two endings are heard.
TEST(RequestFailureThenTest, EachPartRunsTheFirstFailuresPartThenTheNexts)
{
    QStringList heard;
    const RequestFailure first([&] { heard << QStringLiteral("first ended"); }, [&](const HttpError&) { heard << QStringLiteral("first reported"); });
    const RequestFailure both = first.then(RequestFailure::ending([&] { heard << QStringLiteral("next ended"); }));

    both(HttpError::make(HttpError::Kind::Network, 0, QStringLiteral("down")));
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first ended"), QStringLiteral("next ended"), QStringLiteral("first reported") }));
    heard.clear();
    both(HttpError::make(HttpError::Kind::SessionExpired, 200, QStringLiteral("expired")));
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first ended"), QStringLiteral("next ended") }));
}
