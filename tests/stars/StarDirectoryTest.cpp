// The star directory pushed as its openers push it, against the scripted server: the region tabs
// and the area codes they send, the groups with "已关注" first and "#" last, the index column and
// its jump, the kept region lists, the search field with the soft keyboard, the growing page, and
// replies that come back after the user moved to another region.
#include "StarScreenFixture.h"

#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Route.h"
#include "core/navigation/Router.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/RefreshFooter.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "stars/cells/StarCell.h"
#include "stars/directory/AllStarView.h"
#include "stars/directory/AllStarViewController.h"
#include "stars/directory/IndexCell.h"
#include "stars/directory/StarListReader.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"
#include "trails/itinerary/TravelViewController.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

const QString kList = QStringLiteral("QueryAllStarList");

class StarDirectoryTest : public StarScreenFixture
{
protected:
    // Pushes the directory and waits for its first request (answered by what the test set).
    void open()
    {
        screen = qobject_cast<AllStarViewController*>(Router::open(Route::to(Destination::StarDirectory), frame->stack(0)));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitUntil([this] { return frame->stack(0)->visibleViewController() == screen && screen->starView(); }));
        ASSERT_TRUE(waitUntil([this] { return screen->starView()->mapTo(screen->starView()->window(), QPoint(0, 0)).x() == 0; }));
    }

    AllStarView* body() const { return screen->starView(); }
    TableView* list() const { return body()->starTabView(); }
    TableView* letters() const { return body()->indexTabView(); }

    QStringList indexLetters() const
    {
        QStringList shown;
        for (int row = 0; row < letters()->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<IndexCell*>(letters()->cellForRowAtIndexPath(IndexPath(0, row)));
            shown << (cell ? cell->indexLab()->text() : QStringLiteral("<none>"));
        }
        return shown;
    }

    int rowCount() const
    {
        int rows = 0;
        for (int section = 0; section < list()->numberOfSections(); ++section)
            rows += list()->numberOfRowsInSection(section);
        return rows;
    }

    bool waitForRows(int rows)
    {
        return waitUntil([&] { return rowCount() == rows; });
    }

    // A list reply handed to the screen at once, its body read as the screen's request reads it.
    void arrive(const QJsonArray& elements)
    {
        auto stars = std::make_shared<StarListReader>();
        const std::optional<QJsonObject> read
            = stars->read(QJsonDocument(QJsonObject{ { "errorcode", 0 }, { "datastr", elements } }).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(read);
        screen->starListDidArrive(ApiReply::fromEnvelope(*read), std::move(stars), QString());
    }

    void tapTab(int tab) { tapThroughWindow(body()->tabs().at(tab)); }

    QPointer<AllStarViewController> screen;
};

