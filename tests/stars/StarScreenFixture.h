#pragma once

#include "support/ApiTestFixture.h"
#include "support/ScriptedReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <memory>

class QWidget;
class TableView;
class TableViewCell;
struct IndexPath;

// What the star screens' tests share: the application's frame with the star and trail screens
// registered, replies built from star lists, taps on rows and views, and the shared spinner.
class StarScreenFixture : public ApiTestFixture
{
public:
    // {"errorcode": code, "datastr": data} as the server sends it, after `delayMs`.
    static ScriptedReply envelope(const QJsonValue& data, int code = 0, int delayMs = 0, const QString& message = {});
    // A star of the directory: the id, the name and whether the user follows it.
    static QJsonObject star(int id, const QString& name, bool followed = false);
    // `count` fictional stars with ids from `firstId`, names in Chinese from a fixed list; the
    // `followedEvery`-th one followed (0: none), every `digitEvery`-th starting with a digit.
    static QJsonArray stars(int count, int firstId = 1, int followedEvery = 0, int digitEvery = 0);

protected:
    void SetUp() override;
    void TearDown() override;

    // Taps the centre of a view, or of a row of a table (scrolled into view first).
    void tap(QWidget* view);
    void tapRow(TableView* table, const IndexPath& path);
    bool hudShowing() const;
    // The spinner gone (a hide asked for while it fades in waits for the fade to end).
    bool waitForHudGone() const;

    std::unique_ptr<AppFrame> frame;
};
