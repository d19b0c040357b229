// The trail detail screen pushed on the home stack of the application's frame, talking to the
// scripted server, with the helpers its tests share: the replies of a trail with every section,
// taps that go through the window like a finger's, and the checks of the stacked blocks.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class Button;
class CollectionView;
class TableView;
class TraceDetailView;
class TraceDetailViewController;

class TraceDetailScreen : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0, const QString& message = {});
    // A trail with a tipster, a synopsis and a one-line place; its title carries a line break
    // written inside another.
    static QJsonObject detail(const QString& id = QStringLiteral("t1"));
    static QJsonArray performers(int count);
    static QJsonArray joinWays(int count);
    static QJsonArray news(int count);
    static QJsonArray highlights(int count);
    // `count` comments "<prefix>0", ... by the users "<userPrefix>0", ...
    static QJsonArray comments(const QString& prefix, int count, const QString& userPrefix = QStringLiteral("w"));
    static QJsonObject recTrail();
    static QJsonObject recActivity();

    // The follow-up actions in the order the screen sends them.
    static const QStringList& followUpActions();

protected:
    void SetUp() override;
    void TearDown() override;

    // Standing replies for the detail and every follow-up list (3 performers, 2 channels, 2 news,
    // a recommended trail and activity, 4 highlights, 10 comments).
    void scriptEverySection();
    // Pushes the screen without waiting for anything.
    void push(const QString& id = QStringLiteral("t1"), bool searchIn = false);
    // scriptEverySection(), push(), and waits for every reply to be in.
    void openWithEverySection();
    // Waits until the detail and every follow-up has been answered and delivered.
    bool waitForFollowUps(int comments = 1);

    // Whether any part of the trail's content shows: a content view built for it and not hidden.
    bool contentShows() const;

    // The loading spinner fully faded out (a fading one still takes touches).
    bool waitForHudGone(int timeoutMs = patienceMs()) const;

    void tapView(QWidget* view);
    // A tap at a point of the view (its coordinates).
    void tapView(QWidget* view, const QPoint& point);
    void tapRow(TableView* table, int row);
    void tapItem(CollectionView* collection, int item);

    // Every block starts where the chain puts it (10 below a block that is not 0 high, 0 below
    // one that is), the head ends 10 below the last one and the comment table's rows start at
    // the head's bottom.
    ::testing::AssertionResult chainHolds() const { return chainHolds(view()); }

public:
    static ::testing::AssertionResult chainHolds(TraceDetailView* v);

protected:
    TraceDetailView* view() const;

    std::unique_ptr<AppFrame> frame;
    QPointer<TraceDetailViewController> screen;
};