TEST_F(StarDirectoryTest, FirstLoadAsksForEveryRegionFromRowZeroWithTheFirstPageSize)
{
    server.setReply(kList, envelope(stars(5)));
    open();
    ASSERT_TRUE(server.waitForRequests(kList, 1));
    const RecordedRequest request = server.lastRequest(kList);
    EXPECT_EQ(request.params.value("startRow"), "0");
    EXPECT_EQ(request.params.value("pageSize"), "3000");
    EXPECT_EQ(request.params.value("keyword"), "");
    EXPECT_EQ(request.params.value("area"), "");
    // The token is not part of the request.
    EXPECT_FALSE(request.params.contains("se"));
    ASSERT_TRUE(waitForRows(5));
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(StarDirectoryTest, FollowedStarsComeFirstAndNamesWithoutALetterLast)
{
    // Digits and followed stars among names under L, S and G.
    server.setReply(
        kList, envelope(QJsonArray{ star(1, "林知夏"), star(2, "3号女孩"), star(3, "苏亦辰", true), star(4, "顾念安"), star(5, "林若溪") }));
    open();
    ASSERT_TRUE(waitForRows(5));
    // 苏亦辰, the only star under S, is followed: no S.
    EXPECT_EQ(screen->titleArr(), (QStringList{ "已关注", "G", "L", "#" }));
    EXPECT_EQ(indexLetters(), (QStringList{ "已", "G", "L", "#" }));
    EXPECT_EQ(letters()->frameHeight(), 4 * IndexCell::kSide);
    EXPECT_EQ(letters()->center(), QPointF(375 - 17.5, 667 / 2.0));
    // The server's order inside a group.
    ASSERT_EQ(screen->dataArr().at(2).size(), 2);
    EXPECT_EQ(screen->dataArr().at(2).at(0).starName, "林知夏");
    EXPECT_EQ(screen->dataArr().at(2).at(1).starName, "林若溪");
    EXPECT_EQ(list()->numberOfSections(), 4);
}

TEST_F(StarDirectoryTest, AListIsFiledWholeAtOnceAndItsRowsShowTheirOwnStarsBeforeAndAfterTheRestIsRead)
{
    server.setReply(kList, envelope(QJsonArray{}));
    open();
    ASSERT_TRUE(server.waitForRequests(kList, 1));
    ASSERT_TRUE(waitForHudGone());
    // Sixty stars under Latin initials, then the only followed star and the only name without a
    // letter at the very end of the list.
    QJsonArray elements = stars(60);
    elements.append(star(98, "3号女孩"));
    elements.append(star(99, "顾念安", true));
    arrive(elements);

    // Before anything else runs: every heading and the index are there, and the rows on screen show
    // their own stars, the last element of the list on top.
    ASSERT_GE(screen->titleArr().size(), 4);
    EXPECT_EQ(screen->titleArr().first(), "已关注");
    EXPECT_EQ(screen->titleArr().last(), "#");
    EXPECT_EQ(indexLetters().size(), screen->titleArr().size());
    EXPECT_EQ(indexLetters().first(), "已");
    EXPECT_EQ(rowCount(), 62);
    auto nameInRow = [&](const IndexPath& path) {
        auto* cell = qobject_cast<StarCell*>(list()->cellForRowAtIndexPath(path));
        return cell ? cell->nameLab()->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(nameInRow(IndexPath(0, 0)), "顾念安");
    const int last = list()->numberOfSections() - 1;
    list()->setContentOffset(QPointF(0, list()->maximumContentOffset().y()));
    EXPECT_EQ(nameInRow(IndexPath(last, 0)), "3号女孩");

    // Once read, every record sits under its own heading in the server's order, and the region
    // keeps the whole list.
    const AllStarViewController::Groups& groups = screen->dataArr();
    ASSERT_EQ(groups.size(), screen->titleArr().size());
    int read = 0;
    for (int section = 0; section < groups.size(); ++section) {
        int lastId = 0;
        for (const StarModel& star : groups.at(section)) {
            EXPECT_EQ(star.nameFirstLetter, screen->titleArr().at(section)) << star.starName.toStdString();
            EXPECT_GT(star.starInfoID.toInt(), lastId);
            EXPECT_EQ(star,
                StarModel::instanceFromDict(elements.at(star.starInfoID.toInt() <= 60 ? star.starInfoID.toInt() - 1 : star.starInfoID.toInt() - 38)));
            lastId = star.starInfoID.toInt();
            ++read;
        }
    }
    EXPECT_EQ(read, 62);
    EXPECT_EQ(screen->regionGroups(0), groups);
    EXPECT_EQ(screen->regionTitles(0), screen->titleArr());
}

TEST_F(StarDirectoryTest, ARegionLeftBeforeItsRowsWereAllReadStillKeepsItsWholeList)
{
    server.setReply(kList, envelope(QJsonArray{}));
    open();
    ASSERT_TRUE(server.waitForRequests(kList, 1));
    ASSERT_TRUE(waitForHudGone());
    const QJsonArray elements = stars(40, 1, 7, 9);
    arrive(elements);
    // To 内地 and straight back, before anything else runs: 全部 comes back from its copy.
    screen->itemBtnClick(1);
    screen->itemBtnClick(0);
    EXPECT_EQ(screen->index(), 0);
    int read = 0;
    for (const QList<StarModel>& group : screen->dataArr())
        for (const StarModel& star : group) {
            EXPECT_EQ(star, StarModel::instanceFromDict(elements.at(star.starInfoID.toInt() - 1)));
            ++read;
        }
    EXPECT_EQ(read, 40);
}

TEST_F(StarDirectoryTest, AListOfFollowedStarsOnlyHasOneGroupAndOneIndexRow)
{
    server.setReply(kList, envelope(QJsonArray{ star(1, "林知夏", true), star(2, "3号女孩", true) }));
    open();
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(screen->titleArr(), QStringList{ "已关注" });
    EXPECT_EQ(indexLetters(), QStringList{ "已" });
}

struct TabArea
{
    const char* name;
    int tab;
    const char* area;
};

class StarDirectoryAreaTest : public StarDirectoryTest, public testing::WithParamInterface<TabArea>
{
};

const TabArea kTabAreas[] = {
    { "mainland", 1, "1" },
    { "hongkong_taiwan", 2, "2" },
    { "japan", 3, "5" },
    { "korea", 4, "3" },
    { "other", 5, "4" },
};

TEST_P(StarDirectoryAreaTest, EachTabSendsItsAreaCode)
{
    server.setReply(kList, envelope(stars(3)));
    open();
    ASSERT_TRUE(waitForRows(3));
    tapTab(GetParam().tab);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    EXPECT_EQ(server.lastRequest(kList).params.value("area"), GetParam().area);
    EXPECT_EQ(screen->index(), QString(GetParam().area).toInt());
    // The selected tab grows, the cursor moves to its left edge.
    Button* tab = body()->tabs().at(GetParam().tab);
    EXPECT_TRUE(tab->isSelected());
    EXPECT_FALSE(body()->tabs().at(0)->isSelected());
    const double edge = AllStarView::tabLeft(GetParam().tab, 375);
    EXPECT_TRUE(waitUntil([&] { return body()->cursorView()->left() == edge; }));
    EXPECT_TRUE(waitUntil([&] { return tab->transform().m11() == AllStarView::kSelectedScale; }));
    EXPECT_TRUE(waitUntil([&] { return body()->tabs().at(0)->transform().isIdentity(); }));
}

INSTANTIATE_TEST_SUITE_P(Regions, StarDirectoryAreaTest, testing::ValuesIn(kTabAreas), rowName<TabArea>);

struct TabPositions
{
    const char* name;
    double width;
    QList<double> lefts;
};

class StarDirectoryTabPositionTest : public testing::TestWithParam<TabPositions>
{
};

const TabPositions kTabPositions[] = {
    { "narrow", 320, { 10, 64, 118, 172, 226, 280 } },
    { "wide", 375, { 10, 66, 122, 178, 234, 290 } },
};

TEST_P(StarDirectoryTabPositionTest, SixTabsStartAtTheirPlaces)
{
    ScreenSize size(GetParam().width, 568);
    AllStarView view;
    // Each tab's own left edge (the first is drawn grown around its centre).
    QList<double> lefts;
    for (Button* tab : view.tabs())
        lefts << tab->center().x() - tab->bounds().width() / 2;
    EXPECT_EQ(lefts, GetParam().lefts);
    EXPECT_EQ(view.tabs().at(0)->frameWidth(), 30 * AllStarView::kSelectedScale);
    EXPECT_EQ(view.frame(), QRectF(0, 0, GetParam().width, 568 - 64));
    EXPECT_EQ(view.cursorView()->left(), 6);
    EXPECT_TRUE(view.tabs().at(0)->isSelected());
    EXPECT_EQ(view.placeholderdLab()->left(), (GetParam().width - 20 - 30) / 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, StarDirectoryTabPositionTest, testing::ValuesIn(kTabPositions), rowName<TabPositions>);

TEST_F(StarDirectoryTest, ARegionAlreadyLoadedComesBackWithoutARequestUnlessTheFieldHoldsText)
{
    server.setReply(kList, envelope(stars(4)));
    open();
    ASSERT_TRUE(waitForRows(4));
    server.setReply(kList, envelope(stars(2, 100)));
    tapTab(1);
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(screen->regionGroups(1).size(), screen->dataArr().size());

    // Back to 全部: its kept list, no request, scrolled to the top.
    tapTab(0);
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(server.requestCount(kList), 2);
    EXPECT_EQ(list()->contentOffset().y(), list()->minimumContentOffset().y());

    // Tapping the selected tab again keeps it selected and still reports it: again the kept list.
    tapTab(0);
    EXPECT_TRUE(body()->tabs().at(0)->isSelected());
    EXPECT_EQ(server.requestCount(kList), 2);

    // With text in the field the region is always asked for, with that text.
    body()->searchTF()->setText(QStringLiteral("林"));
    server.setReply(kList, envelope(stars(1, 200)));
    tapTab(1);
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    EXPECT_EQ(server.lastRequest(kList).params.value("keyword"), "林");
    EXPECT_EQ(server.lastRequest(kList).params.value("area"), "1");
    ASSERT_TRUE(waitForRows(1));
    // A search result is never kept: 内地 still holds its first list.
    EXPECT_EQ(screen->regionGroups(1).value(0).size() + screen->regionGroups(1).value(1).size(), 2);
}

TEST_F(StarDirectoryTest, ARegionFirstLoadedWithASearchGetsItsCopyAtALaterUnfilteredLoad)
{
    server.setReply(kList, envelope(stars(4)));
    open();
    ASSERT_TRUE(waitForRows(4));
    body()->searchTF()->setText(QStringLiteral("苏"));
    server.setReply(kList, envelope(stars(1, 50)));
    tapTab(2);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(screen->regionGroups(2).isEmpty());
    // The field emptied and the editing ended: the region unfiltered, now kept.
    body()->searchTF()->setText(QString());
    server.setReply(kList, envelope(stars(3, 60)));
    screen->textFieldDidEndEditing(body()->searchTF());
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(server.lastRequest(kList).params.value("keyword"), "");
    EXPECT_FALSE(screen->regionGroups(2).isEmpty());
}

TEST_F(StarDirectoryTest, SearchingWithTheKeyboardSendsTheTextAndTheMaskEndsTheInput)
{
    server.setReply(kList, envelope(stars(6)));
    open();
    ASSERT_TRUE(waitForRows(6));
    TextField* field = body()->searchTF();
    Label* placeholder = body()->placeholderdLab();
    const double centred = (field->frameWidth() - 30) / 2;
    EXPECT_EQ(placeholder->left(), centred);
    EXPECT_TRUE(body()->maskBtn()->isHidden());

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(body()->maskBtn()->isHidden());
    EXPECT_TRUE(waitUntil([&] { return placeholder->left() == 10; }));

    QTest::keyClicks(field->lineEdit(), QStringLiteral("lin"));
    EXPECT_TRUE(placeholder->isHidden());
    server.setReply(kList, envelope(stars(2, 300)));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    EXPECT_EQ(server.lastRequest(kList).params.value("keyword"), "lin");
    ASSERT_TRUE(waitForRows(2));
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(body()->maskBtn()->isHidden());
    // The search is not kept as the list of 全部.
    EXPECT_EQ(screen->regionGroups(0).value(0).size() + screen->regionGroups(0).value(1).size() + screen->regionGroups(0).value(2).size()
                  + screen->regionGroups(0).value(3).size() + screen->regionGroups(0).value(4).size() + screen->regionGroups(0).value(5).size(),
        6);

    // Emptied while editing: the label shows again at the left; the mask ends the input and the
    // region is listed again without a filter.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(placeholder->isHidden());
    EXPECT_EQ(placeholder->left(), 10);
    server.setReply(kList, envelope(stars(6)));
    ASSERT_TRUE(waitUntil([&] { return !body()->maskBtn()->isHidden(); }));
    ASSERT_TRUE(waitForHudGone());
    tap(body()->maskBtn());
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    EXPECT_EQ(server.lastRequest(kList).params.value("keyword"), "");
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(waitUntil([&] { return placeholder->left() == centred; }));
    ASSERT_TRUE(waitForRows(6));
}

TEST_F(StarDirectoryTest, AShortPageEndsThePagingAndAPullUpGrowsThePage)
{
    server.setReply(kList, envelope(stars(2999)));
    open();
    ASSERT_TRUE(waitForRows(2999));
    EXPECT_EQ(list()->refreshFooter()->state(), RefreshComponent::State::NoMoreData);

    server.setReply(kList, envelope(stars(3000)));
    tapTab(1);
    ASSERT_TRUE(waitForRows(3000));
    EXPECT_EQ(list()->refreshFooter()->state(), RefreshComponent::State::Idle);

    server.setReply(kList, envelope(stars(4500)));
    list()->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    EXPECT_EQ(server.lastRequest(kList).params.value("pageSize"), "6000");
    EXPECT_EQ(server.lastRequest(kList).params.value("startRow"), "0");
    ASSERT_TRUE(waitForRows(4500));
    // More than the first page size: the footer stays ready.
    EXPECT_EQ(list()->refreshFooter()->state(), RefreshComponent::State::Idle);
    // A pull-up never replaces the region's kept list.
    int kept = 0;
    for (const QList<StarModel>& group : screen->regionGroups(1))
        kept += int(group.size());
    EXPECT_EQ(kept, 3000);
}

TEST_F(StarDirectoryTest, TheIndexJumpsToTheLastSectionEvenPastTheEndOfTheList)
{
    server.setReply(kList, envelope(stars(60, 1, 7, 20)));
    open();
    ASSERT_TRUE(waitForRows(60));
    ASSERT_TRUE(waitForHudGone());
    const int last = list()->numberOfSections() - 1;
    ASSERT_EQ(screen->titleArr().last(), "#");
    tapRow(letters(), IndexPath(0, last));
    const double target = list()->rectForHeaderInSection(last).top();
    EXPECT_GT(target, list()->maximumContentOffset().y());
    EXPECT_TRUE(waitUntil([&] { return qAbs(list()->contentOffset().y() - target) < 0.5; }));
    EXPECT_FALSE(letters()->indexPathForSelectedRow().isValid());
}

TEST_F(StarDirectoryTest, ARowOpensTheStarsItinerary)
{
    server.setReply(kList, envelope(QJsonArray{ star(7, "林知夏"), star(8, "苏亦辰") }));
    open();
    ASSERT_TRUE(waitForRows(2));
    // Sections: L, S.
    // The spinner of the load has gone and lies over nothing.
    ASSERT_TRUE(waitForHudGone());
    tapRow(list(), IndexPath(1, 0));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController()); }));
    auto* itinerary = qobject_cast<TravelViewController*>(frame->stack(0)->visibleViewController());
    EXPECT_EQ(itinerary->starID(), "8");
    EXPECT_EQ(itinerary->starName(), "苏亦辰");
}

