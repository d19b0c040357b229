// The news detail screen against the scripted server: the head's texts, the blocks that collapse
// with their gaps, the performer strip, the rows and buttons that open other screens, the failures
// that show the no-network page, and the article page in the browser engine: its full height, a
// late picture, a link followed mid-load, a failing frame and the comments after a link.
#include "NewsScreen.h"

#include "core/chrome/NoNetworkView.h"
#include "core/comments/DetailCommentFlow.h"
#include "core/navigation/Route.h"
#include "news/detail/NewsDetailView.h"
#include "news/detail/NewsDetailViewController.h"
#include "news/detail/PerformerReusableView.h"
#include "content/stars/records/StarModel.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/web/WebView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ScopedScreenFactory.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// The three request names the scripted server is keyed by: the detail itself, the performer strip
// and the comment pages; tests count and inspect requests by these names.
const QString kDetail = QStringLiteral("QueryNewsDetail");
const QString kPerformers = QStringLiteral("QueryAcessStarInfos");
const QString kComments = QStringLiteral("QueryUserQueByActId");

// Builds count performer records with ids s0, s1 and so on, names 明星0 onwards and head pictures on
// port 9, where nothing listens; performers(3) is the set whose count the strip header shows as
// 3位.
QJsonArray performers(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "starInfoId", QStringLiteral("s%1").arg(i) }, { "starName", QStringLiteral("明星%1").arg(i) },
            { "headImg", QStringLiteral("http://127.0.0.1:9/h%1.png").arg(i) } });
    return list;
}

// Builds count comment records whose id and content are both the prefix followed by the index, so
// pages built with different prefixes can be told apart, e.g. comments("p", 10) gives p0 to p9.
QJsonArray comments(const QString& prefix, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{ { "userQueId", QStringLiteral("%1%2").arg(prefix).arg(i) }, { "userId", QStringLiteral("w%1").arg(i) },
            { "content", QStringLiteral("%1%2").arg(prefix).arg(i) }, { "type", "2" }, { "createDate", "2026-05-01 10:00" },
            { "nickName", QStringLiteral("网友%1").arg(i) }, { "headImg", "" } });
    return list;
}

// Encodes a solid image of the given size as PNG bytes, so a page that shows it grows by exactly
// its height, e.g. png(300, 900) adds 900 to the page.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(80, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Wraps body in a UTF-8 page whose body has no margin, so the page is as high as its blocks: a
// 2000px div gives a 2000-high page.
QByteArray page(const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><style>body{margin:0}</style></head><body>%1</body></html>")
        .arg(body)
        .toUtf8();
}

