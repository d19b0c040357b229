// The points log shows the server's totals over the entries, a section per day, newest first, and
// fetches forty more as the user pulls up; a page not had is asked for again.
#include "MineScreen.h"

#include "mine/points/ScoreDetailCell.h"
#include "mine/points/ScoreDetailGroups.h"
#include "mine/points/ScoreDetailVC.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the points log screen, ScoreDetailVC, and its grouping helper, ScoreDetailGroups. page()
// wraps a datastr in an envelope carrying fixed totals, 860 and "15", and day() makes same-day
// entries. The fixture's show() and pullUp() script the next kLog reply, cause the request and
// wait for the network to go idle, so the checks read a settled screen. The grouping test works on
// models directly. The screen tests follow the paging through startRow and a page size of 40,
// where a short page or a datastr that is not a list ends the paging.
const QString kLog = u"QueryUserPointLogList"_s;

// awardPoint defaults to 5, so a row shows "5" unless another value is passed.
QJsonObject entry(const QString& time, const QString& name, const QJsonValue& award = 5)
{
    return { { "createTime", time }, { "pointName", name }, { "awardPoint", award } };
}

// `count` entries of one day, named from `first` on.
QJsonArray day(const QString& date, int count, int first = 0)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(entry(date + u" 10:00:00"_s, u"任务%1"_s.arg(first + i)));
    return entries;
}

ScriptedReply page(const QJsonValue& datastr, int errorcode = 0, const QString& message = u"ok"_s)
{
    // The totals sit beside datastr, not inside it. The overall total is a number and today's
    // total is a string, so the screen must accept both forms.
    const QJsonObject envelope{ { "errorcode", errorcode }, { "message", message }, { "userAllPoint", 860 }, { "userTodayPoint", "15" },
        { "datastr", datastr } };
    return MineScreen::json(envelope);
}

class PointsLogTest : public MineScreen
{
protected:
    void SetUp() override
    {
        MineScreen::SetUp();
        logIn(u"S-1"_s, u"u1"_s);
    }

    ScoreDetailVC* show(const ScriptedReply& first)
    {
        // Scripted before the screen exists, because the screen asks for page one as soon as it is
        // shown.
        server.setReply(kLog, first);
        auto* screen = showNew<ScoreDetailVC>();
        EXPECT_TRUE(server.waitForRequests(kLog, 1));
        EXPECT_TRUE(waitForIdleNetwork());
        return screen;
    }
    // Pulls up for the next page and waits for its reply to land.
    void pullUp(ScoreDetailVC* screen, const ScriptedReply& next)
    {
        server.setReply(kLog, next);
        // Counting before the pull lets the wait tell the new request apart from the earlier ones.
        const int sent = server.requestCount(kLog);
        screen->pullUp();
        ASSERT_TRUE(server.waitForRequests(kLog, sent + 1));
        ASSERT_TRUE(waitForIdleNetwork());
    }
};

QStringList titlesOf(const QList<ScoreDetailModel>& entries) { return ScoreDetailGroups::makeGroupWithArray(entries).titles; }

// The name defaults to empty; only the time decides the grouping.
ScoreDetailModel dated(const QString& time, const QString& name = {}) { return ScoreDetailModel::instanceFromDic(entry(time, name)); }

} // namespace

