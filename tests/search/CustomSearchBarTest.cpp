// The search bar: editing only with the delegate's consent, the placeholder following the text,
// the clear and cancel buttons, and the active layout entered once however often editing starts.
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/Typing.h"

#include "platform/ui/Screen.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "search/bar/CustomSearchBar.h"

#include <QLineEdit>
#include <QTest>

namespace {

// A delegate that answers what the test sets and counts what it hears.
struct Answers : CustomSearchBarDelegate
{
    // Defaults to consenting, so a test that only sets this delegate can start editing;
    // std::nullopt makes the delegate give no answer at all.
    std::optional<bool> begin = true;
    std::optional<bool> ret;
    // Counts every call to the return hook, whatever it answers, so a test can prove the bar asked
    // the delegate.
    int returns = 0;
    std::optional<bool> customSearchBarShouldBeginEditing(CustomSearchBar*) override { return begin; }
    std::optional<bool> customSearchBarShouldReturn(CustomSearchBar*) override
    {
        ++returns;
        return ret;
    }
};

// Each test gets a new frame and a bar placed at (10, 28) in its window; the bar then sets its own
// width and height.
class CustomSearchBarTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        // The 1 by 1 size is not kept: the first test expects the frame to become the screen width
        // less 20, by 28 high.
        bar = new CustomSearchBar(QRectF(10, 28, 1, 1), frame->window());
        bar->show();
    }
    void TearDown() override
    {
        // The bar is deleted first, while the window it was created in still exists.
        delete bar;
        frame.reset();
        ApiTestFixture::TearDown();
    }
    // A margin of 10 on each side; a 375-wide screen gives 355.
    double barWidth() const { return Screen::width() - 20; }
    // With a 355-wide bar this is (355 - 106) / 2 = 124.5.
    double idlePlaceholderLeft() const { return (barWidth() - 106) / 2; }
    // The layout changes these tests start are finished after 200 on the manual clock.
    void settle() { clock.advance(200); }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
    CustomSearchBar* bar = nullptr;
};

TEST_F(CustomSearchBarTest, IdleAtCreationWithTheCentredPlaceholder)
{
    EXPECT_EQ(bar->frame(), QRectF(10, 28, barWidth(), 28));
    EXPECT_EQ(bar->placeholderdLab()->text(), QStringLiteral("搜索明星星踪"));
    EXPECT_TRUE(bar->cancelBtn()->isHidden());
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth());
    EXPECT_DOUBLE_EQ(bar->placeholderdView()->left(), idlePlaceholderLeft());
}

TEST_F(CustomSearchBarTest, WithoutDelegateOrAnswerEditingIsRefused)
{
    EXPECT_FALSE(bar->searchTF()->becomeFirstResponder());
    Answers silent;
    // An answer of nothing is handled like having no delegate: editing is refused.
    silent.begin = std::nullopt;
    bar->setDelegate(&silent);
    EXPECT_FALSE(bar->searchTF()->becomeFirstResponder());
    // Even after the clock runs, the refusal leaves the layout idle, with no cancel button and the
    // field at full width.
    settle();
    EXPECT_TRUE(bar->cancelBtn()->isHidden());
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth());
    // The return key without an answer is NO.
    EXPECT_FALSE(bar->textFieldShouldReturn(bar->searchTF()));
    // The delegate lives on this test's stack, so it is unset before the fixture deletes the bar.
    bar->setDelegate(nullptr);
}

