// The home screen as the root of the first tab of the application's frame, talking to the
// scripted server, with the replies of its feeds and the screens it opens recorded as routes.
#pragma once

#include "core/navigation/Route.h"
#include "support/ApiTestFixture.h"
#include "support/ScopedScreenFactory.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <vector>

class Button;
class HomeViewController;
class TableView;

class HomeScreen : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0, const QJsonObject& extra = {});
    static QJsonArray recommendations(const QString& prefix, int count, const QString& relevanceType = QStringLiteral("1"));
    static QJsonArray stars(int count);
    static QJsonArray trails(const QString& prefix, int count);
    static QJsonObject trail(const QString& id);
    static QJsonArray channels(int count, int recommended);
    static QJsonArray news(int from, int count);
    static QJsonArray activities(int from, int count);

    // The six actions of the star-trail feed in the order they are sent.
    static const QStringList& starTrailActions();

protected:
    void SetUp() override;
    void TearDown() override;

    // Replies for the whole star-trail feed: three banner items, two hard stars, one past review,
    // the latest trip, today's two trails with count 7 and three hot trails.
    void scriptStarTrailFeed();
    void scriptNewsFeed(int channelCount = 5, int recommended = 3, int newsCount = 10);
    // Makes the screen the root of the first tab; its view loads and appears.
    void open();
    // Taps a title button through the window and lets the switch animation end.
    void tapTitle(int tag);
    void tap(QWidget* widget);
    void tapRow(TableView* table, int section, int row);
    // Runs the run loop until every reply in flight has been delivered.
    bool settle();

    std::unique_ptr<AppFrame> frame;
    QPointer<HomeViewController> home;
    // Every screen a route opened, in order.
    QList<Route> opened;

private:
    std::vector<std::unique_ptr<ScopedScreenFactory>> m_factories;
};