// Pushes a NewsDetailViewController for article n1 and reads its view back; screen is a QPointer,
// so it turns null once the controller is destroyed, which view() and placeholderShown() check
// before use.
class NewsDetailScreenTest : public NewsScreen
{
protected:
    // An empty link means an article without a page; each key of extra is inserted over the
    // default record, replacing a value (scanCount 99999 for 12) or adding keys such as
    // originalName or the relation objects.
    static QJsonObject detail(const QString& link = {}, const QJsonObject& extra = {})
    {
        QJsonObject object{ { "newsInfoId", "n1" }, { "title", "标题" }, { "linkUrl", link }, { "originalUrl", "http://source.example/1" },
            { "scanCount", 12 }, { "publishTime", "2026-05-01 10:00" }, { "isOriginal", 0 }, { "newsSource", "来源" }, { "isCollect", "0" },
            { "shareUrl", "http://share.example/n1" } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    }
    // One related trail, activity and news with ids t7, a7 and n7, the ids
    // RowsAndButtonsOpenTheirScreens expects in the routes those rows open.
    static QJsonObject everyRelation()
    {
        return { { "relationStarTrail", QJsonObject{ { "starTrailInfoId", "t7" }, { "title", "星踪" } } },
            { "relationAct", QJsonObject{ { "actInfoId", "a7" }, { "title", "活动" } } },
            { "relationNews", QJsonObject{ { "newsInfoId", "n7" }, { "title", "推荐" } } } };
    }

    // Standing replies for every test: three performers and a first comment page of ten, plus two
    // pages served by the scripted server, a 2000px tall one and one whose link with id next leads
    // to it.
    void SetUp() override
    {
        NewsScreen::SetUp();
        server.setEnvelope(kPerformers, 0, performers(3));
        server.setEnvelope(kComments, 0, comments("c", 10));
        server.setFile(QStringLiteral("/a/tall.html"), page("<div style='height:2000px;background:#eee'>tall</div>"), "text/html");
        server.setFile(QStringLiteral("/a/link.html"),
            page("<div style='height:300px'>x</div><a id='next' href='/a/tall.html'>next</a>"), "text/html");
    }

    // Prefixes a path with the scripted server's base address, giving an article a page that this
    // server serves.
    QString address(const QString& path) const { return server.baseUrl() + path; }

    // Pushes the screen for an article and waits for its detail and, when it has a page, for the
    // follow-ups of its first finished load.
    void open(const QJsonObject& record, int followUps = 1)
    {
        // Cleared first so the request counts waited for below count only this opening's requests.
        server.clearRequests();
        // A standing reply for the detail request; a reply queued with enqueue answers before it,
        // as the failed-detail test relies on.
        server.setEnvelope(kDetail, 0, record);
        auto* controller = new NewsDetailViewController;
        // The id sent as newsInfoId in the detail request and as unionId in the performer request,
        // as the tests check.
        controller->setNewsID(QStringLiteral("n1"));
        screen = controller;
        push(controller);
        ASSERT_TRUE(server.waitForRequests(kDetail, 1));
        // With followUps at 0 nothing is awaited after the detail, which is how an opening whose
        // page fails is made; otherwise the performer and comment requests must reach that count.
        if (followUps > 0) {
            ASSERT_TRUE(server.waitForRequests(kPerformers, followUps, 30000));
            ASSERT_TRUE(server.waitForRequests(kComments, followUps, 5000));
        }
        // Waits until no request is in flight, so the checks see the view after every reply has
        // been applied.
        ASSERT_TRUE(waitForIdleNetwork());
    }
    NewsDetailView* view() const { return screen ? screen->newsDetailView() : nullptr; }
    // True only while the controller exists, has made its no-network view and that view is not
    // hidden.
    bool placeholderShown() const { return screen && screen->noNetView() && !screen->noNetView()->isHidden(); }

    QPointer<NewsDetailViewController> screen;
};

} // namespace

TEST_F(NewsDetailScreenTest, TheHeadShowsTheArticlesTexts)
{
    struct Case
    {
        const char* what;
        QJsonObject record;
        QString scan;
        QString title;
        QString date;
        QString editor;
        bool sourceShown;
    };
    // Each case overrides keys of the default record; scanCount "100000" given as text shows as
    // 99999+人浏览 while 99999 stays, the date keeps what follows the year ("2026-05-01 10:00" gives
    // 05-01, "2026-05-0" gives 05-0, "2026" gives nothing), and an own article names its editor
    // after 原创 and hides the source block.
    const Case cases[] = {
        { "a taken article", {}, "12人浏览", "标题", "05-01", "来源", true },
        { "99999 unchanged", { { "scanCount", 99999 } }, "99999人浏览", "标题", "05-01", "来源", true },
        { "more than 99999", { { "scanCount", "100000" } }, "99999+人浏览", "标题", "05-01", "来源", true },
        { "line breaks removed, other markup kept", { { "title", "上<br/>下<b>粗</b><br/>" } }, "12人浏览", "上下<b>粗</b>", "05-01", "来源",
            true },
        { "a line break written inside another", { { "title", "上<br<br/>/>下" } }, "12人浏览", "上下", "05-01", "来源", true },
        { "an own article", { { "isOriginal", "1" }, { "originalName", "编辑部" } }, "12人浏览", "标题", "05-01", "原创 编辑部", false },
        { "a short time", { { "publishTime", "2026-05-0" } }, "12人浏览", "标题", "05-0", "来源", true },
        { "a time without month", { { "publishTime", "2026" } }, "12人浏览", "标题", "", "来源", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Popped back to the root so each case opens a fresh controller instead of stacking one on
        // another.
        frame->stack(0)->popToRootViewControllerAnimated(false);
        QJsonObject extra = c.record;
        open(detail({}, extra));
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->scanNumLab()->text(), c.scan);
        EXPECT_EQ(view()->titleLab()->text(), c.title);
        EXPECT_EQ(view()->dateLab()->text(), c.date);
        EXPECT_EQ(view()->editorLab()->text(), c.editor);
        // The source block and the own-article mark show in opposite cases, so one flag checks
        // both.
        EXPECT_EQ(!view()->sourceBgView()->isHidden(), c.sourceShown);
        EXPECT_EQ(view()->originalMark()->isHidden(), c.sourceShown);
    }
}