TEST_F(CustomSearchBarTest, EditingTwiceShrinksTheFieldOnceAndCancelRestoresIt)
{
    Answers answers;
    bar->setDelegate(&answers);
    ASSERT_TRUE(bar->searchTF()->becomeFirstResponder());
    settle();
    EXPECT_FALSE(bar->cancelBtn()->isHidden());
    // The active layout takes 42 off the field and moves the placeholder to 8 from the left.
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth() - 42);
    EXPECT_DOUBLE_EQ(bar->placeholderdView()->left(), 8);
    // Editing ends through the owner and starts again: the bar stays active, never narrower.
    bar->searchTF()->resignFirstResponder();
    ASSERT_TRUE(bar->searchTF()->becomeFirstResponder());
    settle();
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth() - 42);

    typeInto(bar->searchTF()->lineEdit(), QStringLiteral("ab"));
    EXPECT_TRUE(bar->placeholderdLab()->isHidden());
    // One tap on cancel clears the text, shows the placeholder, hides the button and ends editing;
    // after 100 on the clock the idle width and the centred placeholder are back.
    QTest::mouseClick(bar->cancelBtn(), Qt::LeftButton);
    clock.advance(100);
    EXPECT_TRUE(bar->searchTF()->text().isEmpty());
    EXPECT_FALSE(bar->placeholderdLab()->isHidden());
    EXPECT_TRUE(bar->cancelBtn()->isHidden());
    EXPECT_FALSE(bar->searchTF()->isFirstResponder());
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth());
    EXPECT_DOUBLE_EQ(bar->placeholderdView()->left(), idlePlaceholderLeft());
    bar->setDelegate(nullptr);
}

// A tap on the field while the bar still widens after 取消: the active layout is the bar's width
// less the cancel button's room, not the half-widened field's.
TEST_F(CustomSearchBarTest, EditingThatStartsWhileCancelStillAnimatesGetsTheFullActiveWidth)
{
    Answers answers;
    bar->setDelegate(&answers);
    ASSERT_TRUE(bar->searchTF()->becomeFirstResponder());
    settle();
    QTest::mouseClick(bar->cancelBtn(), Qt::LeftButton);
    // After 50 on the clock the field is part way back, which the two asserts make sure of before
    // editing starts again.
    clock.advance(50);
    ASSERT_GT(bar->searchTF()->frameWidth(), barWidth() - 42);
    ASSERT_LT(bar->searchTF()->frameWidth(), barWidth());
    // The active width comes from the bar, so after settling it is exactly barWidth() - 42, not
    // the partly widened width less 42.
    ASSERT_TRUE(bar->searchTF()->becomeFirstResponder());
    settle();
    EXPECT_DOUBLE_EQ(bar->searchTF()->frameWidth(), barWidth() - 42);
    EXPECT_DOUBLE_EQ(bar->placeholderdView()->left(), 8);
    bar->setDelegate(nullptr);
}

TEST_F(CustomSearchBarTest, ThePlaceholderFollowsTypingAndTheClearButtonEmptiesTheField)
{
    Answers answers;
    bar->setDelegate(&answers);
    ASSERT_TRUE(bar->searchTF()->becomeFirstResponder());
    // The placeholder hides as soon as there is text and returns when the last character is
    // deleted.
    typeInto(bar->searchTF()->lineEdit(), QStringLiteral("a"));
    EXPECT_TRUE(bar->placeholderdLab()->isHidden());
    QTest::keyClick(bar->searchTF()->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(bar->placeholderdLab()->isHidden());

    typeInto(bar->searchTF()->lineEdit(), QStringLiteral("xy"));
    // Unlike cancel, clearBtnClick empties the field but keeps editing and the cancel button.
    bar->clearBtnClick();
    EXPECT_TRUE(bar->searchTF()->text().isEmpty());
    EXPECT_FALSE(bar->placeholderdLab()->isHidden());
    EXPECT_TRUE(bar->searchTF()->isFirstResponder());
    EXPECT_FALSE(bar->cancelBtn()->isHidden());
    bar->setDelegate(nullptr);
}

TEST_F(CustomSearchBarTest, TheReturnKeyAnswersWhatTheDelegateAnswers)
{
    Answers answers;
    bar->setDelegate(&answers);
    // The delegate's true passes through and no answer becomes false; both calls reach the
    // delegate, so returns ends at 2.
    answers.ret = true;
    EXPECT_TRUE(bar->textFieldShouldReturn(bar->searchTF()));
    answers.ret = std::nullopt;
    EXPECT_FALSE(bar->textFieldShouldReturn(bar->searchTF()));
    EXPECT_EQ(answers.returns, 2);
    bar->setDelegate(nullptr);
}

} // namespace
