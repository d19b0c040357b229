// The media grid and the media viewer pushed on the home stack of the application's frame,
// talking to the scripted server, with the helpers their tests share: highlight objects, pictures
// served by the server, taps that go through the window like a finger's, and waits for the
// spinner and the pushes to settle.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include "content/stars/records/HighlightsModel.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <memory>

class CollectionView;
class ImageDetailViewController;
class NavigationController;
class StarMediaViewController;

class MediaScreens : public ApiTestFixture
{
public:
    static ScriptedReply envelope(const QJsonValue& datastr, int errorcode = 0, int delayMs = 0);
    // `count` highlights "<prefix>0", ...: pictures ("unionType" 1) unless `kinds` gives, item by
    // item, the kind as sent ("1", "0", or "-" for no key); pictures at `imgBase` + "<id>.png".
    static QJsonArray highlights(const QString& prefix, int count, const QString& imgBase = {}, const QStringList& kinds = {});
    static QList<HighlightsModel> records(const QJsonArray& objects);
    // A PNG of one colour, with a darker block in its top-left quarter so that orientation shows.
    static QImage picture(const QColor& color, const QSize& size = QSize(40, 30));
    static QByteArray png(const QImage& image);

protected:
    void SetUp() override;
    void TearDown() override;

    NavigationController* stack() const;
    // Pushes the grid for the id and type (without waiting) and returns it.
    StarMediaViewController* openGrid(const QString& resourceID, int resourceType);
    // Pushes the viewer on the list at the position and waits until it has arrived.
    ImageDetailViewController* openViewer(const QList<HighlightsModel>& mediaAry, int position);
    // The push has finished sliding the screen in.
    bool waitForArrival(ViewController* screen);

    // The loading spinner fully faded out (a fading one still takes touches).
    bool waitForHudGone(int timeoutMs = patienceMs()) const;
    bool hudShows() const;

    void tapAt(QWidget* view, const QPoint& point);
    void tapView(QWidget* view) { tapAt(view, view->rect().center()); }
    void tapItem(CollectionView* collection, int item);
    // Two taps quick enough for a double tap.
    void doubleTap(QWidget* view);

    std::unique_ptr<AppFrame> frame;
};