TEST_F(NewsDetailScreenTest, AbsentBlocksCollapseWithTheirGaps)
{
    // Without a page, performers or relations, the head ends 10 below the disclaimer; an own
    // article's ends 10 below the page.
    server.setEnvelope(kPerformers, 0, QJsonArray());
    for (const bool own : { false, true }) {
        SCOPED_TRACE(own);
        frame->stack(0)->popToRootViewControllerAnimated(false);
        open(detail({}, { { "isOriginal", own ? 1 : 0 } }));
        NewsDetailView* v = view();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->correlationStarCollectionView()->isHidden());
        // For an own article the page is the last block counted, the source block is not, so the
        // head ends 10 below the page instead.
        const double above = own ? v->webView()->bottom() : v->sourceBgView()->bottom();
        EXPECT_DOUBLE_EQ(v->headView()->frameHeight(), above + 10);
        // Absent relations give their tables zero height, not only a hidden state; the object name
        // says which table failed.
        for (TableView* table : { v->correlationStarTrailTabView(), v->correlationActivityTabView(), v->correlationNewsTabView() })
            EXPECT_EQ(table->frameHeight(), 0) << table->objectName().toStdString();
        // The comment table's first section header starts exactly where the head ends, so the
        // comments add no gap of their own.
        EXPECT_DOUBLE_EQ(v->commentTabView()->rectForHeaderInSection(0).top(), v->headView()->frameHeight());
    }

    // With them: the strip, then the three tables, each 10 below the block above it.
    server.setEnvelope(kPerformers, 0, performers(3));
    frame->stack(0)->popToRootViewControllerAnimated(false);
    // Merges the three relation objects into the default record so every table has one item.
    QJsonObject record = detail();
    const QJsonObject relations = everyRelation();
    for (auto it = relations.begin(); it != relations.end(); ++it)
        record.insert(it.key(), it.value());
    open(record);
    NewsDetailView* v = view();
    // Waited for, because the strip can show after open has returned.
    ASSERT_TRUE(waitUntil([v] { return !v->correlationStarCollectionView()->isHidden(); }));
    EXPECT_DOUBLE_EQ(v->correlationStarCollectionView()->top(), v->sourceBgView()->bottom() + 10);
    EXPECT_DOUBLE_EQ(v->correlationStarCollectionView()->frameHeight(), NewsDetailView::stripHeight());
    // The heights expected for the trail, activity and news tables in that order.
    const double heights[] = { 147, 145, 153 };
    // above walks down the blocks so each table is checked against the bottom of the one before
    // it; after the loop it is the news table, which the head must end 10 below.
    View* above = v->correlationStarCollectionView();
    int i = 0;
    for (TableView* table : { v->correlationStarTrailTabView(), v->correlationActivityTabView(), v->correlationNewsTabView() }) {
        EXPECT_DOUBLE_EQ(table->frameHeight(), heights[i++]) << table->objectName().toStdString();
        EXPECT_DOUBLE_EQ(table->top(), above->bottom() + 10);
        above = table;
    }
    EXPECT_DOUBLE_EQ(v->headView()->frameHeight(), above->bottom() + 10);

    // The strip's header: the title and the count of the stars.
    auto* header = qobject_cast<PerformerReusableView*>(
        v->correlationStarCollectionView()->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath(0, 0)));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLab()->text(), QStringLiteral("相关艺人"));
    EXPECT_EQ(header->performerNumLab()->text(), QStringLiteral("3位"));
    // Both follow-up requests carry type 2, the performer one the article's id as unionId, and the
    // first comment page asks from row 0.
    EXPECT_EQ(server.lastRequest(kPerformers).params.value("type"), "2");
    EXPECT_EQ(server.lastRequest(kPerformers).params.value("unionId"), "n1");
    EXPECT_EQ(server.lastRequest(kComments).params.value("type"), "2");
    EXPECT_EQ(server.lastRequest(kComments).params.value("startRow"), "0");
}

