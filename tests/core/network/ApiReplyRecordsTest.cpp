// The records of a reply's list are held to the records' budget, whatever the elements are: an
// element that is no object still makes a whole (empty) record, so a list of zeros at the reply's
// size limit would ask for gigabytes.
#include <gtest/gtest.h>

#include "core/network/ApiReply.h"
#include "core/records/RecommendModel.h"
#include "support/LogCapture.h"
#include "support/PeakMemory.h"

#include <QJsonArray>

#include <array>

namespace {

// A record of 64 KiB, so that the budget is 1,024 records.
struct WideRecord
{
    std::array<char, 64 * 1024 - 1> bytes{};
    bool filled = false;
    static WideRecord instanceFromDict(const QJsonValue& value)
    {
        WideRecord record;
        record.filled = value.isObject();
        return record;
    }
};

QJsonArray elements(int count, const QJsonValue& element)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(element);
    return list;
}

} // namespace

TEST(ApiReplyRecordsTest, AListUpToTheBudgetIsReadWholeAndOnePastItGivesNone)
{
    constexpr qsizetype kBudget = ApiReply::maxRecords<WideRecord>();
    static_assert(kBudget == 1024);
    struct Case
    {
        const char* name;
        int count;
        QJsonValue element;
        qsizetype records;
    };
    const Case cases[] = {
        { "none", 0, 0, 0 },
        { "one object", 1, QJsonObject{ { "a", 1 } }, 1 },
        { "the budget of zeros", int(kBudget), 0, kBudget },
        { "the budget of objects", int(kBudget), QJsonObject{}, kBudget },
        { "one zero past it", int(kBudget) + 1, 0, 0 },
        { "one object past it", int(kBudget) + 1, QJsonObject{}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogCapture log;
        const QList<WideRecord> records = ApiReply::recordsOf<WideRecord>(elements(c.count, c.element));
        EXPECT_EQ(records.size(), c.records);
        EXPECT_EQ(log.lines().size(), c.count > kBudget ? 1 : 0) << log.lines().join(QLatin1Char('\n')).toStdString();
        if (!records.isEmpty()) {
            EXPECT_EQ(records.first().filled, c.element.isObject());
        }
    }
}

// Four million zeros, the most a reply at the size limit holds (8 MB), made 1.8 GB of banner
// records: read now, they take nothing past what the list itself holds.
TEST(ApiReplyRecordsTest, FourMillionZerosHoldNoRecords)
{
    const QJsonArray zeros = elements(4'000'000, 0);
    const ApiReply reply = ApiReply::fromEnvelope(QJsonObject{ { "errorcode", 0 }, { "datastr", zeros } });
    const qint64 before = PeakMemory::statusBytes("VmRSS");
    ASSERT_TRUE(PeakMemory::reset());
    const LogCapture log;
    const QList<RecommendModel> records = reply.records<RecommendModel>();
    EXPECT_TRUE(records.isEmpty());
    EXPECT_LT(PeakMemory::riseAbove(before), 64 * 1024 * 1024);
}
