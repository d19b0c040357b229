/*
 * Builds the search tests' environment in order: a history folder, the frame, a logged-in user,
 * the search screens and a recording factory per detail destination; TearDown undoes it in
 * reverse. Helpers build JSON list records of one shape.
 */
#include "SearchFixture.h"

#include "search/SearchScreens.h"

void SearchFixture::SetUp()
{
    ApiTestFixture::SetUp();
    history = std::make_unique<SearchHistoryFolder>();
    frame = std::make_unique<AppFrame>();
    logIn();
    registerSearchScreens();
    for (Destination destination : { Destination::TrailDetail, Destination::NewsDetail, Destination::ActivityDetail, Destination::WebPage,
             Destination::StarItinerary, Destination::TaskList, Destination::StarDirectory, Destination::TipsList, Destination::NewsList }) {
        // Each factory appends its route to opened and names the screen after its destination.
        m_factories.push_back(std::make_unique<ScopedScreenFactory>(destination, [this](const Route& route) {
            opened.append(route);
            auto* screen = new ViewController;
            screen->setObjectName(destinationName(route.destination));
            return screen;
        }));
    }
}

void SearchFixture::TearDown()
{
    // The frame, which holds the screens the factories made, goes before the factories; the
    // history folder goes last.
    frame.reset();
    m_factories.clear();
    history.reset();
    ApiTestFixture::TearDown();
}

namespace {
// Id and title are both prefix plus index, e.g. count 2 with prefix "n" gives n0 and n1.
QJsonArray records(int count, const QString& idKey, const QString& prefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { idKey, prefix + QString::number(i) }, { QStringLiteral("title"), prefix + QString::number(i) } });
    return list;
}
} // namespace

QJsonArray SearchFixture::trails(int count, const QString& prefix) { return records(count, QStringLiteral("starTrailInfoId"), prefix); }
QJsonArray SearchFixture::news(int count, const QString& prefix) { return records(count, QStringLiteral("newsInfoId"), prefix); }
QJsonArray SearchFixture::activities(int count, const QString& prefix) { return records(count, QStringLiteral("actInfoId"), prefix); }