TEST_F(NewsDetailScreenTest, RowsAndButtonsOpenTheirScreens)
{
    QJsonObject record = detail();
    const QJsonObject relations = everyRelation();
    for (auto it = relations.begin(); it != relations.end(); ++it)
        record.insert(it.key(), it.value());
    open(record);
    NewsDetailView* v = view();
    ASSERT_TRUE(waitUntil([v] { return !v->correlationStarCollectionView()->isHidden(); }));
    // The detail scrolled to the block first, as a finger would before tapping it.
    const auto scrolledTo = [](auto* block) {
        bringIntoView(block, block->rect());
        return block;
    };
    // Each opening names the screen kind it must route to, how to tap its block and what the route
    // must carry.
    struct Opening
    {
        const char* what;
        Destination destination;
        std::function<void()> tap;
        std::function<void(const Route&)> check;
    };
    const Opening openings[] = {
        { "the related trail", Destination::TrailDetail, [&] { tapRow(scrolledTo(v->correlationStarTrailTabView()), 0); },
            [](const Route& r) { EXPECT_EQ(r.id, "t7"); } },
        { "the related activity", Destination::ActivityDetail, [&] { tapRow(scrolledTo(v->correlationActivityTabView()), 0); },
            [](const Route& r) { EXPECT_EQ(r.id, "a7"); } },
        { "the related news", Destination::NewsDetail, [&] { tapRow(scrolledTo(v->correlationNewsTabView()), 0); },
            [](const Route& r) { EXPECT_EQ(r.id, "n7"); } },
        { "the source button", Destination::WebPage, [&] { tapThroughWindow(scrolledTo(v->sourceTextBtn())); },
            [](const Route& r) {
                EXPECT_EQ(r.id, "http://source.example/1");
                EXPECT_EQ(r.extras.title, "标题");
            } },
        { "a star of the strip", Destination::StarItinerary,
            [&] { tapItemThroughWindow(scrolledTo(v->correlationStarCollectionView()), IndexPath(0, 1)); },
            [](const Route& r) {
                EXPECT_EQ(r.id, "s1");
                EXPECT_EQ(r.extras.starName, "明星1");
                EXPECT_EQ(r.extras.starHeadURL, "http://127.0.0.1:9/h1.png");
            } },
        { "the strip's header", Destination::Performers,
            [&] {
                // The header is fetched at tap time, once the strip has been scrolled into view.
                auto* header = qobject_cast<PerformerReusableView*>(v->correlationStarCollectionView()->supplementaryViewForElementKind(
                    CollectionView::elementKindSectionHeader, IndexPath(0, 0)));
                ASSERT_NE(header, nullptr);
                tapThroughWindow(scrolledTo(header->moreBtn()));
            },
            [](const Route& r) { EXPECT_EQ(r.extras.records.value<QList<StarModel>>().size(), 3); } },
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        std::optional<Route> opened;
        // For as long as this factory lives in the iteration, an opening of the destination
        // records its route here and gets a bare controller.
        ScopedScreenFactory factory(o.destination, [&opened](const Route& route) {
            opened = route;
            return new ViewController;
        });
        o.tap();
        ASSERT_TRUE(waitUntil([&opened] { return opened.has_value(); }));
        o.check(*opened);
        // Popped back to the detail, not to the root, so the same controller and view serve the
        // next opening.
        frame->stack(0)->popToViewController(screen, false);
    }
}