// Each kind of list reply through the screen's own request, after a list of three is shown: what
// the list then holds and what the user is told.
struct ListReply
{
    const char* name;
    QByteArray body;
    QStringList titles; // the list shown after the reply
    int rows;
    QString toast; // none
};

const ListReply kListReplies[] = {
    { "a list", R"({"errorcode":0,"datastr":[{"starName":"林知夏","isAttention":0},{"starName":"Ada","isAttention":1},{"starName":"3号"}]})",
        { "已关注", "L", "#" }, 3, {} },
    { "no stars", R"({"errorcode":0,"datastr":[]})", {}, 0, {} },
    { "one star", R"({"errorcode":0,"datastr":[{"starInfoId":4,"starName":"顾念安","isAttention":0}]})", { "G" }, 1, {} },
    { "loose types", R"({"errorcode":"0","datastr":[{"starName":12},{"starName":"Ada","isAttention":"1"},7]})", { "已关注", "", "#" }, 3,
        {} },
    { "a body the reader leaves to the client", R"({"datastr":[{"starName":"\ud800x"},{"starName":"Bo"}]})", { "B", "#" }, 2, {} },
    { "a refusal carrying a list", R"({"errorcode":5,"message":"服务繁忙","datastr":[{"starName":"Ada"}]})", { "G", "L", "S" }, 3,
        QStringLiteral("服务繁忙") },
    { "no JSON", R"({"errorcode":0,"datastr":[{"starName":"Ada"},{"starName":"B)", { "G", "L", "S" }, 3, QStringLiteral("加载失败") },
    { "no object", R"([{"starName":"Ada"}])", { "G", "L", "S" }, 3, QStringLiteral("加载失败") },
};

