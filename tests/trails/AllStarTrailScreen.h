// The all-trails screen pushed on the home stack of the application's frame, talking to the
// scripted server, with the helpers its tests share: scripted replies, taps that go through the
// window like a finger's, and what the lists show.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class AllStarTrailFilterController;
class AllStarTrailViewController;
class AllStarTrailView;
class Button;
class TableView;

class AllStarTrailScreen : public ApiTestFixture
{
public:
    // `count` trail objects with ids and titles "<prefix>0", "<prefix>1", ...
    static QJsonArray trails(const QString& prefix, int count);
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0);
    static QJsonArray guangdongCities();
    static QJsonArray zhejiangCities();

protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts the filter lists (3 dates, 5 categories, 2 provinces, 2 hot cities) and a first page
    // of 10 trails, then pushes the screen with the opener's type and waits for its first page.
    void open(const QString& typeID = {});
    // The filter lists' standing replies.
    void scriptFilterLists();
    // Pushes the screen without waiting for anything.
    void push(const QString& typeID = {});
    bool waitForFirstPage();

    // Taps the centre of a view, or a row of a list (scrolled into view first). Each checks that
    // the touch lands on what it aims at, not on a panel lying over it.
    void tapView(QWidget* view);
    void tapRow(TableView* table, int row);

    // The texts the rows of a list show, top to bottom (the lists of the screen only).
    QStringList shownTrailTitles() const;
    QStringList shownEntries(TableView* dropDown) const;
    QString headerText() const;
    bool waitForDropDowns(double predicateH, double provinceH, double cityH, int timeoutMs = patienceMs()) const;
    bool hudShowing() const;
    bool waitForHudGone(int timeoutMs = patienceMs()) const;

    AllStarTrailView* view() const;
    AllStarTrailFilterController* panel() const;
    TableView* trailList() const;

    std::unique_ptr<AppFrame> frame;
    QPointer<AllStarTrailViewController> screen;
};