TEST_F(NewsDetailScreenTest, AFailedDetailShowsThePlaceholderWhoseButtonAsksAgain)
{
    struct Case
    {
        const char* what;
        ScriptedReply reply;
        QString toast;
    };
    // A refused reply: status 4 with a message that the screen must show as a toast.
    ScriptedReply refused = envelope(QJsonValue(), 4, 0, QStringLiteral("资讯不存在"));
    // A transport failure: the connection is dropped before any reply, so there is no message and
    // no toast text is expected.
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    const Case cases[] = { { "a refused reply", refused, "资讯不存在" }, { "a transport failure", dropped, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->stack(0)->popToRootViewControllerAnimated(false);
        server.clearRequests();
        // The failure is queued for the first detail request only; the standing record set next
        // answers the reload.
        enqueue(kDetail, c.reply);
        server.setEnvelope(kDetail, 0, detail());
        auto* controller = new NewsDetailViewController;
        controller->setNewsID(QStringLiteral("n1"));
        screen = controller;
        push(controller);
        ASSERT_TRUE(server.waitForRequests(kDetail, 1));
        ASSERT_TRUE(waitForIdleNetwork());
        // The progress indicator must be gone before the placeholder is checked.
        ASSERT_TRUE(waitForHudGone());
        EXPECT_TRUE(placeholderShown());
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(frame->toastTexts().contains(c.toast));
        }
        // A failed detail asks for no performers.
        EXPECT_EQ(server.requestCount(kPerformers), 0);

        // Reload asks for the detail again; it now succeeds, its comments follow and the
        // placeholder hides.
        QTest::mouseClick(screen->noNetView()->reloadBtn(), Qt::LeftButton);
        ASSERT_TRUE(server.waitForRequests(kDetail, 2));
        ASSERT_TRUE(server.waitForRequests(kComments, 1));
        ASSERT_TRUE(waitForIdleNetwork());
        EXPECT_FALSE(placeholderShown());
        EXPECT_EQ(server.lastRequest(kDetail).params.value("newsInfoId"), "n1");
    }
}

TEST_F(NewsDetailScreenTest, AnAddressThatIsNoWebPageIsNotLoadedAndTheRestGoesOn)
{
    // An empty link, a local file and a script address: none must reach the engine, and none
    // counts as a failure that shows the placeholder.
    for (const QString& link : { QStringLiteral(""), QStringLiteral("file:///etc/hostname"), QStringLiteral("javascript:alert(1)") }) {
        SCOPED_TRACE(link.toStdString());
        frame->stack(0)->popToRootViewControllerAnimated(false);
        server.clearRequests();
        open(detail(link));
        EXPECT_TRUE(waitForHudGone());
        // The engine's address stays empty: nothing was loaded.
        EXPECT_TRUE(view()->webView()->url().isEmpty());
        EXPECT_FALSE(placeholderShown());
    }
}

// ---- The article in the browser engine --------------------------------------------------------

TEST_F(NewsDetailScreenTest, TheArticleShowsAtItsFullHeightAndGrowsWithALatePicture)
{
    // The picture arrives a while after the text; the page grows by its height then.
    ScriptedReply picture;
    // 900 high and held back for 3000 ms, so the page first finishes at its text's 400 and later
    // grows to at least 1300.
    picture.body = png(300, 900);
    picture.contentType = "image/png";
    picture.delayMs = 3000;
    server.setReply(QStringLiteral("a/late.png"), picture);
    // The script appends the picture only after the load event, as a block, so it adds its whole
    // height below the text.
    server.setFile(QStringLiteral("/a/late.html"),
        page("<div style='height:400px'>text</div><script>window.onload=function(){var i=new Image();i.style.display='block';"
             "i.src='/a/late.png';document.body.appendChild(i);}</script>"),
        "text/html");
    open(detail(address("a/late.html")));
    NewsDetailView* v = view();
    // Finished before the picture came: the page is as high as its text. The engine reports the
    // page's size on its own, a moment after the load ends.
    ASSERT_TRUE(waitUntil([v] { return v->webView()->frameHeight() >= 400; })) << v->webView()->frameHeight();
    // Below 1300 shows the first height was taken before the picture arrived.
    EXPECT_LT(v->webView()->frameHeight(), 1300);
    ASSERT_TRUE(waitUntil([v] { return v->webView()->frameHeight() >= 1300; })) << v->webView()->frameHeight();
    // The source block sits right under the page and the head covers the page, both at its grown
    // height.
    EXPECT_DOUBLE_EQ(v->sourceBgView()->top(), v->webView()->bottom());
    EXPECT_GE(v->headView()->frameHeight(), v->webView()->bottom());
    EXPECT_FALSE(placeholderShown());

    frame->stack(0)->popToRootViewControllerAnimated(false);
    // The 2000px page: the comment header starts where the head ends, so the head grew with the
    // page.
    open(detail(address("a/tall.html")));
    ASSERT_TRUE(waitUntil([this] { return view()->webView()->frameHeight() >= 2000; })) << view()->webView()->frameHeight();
    EXPECT_DOUBLE_EQ(view()->commentTabView()->rectForHeaderInSection(0).top(), view()->headView()->frameHeight());
}

