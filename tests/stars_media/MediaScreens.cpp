/*
 * Provides the helpers that the media grid and viewer tests share. The JSON helpers build reply
 * envelopes and highlight lists and turn them into HighlightsModel records, and the image helpers
 * draw and encode the pictures the server sends. SetUp prepares the fixture, speeds up scroll
 * animations, registers the star screens, creates the frame and logs in; TearDown destroys the
 * frame and then restores the animation speed. Screens are opened through the Router on the
 * frame's first stack. Each tap first waits for the spinner to be gone and then goes through the
 * window, as a finger would.
 */
#include "MediaScreens.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "stars/StarScreens.h"
#include "stars/media/ImageDetailViewController.h"
#include "stars/media/StarMediaViewController.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>


ScriptedReply MediaScreens::envelope(const QJsonValue& datastr, int errorcode, int delayMs)
{
    // The message is non-empty only for a non-zero error code. The body is compact JSON with
    // datastr holding the payload.
    const QJsonObject object{ { "errorcode", errorcode }, { "message", errorcode ? QStringLiteral("出错了") : QString() }, { "datastr", datastr } };
    ScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.delayMs = delayMs;
    return reply;
}

QJsonArray MediaScreens::highlights(const QString& prefix, int count, const QString& imgBase, const QStringList& kinds)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString id = prefix + QString::number(i);
        QJsonObject object{ { "unionId", id }, { "starTrailId", "t1" }, { "video", QStringLiteral("http://127.0.0.1:9/v/%1.mp4").arg(id) },
            { "img", imgBase.isEmpty() ? QString() : imgBase + id + QStringLiteral(".png") }, { "isPlay", 0 } };
        // Items past the end of kinds default to "1", and "-" leaves out the unionType key. For
        // example, kinds { "1", "0" } with a count of 3 gives m0 as "1", m1 as "0" and m2 as "1".
        const QString kind = i < kinds.size() ? kinds.at(i) : QStringLiteral("1");
        if (kind != QLatin1String("-"))
            object.insert("unionType", kind);
        list.append(object);
    }
    return list;
}

QList<HighlightsModel> MediaScreens::records(const QJsonArray& objects)
{
    QList<HighlightsModel> list;
    for (const QJsonValue& value : objects)
        list << HighlightsModel::instanceFromDict(value);
    return list;
}

QImage MediaScreens::picture(const QColor& color, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    // size / 2 covers the top-left quarter. darker(200) gives half the brightness.
    painter.fillRect(QRect(QPoint(0, 0), size / 2), color.darker(200));
    return image;
}

QByteArray MediaScreens::png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If encoding fails, the returned bytes stay empty.
    image.save(&buffer, "PNG");
    return bytes;
}

void MediaScreens::SetUp()
{
    ApiTestFixture::SetUp();
    // Pull-to-refresh and paging motions twenty times faster, so that tests wait milliseconds.
    ScrollView::setDefaultAnimationTimeScale(0.05);
    registerStarScreens();
    frame = std::make_unique<AppFrame>();
    // The frame exists before the login runs.
    logIn();
}

void MediaScreens::TearDown()
{
    // The frame and its screens go before the animation speed is restored.
    frame.reset();
    ScrollView::setDefaultAnimationTimeScale(1.0);
    ApiTestFixture::TearDown();
}

NavigationController* MediaScreens::stack() const { return frame->stack(0); }

StarMediaViewController* MediaScreens::openGrid(const QString& resourceID, int resourceType)
{
    return qobject_cast<StarMediaViewController*>(Router::open(Route::starMedia(resourceID, resourceType), stack()));
}

ImageDetailViewController* MediaScreens::openViewer(const QList<HighlightsModel>& mediaAry, int position)
{
    auto* viewer = qobject_cast<ImageDetailViewController*>(Router::open(Route::imageDetail(mediaAry, position), stack()));
    // ADD_FAILURE does not stop the test, so the viewer is still returned for the caller to check.
    if (viewer && !waitForArrival(viewer))
        ADD_FAILURE() << "the viewer did not arrive";
    return viewer;
}

bool MediaScreens::waitForArrival(ViewController* screen)
{
    // The QPointer turns a destroyed screen into a failed wait instead of a dangling pointer.
    const QPointer<ViewController> shown(screen);
    return waitUntil([this, shown] {
        // An x of 0 in window coordinates means the push has finished sliding the screen in.
        return shown && stack()->visibleViewController() == shown && shown->view()->mapTo(shown->view()->window(), QPoint(0, 0)).x() == 0;
    });
}

bool MediaScreens::hudShows() const { return spinnerPresent(frame->window()); }

bool MediaScreens::waitForHudGone(int timeoutMs) const { return waitForSpinnerGone(frame->window(), timeoutMs); }

void MediaScreens::tapAt(QWidget* view, const QPoint& point)
{
    // A fading spinner still takes touches, so every tap waits for it to be fully gone.
    ASSERT_TRUE(waitForHudGone());
    tapThroughWindow(view, point);
}

void MediaScreens::tapItem(CollectionView* collection, int item)
{
    ASSERT_TRUE(waitForHudGone());
    tapItemThroughWindow(collection, IndexPath(0, item));
}

void MediaScreens::doubleTap(QWidget* view)
{
    ASSERT_TRUE(waitForHudGone());
    QWidget* window = view->window();
    const QPoint at = view->mapTo(window, view->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // The second click comes 50 ms after the first, at the same point at the view's centre, mapped
    // into window coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at, 50);
}
