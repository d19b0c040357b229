// The pages of one list, in every order their replies can come: a page joins the list it was asked
// for, a next page of a list replaced since is dropped, and a dropped page only ends the footer it
// started. The screens' own lists are driven against the server in the application's tests.
#include <gtest/gtest.h>

#include "core/network/ListPages.h"
#include "platform/net/HttpError.h"
#include "platform/ui/scroll/RefreshFooter.h"

#include <QStringList>

namespace {

class ListPagesTest : public ::testing::Test
{
protected:
    // A page's two callbacks, as the owner hands them to the client.
    struct Asked
    {
        std::function<void(int)> arrived;
        RequestFailure failed;
    };

    Asked ask(const PageTicket& page, const QString& name)
    {
        return { page.guard([this, name](int) { heard << name; }),
            page.guardFailure([this, name] { heard << name + QStringLiteral(" ended"); },
                [this, name](const HttpError&) { heard << name + QStringLiteral(" reported"); }) };
    }
    static HttpError serverError() { return HttpError::make(HttpError::Kind::Status, 500, QStringLiteral("Internal Server Error")); }

    RequestScope scope;
    RefreshFooter footer;
    ListPages pages{ scope, QStringLiteral("list"), ListPages::Wire::FirstAndNext, [this] { return &footer; } };
    QStringList heard;
};

TEST_F(ListPagesTest, ANextPageThatComesBeforeTheFirstPageJoinsTheRowsHeld)
{
    const Asked next = ask(pages.nextPage(), QStringLiteral("next"));
    const Asked first = ask(pages.firstPage(), QStringLiteral("first"));
    next.arrived(0);
    first.arrived(0);
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("next"), QStringLiteral("first") }));
}

TEST_F(ListPagesTest, ANextPageOfAReplacedListIsDroppedAndEndsOnlyTheFooterItStarted)
{
    struct Case
    {
        const char* what;
        // What the first page left the footer in.
        std::function<void(RefreshFooter&)> afterFirst;
        RefreshComponent::State expected;
    };
    const Case cases[] = {
        { "still refreshing", [](RefreshFooter&) {}, RefreshComponent::State::Idle },
        { "no more data", [](RefreshFooter& f) { f.endRefreshingWithNoMoreData(); }, RefreshComponent::State::NoMoreData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        footer.endRefreshing();
        footer.beginRefreshing();
        const Asked next = ask(pages.nextPage(), QStringLiteral("next"));
        const Asked first = ask(pages.firstPage(), QStringLiteral("first"));
        first.arrived(0);
        c.afterFirst(footer);
        next.arrived(0);
        EXPECT_EQ(heard, QStringList{ QStringLiteral("first") });
        EXPECT_EQ(footer.state(), c.expected);
    }
}

TEST_F(ListPagesTest, AFailedPageOfAReplacedListEndsItsFooterAndTellsNobody)
{
    footer.beginRefreshing();
    const Asked next = ask(pages.nextPage(), QStringLiteral("next"));
    const Asked first = ask(pages.firstPage(), QStringLiteral("first"));
    first.arrived(0);
    next.failed(serverError());
    EXPECT_EQ(heard, QStringList{ QStringLiteral("first") });
    EXPECT_FALSE(footer.isRefreshing());

    // A page of the list held fails as any request does.
    const Asked again = ask(pages.nextPage(), QStringLiteral("again"));
    again.failed(serverError());
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first"), QStringLiteral("again ended"), QStringLiteral("again reported") }));
}

TEST_F(ListPagesTest, OnlyTheLatestPageOfEachKindCounts)
{
    const Asked oldFirst = ask(pages.firstPage(), QStringLiteral("old first"));
    const Asked first = ask(pages.firstPage(), QStringLiteral("first"));
    first.arrived(0);
    oldFirst.arrived(0);
    const Asked oldNext = ask(pages.nextPage(), QStringLiteral("old next"));
    const Asked next = ask(pages.nextPage(), QStringLiteral("next"));
    next.arrived(0);
    oldNext.arrived(0);
    oldNext.failed(serverError());
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first"), QStringLiteral("next") }));
}

// One page on its way at a time: whichever kind is asked silences the page on its way, so a
// pull-up asked while a pull-down runs continues the rows held.
TEST_F(ListPagesTest, OnePageOnTheWireLetsOnlyTheLatestPageCome)
{
    ListPages one{ scope, QStringLiteral("one"), ListPages::Wire::OnePage, [this] { return &footer; } };
    const Asked first = ask(one.firstPage(), QStringLiteral("first"));
    first.arrived(0);
    const Asked next = ask(one.nextPage(), QStringLiteral("next"));
    const Asked again = ask(one.firstPage(), QStringLiteral("again"));
    const Asked last = ask(one.nextPage(), QStringLiteral("last"));
    next.arrived(0);
    again.arrived(0);
    again.failed(serverError());
    last.arrived(0);
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first"), QStringLiteral("last") }));
}

// A row put on top of the list held (a comment the user posted) moves every row after it: a next
// page asked before lands at an offset that no longer fits and is dropped, ending its footer; the
// pages asked after, and a first page asked before, come.
TEST_F(ListPagesTest, ANextPageAskedBeforeTheRowsMovedIsDropped)
{
    for (const ListPages::Wire wire : { ListPages::Wire::OnePage, ListPages::Wire::FirstAndNext }) {
        SCOPED_TRACE(wire == ListPages::Wire::OnePage ? "one page on the wire" : "first and next side by side");
        heard.clear();
        ListPages list{ scope, QStringLiteral("moved"), wire, [this] { return &footer; } };
        ask(list.firstPage(), QStringLiteral("first")).arrived(0);
        footer.beginRefreshing();
        const Asked before = ask(list.nextPage(), QStringLiteral("before"));
        list.rowsMoved();
        before.arrived(0);
        EXPECT_FALSE(footer.isRefreshing());
        ask(list.nextPage(), QStringLiteral("after")).arrived(0);
        EXPECT_EQ(heard, (QStringList{ QStringLiteral("first"), QStringLiteral("after") }));
    }

    heard.clear();
    const Asked first = ask(pages.firstPage(), QStringLiteral("first"));
    pages.rowsMoved();
    first.arrived(0);
    ask(pages.nextPage(), QStringLiteral("next")).arrived(0);
    EXPECT_EQ(heard, (QStringList{ QStringLiteral("first"), QStringLiteral("next") }));
}

} // namespace
