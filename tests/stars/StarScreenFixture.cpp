/*
 * Shared base for the star screen tests. SetUp runs the API fixture's setup, registers the trail
 * and star screens, then builds the application frame. TearDown drops the frame before the base
 * teardown, the reverse of that order. The static builders turn star lists into scripted replies
 * in the server's envelope. The tap and spinner helpers act through the frame's window, so they
 * work only between SetUp and TearDown.
 */
#include "StarScreenFixture.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/scroll/TableView.h"
#include "stars/StarScreens.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "trails/TrailScreens.h"

#include <QJsonDocument>


namespace {

const QStringList kSurnames = { "林", "苏", "顾", "沈", "陆", "白", "周", "叶", "阮", "唐" };
const QStringList kGivenNames = { "知夏", "亦辰", "念安", "清禾", "云深", "若溪", "子衿", "星河", "晚晴", "一鸣" };

} // namespace

void StarScreenFixture::SetUp()
{
    ApiTestFixture::SetUp();
    registerTrailScreens();
    registerStarScreens();
    frame = std::make_unique<AppFrame>();
}

void StarScreenFixture::TearDown()
{
    frame.reset();
    ApiTestFixture::TearDown();
}

ScriptedReply StarScreenFixture::envelope(const QJsonValue& data, int code, int delayMs, const QString& message)
{
    QJsonObject object{ { "errorcode", code }, { "message", message } };
    // Only an undefined value leaves "datastr" out. A default QJsonValue() is null, so it still
    // writes "datastr":null.
    if (!data.isUndefined())
        object.insert(QStringLiteral("datastr"), data);
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

QJsonObject StarScreenFixture::star(int id, const QString& name, bool followed)
{
    // attentionedCount is id % 97, which varies the counts: id 100 gets 3.
    return QJsonObject{ { "starInfoId", id }, { "starName", name }, { "headImg", "" }, { "isAttention", followed ? 1 : 0 },
        { "attentionedCount", id % 97 } };
}

QJsonArray StarScreenFixture::stars(int count, int firstId, int followedEvery, int digitEvery)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // The surname changes every row and the given name every ten rows. i = 0 takes the first
        // of each list, and i = 11 the second of each. The names repeat after 100 rows.
        QString name = kSurnames.at(i % kSurnames.size()) + kGivenNames.at((i / kSurnames.size()) % kGivenNames.size());
        // The > 0 guard makes 0 turn the option off and keeps % from dividing by zero. With
        // digitEvery 3, rows i = 2, 5, 8 get the digit i % 10 in front, so "2" for i = 2.
        if (digitEvery > 0 && i % digitEvery == digitEvery - 1)
            name = QString::number(i % 10) + name;
        // The same rule as the digits: with followedEvery 4, rows i = 3, 7, 11 are followed.
        const bool followed = followedEvery > 0 && i % followedEvery == followedEvery - 1;
        list.append(star(firstId + i, name, followed));
    }
    return list;
}

void StarScreenFixture::tap(QWidget* view) { tapThroughWindow(view); }

void StarScreenFixture::tapRow(TableView* table, const IndexPath& path) { tapRowThroughWindow(table, path); }

bool StarScreenFixture::hudShowing() const
{
    // Reads the frame's window, so this is valid only after SetUp has built the frame.
    return spinnerShowing(frame->window());
}

bool StarScreenFixture::waitForHudGone() const
{
    return waitForSpinnerGone(frame->window());
}
