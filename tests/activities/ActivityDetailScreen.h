// The activity detail screen pushed on the home stack of the application's frame, talking to the
// scripted server, with the helpers its tests share: the replies of an activity with every block,
// taps that go through the window like a finger's, and the check of the stacked blocks.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class ActivityDetailView;
class ActivityDetailViewController;
class CollectionView;
class TableView;

class ActivityDetailScreen : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0, const QString& message = {});
    static ScriptedReply dropped(int delayMs = 0);
    // An activity open for joining, free, with a place, texts on how to join and a description,
    // its title carrying a line break written inside another;
    // `changes` replace keys (a null value removes the key).
    static QJsonObject detail(const QJsonObject& changes = {});
    static QJsonArray performers(int count);
    static QJsonArray joinWays(int count);
    static QJsonArray highlights(int count);
    static QJsonArray winners(const QStringList& names);
    // `count` comments "<prefix>0", ... by the users "<userPrefix>0", ...
    static QJsonArray comments(const QString& prefix, int count, const QString& userPrefix = QStringLiteral("w"));

    // The follow-up actions in the order the screen sends them.
    static const QStringList& followUpActions();

protected:
    void SetUp() override;
    void TearDown() override;

    // Standing replies for the detail and every follow-up (3 performers, 2 channels, 4 highlights,
    // 2 winners, 10 comments).
    void scriptEverySection();
    // Pushes the screen without waiting for anything.
    void push(const QString& id = QStringLiteral("a1"));
    // scriptEverySection(), push(), and waits for every reply to be in.
    void openWithEverySection();
    // Waits until `loads` detail requests and their follow-ups have been answered and delivered.
    bool waitForFollowUps(int loads = 1);
    bool waitForHudGone(int timeoutMs = patienceMs()) const;

    void tapView(QWidget* view);
    void tapRow(TableView* table, int row);
    void tapItem(CollectionView* collection, int item);

    // Every block of the head starts where the stacking puts it: 10 under a block that is not 0
    // high, right under one that is; the head ends at the bottom of the blocks' holder.
    ::testing::AssertionResult stackHolds() const;

    ActivityDetailView* view() const;
    QStringList toasts() const { return frame->toastTexts(); }

    std::unique_ptr<AppFrame> frame;
    QPointer<ActivityDetailViewController> screen;
};
