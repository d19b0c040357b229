// How many media programs run at once: two at most, a covered player's program given up to one
// on screen (the one covered longest), taken up again when it shows, and a new one started only
// once the program it replaces has left. The players are the test's, their programs counted by it.
#include "platform/media/MediaProgramBudget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TestHolder : MediaProgramBudget::Holder
{
    explicit TestHolder(int* ending, bool shown = true)
        : ending(ending)
        , shown(shown)
    {
    }
    bool isShown() const override { return shown; }
    void programGranted() override
    {
        holds = true;
        ++grants;
    }
    // The program is killed: it holds its memory until it has left.
    void programTaken() override
    {
        holds = false;
        ++takes;
        ++*ending;
    }

    int* ending;
    bool shown;
    bool holds = false;
    int grants = 0;
    int takes = 0;
};

class MediaProgramBudgetTest : public ::testing::Test
{
protected:
    std::unique_ptr<TestHolder> holder(bool shown = true) { return std::make_unique<TestHolder>(&ending, shown); }
    // The killed programs have left.
    void allLeft()
    {
        ending = 0;
        budget.review();
    }

    int ending = 0;
    MediaProgramBudget budget{ [this] { return ending; } };
};

TEST_F(MediaProgramBudgetTest, AThirdOnScreenWaitsWhileTheOtherTwoShowAndTakesTheCoveredOnesPlaceOnceItsProgramLeft)
{
    auto first = holder();
    auto second = holder();
    auto third = holder();
    budget.ask(first.get());
    budget.ask(second.get());
    EXPECT_TRUE(first->holds && second->holds);

    budget.ask(third.get());
    EXPECT_FALSE(third->holds) << "both shown: nothing is taken from them";
    EXPECT_EQ(first->takes + second->takes, 0);

    second->shown = false;
    budget.review();
    EXPECT_EQ(second->takes, 1);
    EXPECT_FALSE(third->holds) << "not while the taken program still holds its memory";
    EXPECT_EQ(budget.granted(), 1);

    allLeft();
    EXPECT_TRUE(third->holds);
    EXPECT_EQ(budget.granted(), 2);
    EXPECT_TRUE(first->holds);
    EXPECT_EQ(first->takes, 0);
}

TEST_F(MediaProgramBudgetTest, TheOneCoveredLongestGivesItsProgramUp)
{
    auto first = holder();
    auto second = holder();
    budget.ask(first.get());
    budget.ask(second.get());
    // The second covered first, then the first.
    second->shown = false;
    budget.review();
    first->shown = false;
    budget.review();

    auto third = holder();
    budget.ask(third.get());
    EXPECT_EQ(second->takes, 1);
    EXPECT_EQ(first->takes, 0);
    allLeft();
    EXPECT_TRUE(third->holds);
}

TEST_F(MediaProgramBudgetTest, APlayerThatGaveItsProgramUpIsGrantedOneWhenItShowsAgain)
{
    auto first = holder();
    auto second = holder();
    budget.ask(first.get());
    budget.ask(second.get());
    first->shown = false;
    auto third = holder();
    budget.ask(third.get());
    ASSERT_EQ(first->takes, 1);
    allLeft();
    ASSERT_TRUE(third->holds);

    // Still covered: it waits, whatever else happens.
    budget.review();
    EXPECT_FALSE(first->holds);

    // Shown again over the others (the screens above it closed): the one covered longest now
    // gives its place up to it.
    first->shown = true;
    second->shown = false;
    third->shown = false;
    budget.review();
    EXPECT_EQ(second->takes, 1);
    EXPECT_EQ(third->takes, 0);
    allLeft();
    EXPECT_TRUE(first->holds);
    EXPECT_EQ(first->grants, 2);
    EXPECT_EQ(budget.granted(), 2);
}

TEST_F(MediaProgramBudgetTest, APlayerOffScreenWaitsToBeShownEvenWithRoomToSpare)
{
    auto covered = holder(false);
    budget.ask(covered.get());
    EXPECT_FALSE(covered->holds);
    EXPECT_EQ(budget.granted(), 0);

    covered->shown = true;
    budget.review();
    EXPECT_TRUE(covered->holds);
}

TEST_F(MediaProgramBudgetTest, AProgramThatEndsFreesItsPlaceOnceItHasLeft)
{
    auto first = holder();
    auto second = holder();
    auto third = holder();
    budget.ask(first.get());
    budget.ask(second.get());
    budget.ask(third.get());
    ASSERT_FALSE(third->holds);

    // The first stream ends: its program is killed and leaves the budget.
    ++ending;
    budget.leave(first.get());
    EXPECT_FALSE(third->holds);
    allLeft();
    EXPECT_TRUE(third->holds);
    EXPECT_EQ(second->takes, 0);

    // One that leaves while waiting is forgotten.
    auto fourth = holder();
    budget.ask(fourth.get());
    budget.leave(fourth.get());
    budget.leave(second.get());
    EXPECT_FALSE(fourth->holds);
    EXPECT_EQ(budget.granted(), 1);
}

} // namespace
