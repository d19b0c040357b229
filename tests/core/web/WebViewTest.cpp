/*
 * Checks the web view wrapper and its engine loader, using a local test server. The view test
 * installs DesktopRecorder for the file scheme and a test scheme. It then tries to leave the web
 * by a direct load, a tapped link and a script. It checks that navigationRefused reports the
 * refused address and that nothing is handed to the desktop. The loader tests check where the
 * engine plugin is looked for, and what the view does when loading is switched off.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/web/WebEngineLoader.h"
#include "platform/ui/web/WebView.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace {

// Records every address the desktop would have been asked to open.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    // Registering this object for both schemes routes any desktop open of them to the slot named
    // open, so open has to stay a slot.
    DesktopRecorder()
    {
        for (const char* scheme : { "file", "mirelo-test" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Unregisters both schemes so later tests get the default desktop handling again.
    ~DesktopRecorder() override
    {
        for (const char* scheme : { "file", "mirelo-test" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

QByteArray page(const QString& title, const QString& body = {})
{
    return QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>").arg(title, body).toUtf8();
}

class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        view = std::make_unique<WebView>(QRectF(0, 0, 375, 600));
        view->show();
    }
    // True only if a load finishes within patienceMs and reports success.
    bool loadAndWait(const QUrl& url)
    {
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        view->load(url);
        return finished.wait(patienceMs()) && finished.last().value(0).toBool();
    }

    TestServer server;
    std::unique_ptr<WebView> view;
};

} // namespace

TEST_F(WebViewTest, RefusesEveryAddressButHttpAndNeverHandsItToTheDesktop)
{
    DesktopRecorder desktop;
    QSignalSpy refused(view.get(), &WebView::navigationRefused);
    QSignalSpy started(view.get(), &WebView::loadStarted);
    view->load(QUrl(QStringLiteral("file:///etc/hostname")));
    // The refusal is counted right after load returns, so it is emitted at once, and no load
    // starts.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.takeFirst().value(0).toUrl(), QUrl(QStringLiteral("file:///etc/hostname")));
    EXPECT_EQ(started.count(), 0);

    // A page whose one big link leads out of the web.
    server.setFile(QStringLiteral("/start.html"),
        page(QStringLiteral("Start"), QStringLiteral("<a href='mirelo-test:ping' style='display:block;"
                                                     "position:absolute;inset:0'>out</a>")),
        "text/html");
    const QUrl start(server.baseUrl() + QStringLiteral("start.html"));
    ASSERT_TRUE(loadAndWait(start));

    // Tapped by the user, the link is refused, not passed on. The page takes taps once it has
    // drawn its first frame, so the finger tries again until then.
    for (int attempt = 0; attempt < 20 && refused.isEmpty(); ++attempt) {
        // The link covers the whole page, so the child under the centre of the view receives a tap
        // on the link.
        QWidget* surface = view->childAt(view->rect().center());
        ASSERT_NE(surface, nullptr);
        QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
        // Each try waits up to a load-scaled 500 ms. The result is discarded because the loop
        // condition checks for the refusal again.
        static_cast<void>(waitUntil([&] { return !refused.isEmpty(); }, MachineLoad::scaled(500)));
    }
    ASSERT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused.last().value(0).toUrl(), QUrl(QStringLiteral("mirelo-test:ping")));
    // A script going to a local file gets nowhere either.
    view->runJavaScript(QStringLiteral("window.location.href = 'file:///etc/hostname';"));
    // Kept: the engine may drop this navigation inside its own processes, telling nobody, so
    // only a stretch of real time can show that nothing follows.
    QTest::qWait(300);
    // The address is still the start page, and the desktop was never asked to open anything.
    EXPECT_EQ(view->url(), start);
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.value(0).toString().toStdString();
}

TEST(WebEngineLoaderTest, LooksBesideTheApplicationAndWhereTheBuildPutThePlugin)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // The override variable is set only around the call that reads it.
    qputenv(WebEngineLoader::overrideVariable, QByteArray("/opt/elsewhere"));
    const QStringList paths = WebEngineLoader::candidatePaths();
    qunsetenv(WebEngineLoader::overrideVariable);
    // At least four candidates: the override first, then one beside the application, then one in
    // its plugins folder, and last the build's own plugin.
    ASSERT_GE(paths.size(), 4);
    EXPECT_EQ(paths.at(0), QStringLiteral("/opt/elsewhere"));
    EXPECT_EQ(QFileInfo(paths.at(1)).absolutePath(), appDir);
    EXPECT_EQ(QFileInfo(paths.at(2)).absolutePath(), appDir + QStringLiteral("/plugins"));
    EXPECT_TRUE(QFileInfo::exists(paths.last())) << "the build's own plugin";

    QString error;
    // A file that is not a plugin gives nullptr and a non-empty error text.
    EXPECT_EQ(WebEngineLoader::loadFrom(QStringLiteral("/etc/hostname"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(WebEngineLoaderTest, WithoutTheEngineTheViewShowsANoticeAndGoesOn)
{
    // Loading is switched off around the view's construction and first load, then switched back on
    // so later tests get the engine.
    WebEngineLoader::setDisabledForTesting(true);
    WebView view(QRectF(0, 0, 375, 600));
    view.show();
    QSignalSpy started(&view, &WebView::loadStarted);
    view.load(QUrl(QStringLiteral("http://127.0.0.1:9/page.html")));
    WebEngineLoader::setDisabledForTesting(false);

    EXPECT_FALSE(view.isEngineAvailable());
    auto* notice = view.findChild<QLabel*>(QStringLiteral("webViewNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), WebView::engineMissingNotice());
    // The notice covers the whole view.
    EXPECT_EQ(notice->geometry(), view.rect());
    // Navigation calls are accepted without an engine and change nothing: there is no history, no
    // address and no load started.
    view.goBack();
    view.reload();
    EXPECT_FALSE(view.canGoBack());
    EXPECT_TRUE(view.url().isEmpty());
    EXPECT_EQ(started.count(), 0);
}

#include "WebViewTest.moc"