class StarDirectoryReplyTest
    : public StarDirectoryTest
    , public ::testing::WithParamInterface<ListReply>
{
};

TEST_P(StarDirectoryReplyTest, EachKindOfReplyIsShownOrToldAsTheClientReadsIt)
{
    const ListReply& kind = GetParam();
    server.setReply(kList, envelope(QJsonArray{ star(1, "林知夏"), star(2, "苏亦辰"), star(3, "顾念安") }));
    open();
    ASSERT_TRUE(waitForRows(3));
    ASSERT_TRUE(waitForHudGone());
    ScriptedReply reply;
    reply.body = kind.body;
    server.setReply(kList, reply);
    screen->requestData();
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    ASSERT_TRUE(waitForIdleNetwork());
    ASSERT_TRUE(waitForHudGone());
    if (!kind.toast.isEmpty())
        EXPECT_TRUE(waitUntil([&] { return frame->toastTexts().contains(kind.toast); }));
    else
        EXPECT_TRUE(frame->toastTexts().isEmpty());
    EXPECT_EQ(screen->titleArr(), kind.titles);
    EXPECT_EQ(rowCount(), kind.rows);
    EXPECT_EQ(indexLetters().size(), kind.titles.size());
}

INSTANTIATE_TEST_SUITE_P(Replies, StarDirectoryReplyTest, ::testing::ValuesIn(kListReplies), RowNamed());