TEST_F(NewsDetailScreenTest, AFailedPageShowsThePlaceholderButAStoppedLoadOrAFailingFrameDoNot)
{
    // Nothing listens on port 9: the page fails.
    open(detail(QStringLiteral("http://127.0.0.1:9/article.html")), 0);
    ASSERT_TRUE(waitUntil([this] { return placeholderShown(); }));
    // A failed page asks for no comments.
    EXPECT_EQ(server.requestCount(kComments), 0);

    // A frame that fails inside a page that loads.
    server.setFile(QStringLiteral("/a/frame.html"), page("<div style='height:200px'>x</div><iframe src='http://127.0.0.1:9/x.html'></iframe>"),
        "text/html");
    frame->stack(0)->popToRootViewControllerAnimated(false);
    server.clearRequests();
    // The outer page loads; only its frame points at port 9.
    open(detail(address("a/frame.html")));
    // Kept: a frame's failure stays inside the engine's own processes and is reported to nobody,
    // so only a stretch of real time can show that no placeholder follows it.
    QTest::qWait(300);
    EXPECT_FALSE(placeholderShown());

    // A link followed before the page finished: its load is replaced, and the new page reports.
    ScriptedReply stalled;
    // A picture held back for 20000 ms keeps slow.html from finishing; after 300 ms its script
    // moves to tall.html, which replaces the pending load.
    stalled.body = png(10, 10);
    stalled.contentType = "image/png";
    stalled.delayMs = 20000;
    server.setReply(QStringLiteral("a/stall.png"), stalled);
    server.setFile(QStringLiteral("/a/slow.html"),
        page("<img src='/a/stall.png'><script>setTimeout(function(){location.href='/a/tall.html'},300)</script>"), "text/html");
    frame->stack(0)->popToRootViewControllerAnimated(false);
    server.clearRequests();
    open(detail(address("a/slow.html")));
    // The tall page was asked for, so the script's move happened.
    EXPECT_TRUE(server.lastRequest(QStringLiteral("a/tall.html")).path.endsWith(QStringLiteral("tall.html")));
    EXPECT_FALSE(placeholderShown());
    // Exactly one comment request, which open waited for: the replaced load reports neither a
    // failure nor follow-ups of its own.
    EXPECT_EQ(server.requestCount(kComments), 1);
}

TEST_F(NewsDetailScreenTest, AfterALinkIsFollowedTheCommentsAreReplacedNotDoubled)
{
    open(detail(address("a/link.html")));
    DetailCommentFlow* flow = screen->commentFlow();
    // The first page of ten comments from SetUp.
    ASSERT_TRUE(waitUntil([flow] { return flow->commentAry().size() == 10; }));
    // A second page, so that the comment offset is no longer 0.
    server.enqueueReply(kComments, envelope(comments("p", 10)));
    // A pull-up through the comment footer fetches the second page, asking from row 10.
    ASSERT_TRUE(refresh(view()->commentTabView(), view()->commentTabView()->refreshFooter(), kComments));
    ASSERT_EQ(flow->commentAry().size(), 20);
    EXPECT_EQ(server.lastRequest(kComments).params.value("startRow"), "10");

    // Following the page's link makes a second finished load, which asks for the follow-ups again:
    // a third comment request and a second performer request.
    view()->webView()->runJavaScript(QStringLiteral("document.getElementById('next').click();"));
    ASSERT_TRUE(server.waitForRequests(kComments, 3, 15000));
    ASSERT_TRUE(waitForIdleNetwork());
    // The new request asks from row 0 and the list holds only its ten, not the 30 an append would
    // give.
    EXPECT_EQ(server.lastRequest(kComments).params.value("startRow"), "0");
    EXPECT_EQ(server.requestCount(kPerformers), 2);
    EXPECT_EQ(flow->commentAry().size(), 10);
}