TEST(PointsLogGroups, DaysAreOrderedByTheWholeDateNewestFirstAndUndatedEntriesGoLast)
{
    struct Case
    {
        const char* name;
        QStringList times;
        QStringList titles;
    };
    // Days sort by the whole date, newest first, across month and year boundaries. An empty time,
    // "昨天" or a bare month all fall into one "其他" section after the dated days. A date with no
    // time part still counts as a day.
    const Case cases[] = {
        { "month", { u"2016-02-28 09:00"_s, u"2016-03-05 09:00"_s }, { u"2016-03-05"_s, u"2016-02-28"_s } },
        { "day", { u"2016-03-05 09:00"_s, u"2016-03-12 09:00"_s }, { u"2016-03-12"_s, u"2016-03-05"_s } },
        { "year", { u"2015-12-31 23:59"_s, u"2016-01-02 00:01"_s }, { u"2016-01-02"_s, u"2015-12-31"_s } },
        { "no date", { u""_s, u"2016-01-02 00:01"_s, u"昨天"_s, u"2016-01"_s }, { u"2016-01-02"_s, u"其他"_s } },
        { "one", { u"2016-01-02"_s }, { u"2016-01-02"_s } },
        { "none", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ScoreDetailModel> entries;
        for (const QString& time : c.times)
            entries << dated(time);
        EXPECT_EQ(titlesOf(entries), c.titles);
    }
    // Undated entries keep the server's order, as do the entries of one day; a missing time too.
    const QList<ScoreDetailModel> entries{ dated(u"x"_s, u"a"_s), dated(u"2016-01-02 1"_s, u"b"_s), ScoreDetailModel::instanceFromDic(QJsonObject{}),
        dated(u"2016-01-02 2"_s, u"c"_s) };
    const ScoreDetailGroups groups = ScoreDetailGroups::makeGroupWithArray(entries);
    ASSERT_EQ(groups.sections.size(), 2);
    EXPECT_EQ(groups.sections[0], (QList<ScoreDetailModel>{ entries[1], entries[3] }));
    EXPECT_EQ(groups.sections[1], (QList<ScoreDetailModel>{ entries[0], entries[2] }));
}

TEST_F(PointsLogTest, TheFirstPageShowsTotalsAndDaysAndAShortPageEndsThePaging)
{
    QJsonArray entries = day(u"2016-03-05"_s, 2);
    // The deduction arrives as the string "-10" and is shown as given.
    entries.append(entry(u"2016-02-28 08:00:00"_s, u"签到"_s, u"-10"_s));
    ScoreDetailVC* screen = show(page(entries));
    // The first page asks from startRow 0 with pageSize 40.
    EXPECT_EQ(server.lastRequest(kLog).params, (QMap<QString, QString>{ { "se", "S-1" }, { "startRow", "0" }, { "pageSize", "40" } }));
    EXPECT_EQ(screen->allRecordLab()->text(), u"860"_s);
    EXPECT_EQ(screen->todayRecordLab()->text(), u"15"_s);
    EXPECT_EQ(screen->titleArr(), (QStringList{ u"2016-03-05"_s, u"2016-02-28"_s }));
    TableView* table = screen->tableView();
    // Laying out first makes the visible cells exist before cellForRowAtIndexPath is called.
    table->layoutIfNeeded();
    auto* first = qobject_cast<ScoreDetailCell*>(table->cellForRowAtIndexPath(IndexPath(0, 0)));
    auto* second = qobject_cast<ScoreDetailCell*>(table->cellForRowAtIndexPath(IndexPath(0, 1)));
    auto* deduction = qobject_cast<ScoreDetailCell*>(table->cellForRowAtIndexPath(IndexPath(1, 0)));
    ASSERT_TRUE(first && second && deduction);
    EXPECT_EQ(first->valueLab()->text(), u"5"_s);
    EXPECT_EQ(deduction->valueLab()->text(), u"-10"_s);
    // Only the first row of a section shows its top line.
    EXPECT_FALSE(first->topLine()->isHidden());
    EXPECT_TRUE(second->topLine()->isHidden());
    auto* header = table->headerViewForSection(1);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->findChild<Label*>(u"sectionTitle"_s)->text(), u"2016-02-28"_s);
    // Three entries is fewer than 40, so the footer switches to no more data.
    EXPECT_EQ(table->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(PointsLogTest, ASecondPageJoinsTheDayItContinues)
{
    // Exactly 40 entries could be followed by more, so the footer stays idle.
    ScoreDetailVC* screen = show(page(day(u"2016-03-05"_s, 40)));
    EXPECT_EQ(screen->tableView()->refreshFooter()->state(), RefreshComponent::State::Idle);
    QJsonArray next = day(u"2016-03-05"_s, 2, 40);
    next.append(entry(u"2016-03-04 10:00:00"_s, u"旧"_s));
    // The next page starts at row 40. Its two 2016-03-05 entries join the existing section, giving
    // 42 rows named 任务0 through 任务41 in order. A separate section is then added for 2016-03-04.
    pullUp(screen, page(next));
    EXPECT_EQ(server.lastRequest(kLog).params.value("startRow"), u"40"_s);
    ASSERT_EQ(screen->dataArr().size(), 2);
    ASSERT_EQ(screen->dataArr()[0].size(), 42);
    EXPECT_EQ(screen->dataArr()[0][0].pointName, u"任务0"_s);
    EXPECT_EQ(screen->dataArr()[0][41].pointName, u"任务41"_s);
    EXPECT_EQ(screen->tableView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}

TEST_F(PointsLogTest, ARefusedOrFailedPageIsAskedForAgainAndTheListStays)
{
    ScoreDetailVC* screen = show(page(day(u"2016-03-05"_s, 40)));

    // Error code 4 toasts the server's message and keeps the 40 rows. Paging does not advance, so
    // the next pull asks for startRow 40 again.
    pullUp(screen, page(QJsonValue(QJsonValue::Null), 4, u"请稍后再试"_s));
    EXPECT_TRUE(frame->toastTexts().contains(u"请稍后再试"_s));
    EXPECT_EQ(server.lastRequest(kLog).params.value("startRow"), u"40"_s);
    EXPECT_EQ(screen->dataArr()[0].size(), 40);

    // An HTTP 500 toasts "加载失败" and leaves the footer idle, so the user can pull once more.
    pullUp(screen, ScriptedReply{ {}, "text/html", 500, 0, ScriptedReply::Drop::None, {} });
    EXPECT_TRUE(frame->toastTexts().contains(u"加载失败"_s));
    EXPECT_EQ(server.lastRequest(kLog).params.value("startRow"), u"40"_s);
    EXPECT_EQ(screen->tableView()->refreshFooter()->state(), RefreshComponent::State::Idle);

    // The good page after two bad ones is still asked for from row 40, and it adds a 2016-03-04
    // section.
    pullUp(screen, page(day(u"2016-03-04"_s, 1)));
    EXPECT_EQ(server.lastRequest(kLog).params.value("startRow"), u"40"_s);
    EXPECT_EQ(screen->titleArr(), (QStringList{ u"2016-03-05"_s, u"2016-03-04"_s }));
}

TEST_F(PointsLogTest, AnEmptyFirstPageHidesTheFooterAndAListlessReplyEndsThePaging)
{
    // An empty first page hides the footer altogether.
    ScoreDetailVC* screen = show(page(QJsonArray()));
    EXPECT_EQ(screen->dataArr().size(), 0);
    EXPECT_TRUE(screen->tableView()->refreshFooter()->isHidden());

    // A datastr that is a string rather than a list still fills the totals, and it ends the
    // paging.
    ScoreDetailVC* other = show(page(u"none"_s));
    EXPECT_EQ(other->allRecordLab()->text(), u"860"_s);
    EXPECT_EQ(other->tableView()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);
}