TEST_F(StarDirectoryTest, RefusalsAndFailuresKeepTheListAndSaySo)
{
    server.setReply(kList, envelope(stars(3)));
    open();
    ASSERT_TRUE(waitForRows(3));
    server.setReply(kList, envelope(QJsonValue(), 5, 0, QStringLiteral("服务繁忙")));
    screen->requestData();
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("服务繁忙"); }));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_TRUE(waitForHudGone());

    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    server.setReply(kList, dropped);
    screen->requestData();
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains("加载失败"); }));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_TRUE(waitForHudGone());

    // A payload that is no list changes nothing and says nothing.
    server.setReply(kList, envelope(QJsonObject{ { "a", 1 } }));
    screen->requestData();
    ASSERT_TRUE(server.waitForRequests(kList, 4));
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(rowCount(), 3);
    EXPECT_TRUE(waitForHudGone());
}

TEST_F(StarDirectoryTest, AnExpiredSessionWithAListFilesNothingSaysNothingAndEndsTheSession)
{
    server.setReply(kList, envelope(stars(3)));
    open();
    ASSERT_TRUE(waitForRows(3));
    bool expired = false;
    int rowsAtExpiry = -1;
    QObject probe;
    QObject::connect(NetworkManager::events(), &ApiEvents::sessionExpired, &probe, [&] {
        expired = true;
        rowsAtExpiry = screen ? rowCount() : -1;
    });
    server.setReply(kList, envelope(stars(5), 1, 0, QStringLiteral("登录已过期")));
    screen->requestData();
    ASSERT_TRUE(waitUntil([&] { return expired; }));
    // The screen heard the expiry before the session ended: the list it had stayed as it was.
    EXPECT_EQ(rowsAtExpiry, 3);
    // The server's message is not the screen's to show (the session's end says its own).
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("登录已过期")));
    ASSERT_TRUE(waitUntil([this] { return frame->toastTexts().contains(QStringLiteral("请重新登录")); }));
    EXPECT_FALSE(frame->toastTexts().contains(QStringLiteral("加载失败")));
}

