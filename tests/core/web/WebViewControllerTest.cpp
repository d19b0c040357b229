/*
 * Drives WebViewController as a screen pushed on a navigation stack inside a real window, with
 * pages served by a local test server. SetUp builds the window, the stack and the opener. open()
 * pushes the page, and TearDown deletes the window and flushes deferred deletions. Tests read the
 * progress line as its frame width, with 375 meaning full. They wait on loadFinished or on polled
 * conditions rather than fixed delays. A parameterised subclass reuses the fixture to check that
 * addresses other than web addresses load nothing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "core/app/AppDelegate.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/web/NewsWebView.h"
#include "core/web/WebViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"
#include "support/RowName.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace {

// The progress line's animations run this much quicker: its second lasts 200 ms.
constexpr double kTimeScale = 0.2;

// Minimal HTML whose title and only paragraph both show the given text.
QByteArray page(const QString& title)
{
    return QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>").arg(title).toUtf8();
}

// The web page pushed on a navigation stack in the window, as the screens that open it do.
class WebViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server must be listening before any test builds an address from its base URL.
        ASSERT_TRUE(server.listen());
        window = new Window;
        opener = new ViewController;
        stack = new BaseNavigationController(opener);
        // The stack is the window's root, so a page pushed onto it appears in the visible window.
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The window is held through a QPointer, so data() is null if it is already gone, and
        // deleting null does nothing.
        delete window.data();
        // Objects queued with deleteLater are destroyed now instead of during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Sets up the page as an opening screen would and pushes it without animation, so no
    // transition has to be waited for.
    WebViewController* open(const QString& address, const QString& title = QStringLiteral("活动详情"))
    {
        auto* page = new WebViewController;
        page->setUrl(address);
        page->setNavTitle(title);
        page->setTimeScale(kTimeScale);
        page->setHidesBottomBarWhenPushed(true);
        stack->pushViewController(page, false);
        return page;
    }

    static WebView* webView(WebViewController* page) { return page->webBgView()->webView(); }
    // The progress line shows progress by its width: 0 before a load, 0.8 × 375 = 300 while
    // waiting, and 375 when done.
    static qreal progress(WebViewController* page) { return page->webBgView()->progressView()->frameWidth(); }
    bool waitForLoad(WebViewController* page, bool ok = true)
    {
        // The spy only sees loads that finish after this call. The signal's first argument is true
        // on success.
        QSignalSpy finished(webView(page), &WebView::loadFinished);
        // Gives false on timeout, or when the load ended with the other outcome than ok.
        return finished.wait(patienceMs()) && finished.last().value(0).toBool() == ok;
    }

    TestServer server;
    QPointer<Window> window;
    ViewController* opener = nullptr;
    BaseNavigationController* stack = nullptr;
};

} // namespace

TEST_F(WebViewControllerTest, ThePageHasAStripAProgressLineAndAToolbarButNoBar)
{
    // An empty address loads nothing, so only the layout is checked here.
    WebViewController* page = open(QString());
    NewsWebView* body = page->webBgView();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(page->view()->backgroundColor(), QColor(245, 245, 245));
    // The frames follow the 375 × 667 screen: a 20-point strip on top, a 3-point progress line
    // under it starting at zero width, and a 49-point toolbar from y = 618.
    EXPECT_EQ(body->frame(), QRectF(0, 0, 375, 667));
    EXPECT_EQ(body->statusStrip()->frame(), QRectF(0, 0, 375, 20));
    EXPECT_EQ(body->statusStrip()->backgroundColor(), QColor(253, 201, 0));
    EXPECT_EQ(body->progressView()->frame(), QRectF(0, 20, 0, 3));
    EXPECT_EQ(body->progressView()->backgroundColor(), QColor(22, 210, 212));
    EXPECT_EQ(body->toolbar()->frame(), QRectF(0, 667 - 49, 375, 49));
    EXPECT_EQ(body->recedeBtn()->frame(), QRectF(10, 0, 10.5, 49));
    EXPECT_EQ(body->forwardBtn()->frame(), QRectF(47.5, 0, 10.5, 49));
    // The close button sits 32 points from the right edge: 375 − 32 = 343.
    EXPECT_EQ(body->closeBtn()->frame(), QRectF(375 - 32, 0, 22.5, 49));
    for (Button* button : { body->recedeBtn(), body->forwardBtn(), body->closeBtn() })
        EXPECT_FALSE(button->image().isNull()) << button->objectName().toStdString();
    // The web view fills the rest: it starts at 20 + 3 = 23 and is 667 − 49 − 23 = 595 points
    // high.
    EXPECT_EQ(webView(page)->frame(), QRectF(0, 23, 375, 667 - 49 - 23));
    EXPECT_TRUE(stack->isInteractivePopGestureEnabled());
    // The title is kept for the opener, never shown.
    EXPECT_EQ(page->navTitle(), QStringLiteral("活动详情"));
    // No visible label in the window may show the title.
    for (QLabel* label : window->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == page->navTitle());

    // Closing pops the page; the screen beneath shows its bar again.
    QTest::mouseClick(body->closeBtn(), Qt::LeftButton);
    // Polling gives the pop time to take effect before the opener is compared.
    EXPECT_TRUE(waitUntil([&] { return stack->topViewController() == opener; }));
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

TEST_F(WebViewControllerTest, TheProgressLineFollowsEachLoadAndTheButtonsWalkTheHistory)
{
    // The slow page gives time to watch the line hold at its 80 % stop.
    server.setReply(QStringLiteral("slow.html"), ScriptedReply{ page(QStringLiteral("Slow")), "text/html", 200, 900 });
    server.setFile(QStringLiteral("/next.html"), page(QStringLiteral("Next")), "text/html");
    WebViewController* shown = open(server.baseUrl() + QStringLiteral("slow.html"));
    NewsWebView* body = shown->webBgView();

    // While the page is slow to come, the line stops at 80 %.
    ASSERT_TRUE(waitUntil([&] { return progress(shown) > 0; }));
    // qFuzzyCompare allows for rounding in the animated width; 0.8 × 375 is 300.
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(progress(shown), 0.8 * 375); }));
    ASSERT_TRUE(waitForLoad(shown));
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(progress(shown), 375.0); }));

    // Back on the first page of the history does nothing: the engine is not even asked.
    ASSERT_FALSE(webView(shown)->canGoBack());
    QTest::mouseClick(body->recedeBtn(), Qt::LeftButton);
    // No load starts and the address stays the same, so the empty history is checked before the
    // engine is asked to go back.
    EXPECT_FALSE(webView(shown)->isLoading());
    EXPECT_EQ(webView(shown)->url().path(), QStringLiteral("/slow.html"));

    // A second page starts the line again from nothing.
    webView(shown)->load(QUrl(server.baseUrl() + QStringLiteral("next.html")));
    // A width below 300 shows that the line restarted instead of staying full from the first page.
    ASSERT_TRUE(waitUntil([&] { return progress(shown) < 0.8 * 375; }));
    ASSERT_TRUE(waitForLoad(shown));
    EXPECT_EQ(webView(shown)->url().path(), QStringLiteral("/next.html"));

    // There is now history to walk, so each click of recede or forward changes the shown path.
    QTest::mouseClick(body->recedeBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return webView(shown)->url().path() == QStringLiteral("/slow.html"); }));
    QTest::mouseClick(body->forwardBtn(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return webView(shown)->url().path() == QStringLiteral("/next.html"); }));
}

TEST_F(WebViewControllerTest, AFailedLoadDropsTheLineWithoutAMessage)
{
    // The server drops the connection before replying, so the load finishes with a failure.
    server.setReply(QStringLiteral("gone.html"), ScriptedReply{ {}, "text/html", 200, 300, ScriptedReply::Drop::BeforeReply });
    WebViewController* shown = open(server.baseUrl() + QStringLiteral("gone.html"));
    ASSERT_TRUE(waitForLoad(shown, false));
    // On failure the line goes back to zero width instead of completing.
    EXPECT_EQ(progress(shown), 0);
    // No alert or other controller is presented for the error.
    EXPECT_EQ(window->presentedViewControllers().size(), 0);
}

namespace {

// An address the page must refuse, with its row name.
struct RefusedAddressRow
{
    const char* name;
    const char* address;
};

class WebViewControllerRefusalTest : public WebViewControllerTest, public testing::WithParamInterface<RefusedAddressRow>
{
};

// The rows cover a local file, an empty or unparsable address, http and https without a host, and
// a javascript address.
const RefusedAddressRow kRefusedRows[] = {
    { "local file", "file:///etc/passwd" },
    { "empty", "" },
    { "not an address", "not an address" },
    { "http without a host", "http://" },
    { "https with an empty host and a path", "https:///path" },
    { "script", "javascript:document.title='x'" },
};

} // namespace

TEST_P(WebViewControllerRefusalTest, AnAddressThatIsNoWebAddressLoadsNothing)
{
    WebViewController* shown = open(QString::fromUtf8(GetParam().address));
    // Refused before it reaches the engine, within the push: nothing is left to come.
    ASSERT_TRUE(waitForQueuedCalls());
    // Nothing reached the engine: no address, no load in progress and no progress line.
    EXPECT_TRUE(webView(shown)->url().isEmpty());
    EXPECT_FALSE(webView(shown)->isLoading());
    EXPECT_EQ(progress(shown), 0);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebViewControllerRefusalTest, testing::ValuesIn(kRefusedRows), rowName<RefusedAddressRow>);
