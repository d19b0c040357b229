// A star's itinerary pushed on the home stack of the application's frame, talking to the scripted
// server, with the clock of the day pinned, and the helpers its tests share.
#pragma once

#include "support/ApiTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class TravelViewController;
class TravelListViewController;

class ItineraryScreen : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, const QJsonObject& beside = {});
    // A calendar reply with the months and the server's current month.
    static ScriptedReply calendar(const QStringList& months, const QString& nowTime);
    // Trip objects with ids "<id prefix>0", ... at the given times.
    static QJsonArray trips(const QString& prefix, const QStringList& holdTimes, const QString& starIDs = QStringLiteral("甲,乙"));

protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts the calendar, the first month list and the follow state, pushes the screen and
    // waits until the content and the first month list are there.
    void open(const QStringList& months, const QString& nowTime, const QJsonArray& firstMonthTrips = {});
    void push();
    bool waitForMonthLoaded(TravelListViewController* list) const;
    void tapView(QWidget* view);

    std::unique_ptr<AppFrame> frame;
    QPointer<TravelViewController> screen;
};