TEST_F(StarDirectoryTest, AListWithEscapesRepeatedKeysAndLooseTypesIsFiledAsItsParsedStarsWouldBe)
{
    ScriptedReply reply;
    reply.body = R"({ "errorcode" : 0, "datastr" : [
        {"starInfoId":1,"starName":"\u82cf\u4ea6\u8fb0","isAttention":0},
        {"starInfoId":2,"starName":"Ada","isAttention":1.0},
        {"starInfoId":3,"starName":"Bo","isAttention":0,"starName":"林知夏"},
        {"starInfoId":4,"starName":"\ud83d\ude00","isAttention":"0"},
        {"starInfoId":5,"x":{"starName":"Zed","isAttention":1},"starName":"顾念安","isAttention":0} ] })";
    server.setReply(kList, reply);
    open();
    ASSERT_TRUE(waitForRows(5));
    EXPECT_EQ(screen->titleArr(), (QStringList{ "已关注", "G", "L", "S", "#" }));
    QStringList names;
    for (const QList<StarModel>& group : screen->dataArr())
        for (const StarModel& star : group)
            names << star.starName;
    EXPECT_EQ(names, (QStringList{ "Ada", "顾念安", "林知夏", "苏亦辰", QString::fromUtf8("\xf0\x9f\x98\x80") }));

    // A body that is no JSON document, and one that is no object, fail as any other reply does.
    const QByteArray refused[]
        = { R"({"errorcode":0,"datastr":[{"starName":"Ada","isAttention":0},{"starName":"B)", R"([{"starName":"Ada","isAttention":0}])" };
    for (const QByteArray& body : refused) {
        SCOPED_TRACE(body.toStdString());
        const qsizetype failures = frame->toastTexts().count(QStringLiteral("加载失败"));
        reply.body = body;
        server.setReply(kList, reply);
        screen->requestData();
        ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().count(QStringLiteral("加载失败")) == failures + 1; }));
        EXPECT_EQ(rowCount(), 5);
        EXPECT_TRUE(waitForHudGone());
    }
}

TEST_F(StarDirectoryTest, AReplyAfterATabChangeIsNeitherShownNorKeptAndStillEndsTheSpinner)
{
    server.setReply(kList, envelope(stars(4)));
    open();
    ASSERT_TRUE(waitForRows(4));
    ASSERT_TRUE(waitForHudGone());
    // 内地 answers late; the user has moved to a region kept already before it comes.
    server.setReply(kList, envelope(stars(9, 500), 0, 400));
    tapTab(1);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    // The table does not keep showing the region left while the new one loads.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(hudShowing());
    tapTab(0);
    EXPECT_EQ(rowCount(), 4);
    EXPECT_TRUE(waitForHudGone());
    // The late reply has come in (or was given up) once nothing is in flight.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(rowCount(), 4);
    EXPECT_TRUE(screen->regionGroups(1).isEmpty());
}

TEST_F(StarDirectoryTest, OfTwoTabChangesInFlightOnlyTheLastIsShown)
{
    server.setReply(kList, envelope(stars(4)));
    open();
    ASSERT_TRUE(waitForRows(4));
    server.enqueueReply(kList, envelope(stars(9, 500), 0, 400));
    server.enqueueReply(kList, envelope(stars(2, 700), 0, 100));
    tapTab(1);
    ASSERT_TRUE(server.waitForRequests(kList, 2));
    tapTab(2);
    ASSERT_TRUE(server.waitForRequests(kList, 3));
    ASSERT_TRUE(waitForRows(2));
    // The slower first reply has come in (or was given up) once nothing is in flight.
    ASSERT_TRUE(waitForIdleNetwork());
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(screen->index(), 2);
    EXPECT_TRUE(screen->regionGroups(1).isEmpty());
    EXPECT_FALSE(screen->regionGroups(2).isEmpty());
    EXPECT_TRUE(waitForHudGone());
}

} // namespace
