// The comment input bar on real widgets in a shown window: the send button and placeholder follow
// the text, a long text is cut at a whole character, and the bar rises above the soft keyboard and
// goes back down with it, on manual time.
#include "core/comments/EditBoxView.h"
#include "platform/ui/Window.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/ScreenSize.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Expected send button backgrounds, compared exactly. The first goes with an empty text and a
// disabled button, the second with any text and an enabled one.
const QColor kSendDisabled(204, 209, 217);
const QColor kSendEnabled(55, 188, 155);

// A detail screen's view: the whole window below a 64-point bar, or the whole window.
class EditBoxFixture
{
protected:
    // Every fixture calls this from SetUp. It builds a shown, active window, then a host view that
    // begins hostTop below the window's top and reaches the screen's bottom. The bar goes inside
    // the host with its top kRestingOffset below the host's height, so it starts out of sight
    // under the host. The window is made active before the bar exists, which is the state the
    // focus tests below start from.
    void build(double hostTop)
    {
        window = std::make_unique<Window>();
        window->makeKeyAndVisible();
        QApplication::setActiveWindow(window.get());
        host = new View(QRectF(0, hostTop, Screen::width(), Screen::height() - hostTop), window.get());
        host->show();
        // The bar is built with a zero size. The first test expects it to come out as wide as the
        // screen and 104 high, with its top at the host height plus 64, so on a full-screen host
        // it sits at Screen::height() + 64.
        bar = new EditBoxView(QRectF(0, host->frameHeight() + EditBoxView::kRestingOffset, 0, 0), host);
        bar->show();
    }

    // The keyboard belongs to the window; the keyboard test reads its open state through this.
    Keyboard* keyboard() const { return Keyboard::forWindow(window.get()); }

    // The host and the bar are created with the window and the host as parents and are not deleted
    // on their own; only the window is reset. The prediction bar setting is process wide, so it is
    // turned off for whichever test runs next.
    void tearDown()
    {
        window.reset();
        Keyboard::setShowsPredictionBar(false);
    }

    // Pastes as the user would: an edit the text view reports as the user's own.
    void paste(const QString& text)
    {
        // This goes through the system clipboard and QPlainTextEdit::paste, so the text takes the
        // same edit path as a user's paste; the cut tests rely on the length cut applying there.
        QGuiApplication::clipboard()->setText(text);
        bar->textView()->plainTextEdit()->paste();
    }

    // The keyboard test steps this clock by hand and waits on it in milliseconds.
    ManualClock clock;
    std::unique_ptr<Window> window;
    View* host = nullptr;
    EditBoxView* bar = nullptr;
};

class EditBoxViewTest : public ::testing::Test, protected EditBoxFixture
{
protected:
    // The host fills the window from its top, so host and window coordinates agree here.
    void SetUp() override { build(0); }
    void TearDown() override { tearDown(); }
};

TEST_F(EditBoxViewTest, AFreshBarWaitsBelowWithADisabledGreySendButtonAndAnEmptyPlaceholder)
{
    // With the host at the window's top, this frame holds in window terms too. On a screen 568
    // high the bar would start at y 632, wholly below the visible area.
    EXPECT_EQ(bar->frame(), QRectF(0, Screen::height() + 64, Screen::width(), 104));
    // restingTop keeps that same top; the keyboard test expects the bar to come back down to it.
    EXPECT_DOUBLE_EQ(bar->restingTop(), Screen::height() + 64);
    EXPECT_FALSE(bar->sendBtn()->isEnabled());
    EXPECT_EQ(bar->sendBtn()->backgroundColor(), kSendDisabled);
    EXPECT_EQ(bar->sendBtn()->title(), QStringLiteral("发送"));
    // The bar starts with an empty but visible placeholder; the host gives it its text.
    EXPECT_EQ(bar->placeholderLab()->text(), QString());
    EXPECT_FALSE(bar->placeholderLab()->isHidden());
}

TEST_F(EditBoxViewTest, TheSendButtonAndPlaceholderFollowWhatTheUserTypes)
{
    bar->placeholderLab()->setText(QStringLiteral("回复：小星"));
    ASSERT_TRUE(bar->textView()->becomeFirstResponder());

    // These are real key events, so the text changes as a user edit and the bar updates the button
    // and placeholder by itself, unlike the code edit at the end.
    QTest::keyClicks(bar->textView()->plainTextEdit(), QStringLiteral("ok"));
    EXPECT_EQ(bar->textView()->text(), QStringLiteral("ok"));
    EXPECT_TRUE(bar->sendBtn()->isEnabled());
    EXPECT_EQ(bar->sendBtn()->backgroundColor(), kSendEnabled);
    EXPECT_TRUE(bar->placeholderLab()->isHidden());

    // One character is left after the first backspace, so the button stays enabled; only the
    // second backspace empties the text.
    QTest::keyClick(bar->textView()->plainTextEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(bar->sendBtn()->isEnabled());
    QTest::keyClick(bar->textView()->plainTextEdit(), Qt::Key_Backspace);
    EXPECT_EQ(bar->textView()->text(), QString());
    EXPECT_FALSE(bar->sendBtn()->isEnabled());
    EXPECT_EQ(bar->sendBtn()->backgroundColor(), kSendDisabled);
    EXPECT_FALSE(bar->placeholderLab()->isHidden());
    // The placeholder still holds the text the host set before the user typed.
    EXPECT_EQ(bar->placeholderLab()->text(), QStringLiteral("回复：小星"));

    // A text the host clears in code after sending: the host asks the bar to catch up.
    paste(QStringLiteral("已发送"));
    EXPECT_TRUE(bar->sendBtn()->isEnabled());
    bar->textView()->setText(QString());
    bar->updateForText();
    EXPECT_FALSE(bar->sendBtn()->isEnabled());
    EXPECT_FALSE(bar->placeholderLab()->isHidden());
}

// One cut case: the row name used to name the test, the text pasted, and the text expected to
// remain.
struct CutRow
{
    std::string name;
    QString pasted;
    QString kept;
};

class EditBoxCut : public ::testing::TestWithParam<CutRow>, protected EditBoxFixture
{
protected:
    void SetUp() override { build(0); }
    void TearDown() override { tearDown(); }
};

TEST_P(EditBoxCut, KeepsTheLastWholeCharacterWithin500Units)
{
    const CutRow& row = GetParam();
    // The cut is checked twice: through the static function with kMaxLength here, and end to end
    // through a paste below. Both must give the same kept text.
    EXPECT_EQ(EditBoxView::cutToWholeCharacters(row.pasted, EditBoxView::kMaxLength), row.kept);

    ASSERT_TRUE(bar->textView()->becomeFirstResponder());
    paste(row.pasted);
    EXPECT_EQ(bar->textView()->text(), row.kept);
    // QString::size counts UTF-16 units, so the bound is 500 units. That allows at most 250 emoji,
    // or 500 of the CJK character.
    EXPECT_LE(bar->textView()->text().size(), 500);
    EXPECT_TRUE(bar->sendBtn()->isEnabled());
    // Typing on goes in at the end of what was kept, and is cut again.
    if (row.kept.size() == 500) {
        QTest::keyClicks(bar->textView()->plainTextEdit(), QStringLiteral("z"));
        EXPECT_EQ(bar->textView()->text(), row.kept);
    }
}

const QString kA = QStringLiteral("a");
const QString kEmoji = QStringLiteral("\U0001F600");          // two UTF-16 units
const QString kAccented = QStringLiteral("e\u0301");          // e and a combining acute accent
const QString kFlag = QStringLiteral("\U0001F1E8\U0001F1F3"); // two regional indicators, four units

// Worked cuts: 499 a's plus a two-unit emoji make 501 units, so the emoji would be split at 500;
// it goes whole, leaving 499. 498 a's plus the emoji end at exactly 500, so the emoji stays. 499
// a's plus e and its accent reach 501, and the e is dropped with its accent even though it alone
// would fit, so the cut is by whole character, not by code point. 497 a's plus the four-unit flag
// make 501, and the flag goes whole.
INSTANTIATE_TEST_SUITE_P(EditBoxView, EditBoxCut,
    ::testing::Values(CutRow{ "ASCII 600", kA.repeated(600), kA.repeated(500) },
        CutRow{ "CJK 600", QStringLiteral("星").repeated(600), QStringLiteral("星").repeated(500) },
        CutRow{ "exactly 500", kA.repeated(500), kA.repeated(500) }, CutRow{ "501", kA.repeated(501), kA.repeated(500) },
        CutRow{ "emoji across the boundary", kA.repeated(499) + kEmoji, kA.repeated(499) },
        CutRow{ "emoji ending at the boundary", kA.repeated(498) + kEmoji + kA, kA.repeated(498) + kEmoji },
        CutRow{ "combining mark across the boundary", kA.repeated(499) + kAccented + kA, kA.repeated(499) },
        CutRow{ "combining sequence ending at the boundary", kA.repeated(498) + kAccented + kA, kA.repeated(498) + kAccented },
        CutRow{ "flag across the boundary", kA.repeated(497) + kFlag, kA.repeated(497) },
        CutRow{ "short text unchanged", QStringLiteral("好看 \U0001F600"), QStringLiteral("好看 \U0001F600") }),
    rowName<CutRow>);

// hostTop is how far below the window's top the host begins.
struct KeyboardRow
{
    std::string name;
    double hostTop;
};

class EditBoxKeyboard : public ::testing::TestWithParam<KeyboardRow>, protected EditBoxFixture
{
protected:
    void SetUp() override { build(GetParam().hostTop); }
    void TearDown() override { tearDown(); }
};

TEST_P(EditBoxKeyboard, RisesAboveTheKeyboardAndGoesBackDownWithIt)
{
    // The bar's top at rest, in host coordinates: the host height plus 64.
    const double resting = host->frameHeight() + 64;
    // The keyboard's top in window coordinates. For instance, on a 568-high screen with a 216-high
    // keyboard it is 352; with hostTop 64, the raised top below is 352 − 64 − 104 = 184.
    const double keyboardTop = Screen::height() - Keyboard::heightFor(TextInput::KeyboardType::Default, Screen::width());
    // Just above the keyboard, in the host's coordinates.
    const double raised = keyboardTop - GetParam().hostTop - 104;

    ASSERT_TRUE(bar->textView()->becomeFirstResponder());
    // It slides with the keyboard rather than jumping.
    ASSERT_TRUE(clock.advanceUntil([&] { return bar->top() < resting; }, 1000));
    // A greater top means lower on screen. The bar has left rest but not yet reached raised, so
    // this is a frame in mid-slide.
    EXPECT_GT(bar->top(), raised);
    // The wait is at most the animation's length in milliseconds plus 100. The top is compared
    // exactly, so the slide must end on raised itself.
    ASSERT_TRUE(clock.advanceUntil([&] { return bar->top() == raised; }, Keyboard::kAnimationDuration * 1000 + 100));
    EXPECT_TRUE(keyboard()->isOpen());
    // The same check in window coordinates: the bar's bottom edge meets the keyboard's top for
    // either host position.
    EXPECT_DOUBLE_EQ(bar->mapTo(window.get(), QPointF(0, 0)).y() + 104, keyboardTop);
    // Half a second later the bar is still raised; nothing moves it while the keyboard stays open.
    clock.advance(500);
    EXPECT_DOUBLE_EQ(bar->top(), raised);

    ASSERT_TRUE(bar->textView()->resignFirstResponder());
    // The way down is checked the same way: first a frame between raised and rest, then exact
    // arrival at rest.
    ASSERT_TRUE(clock.advanceUntil([&] { return bar->top() > raised; }, 1000));
    EXPECT_LT(bar->top(), resting);
    ASSERT_TRUE(clock.advanceUntil([&] { return bar->top() == resting; }, Keyboard::kAnimationDuration * 1000 + 100));
    EXPECT_FALSE(keyboard()->isOpen());
}

// The second row puts the host 64 below the window's top, so raised must subtract hostTop to be
// right in host coordinates.
INSTANTIATE_TEST_SUITE_P(EditBoxView, EditBoxKeyboard,
    ::testing::Values(KeyboardRow{ "host fills the window", 0 }, KeyboardRow{ "host under a navigation bar", 64 }), rowName<KeyboardRow>);

// Builds a bar with no window at two screen widths. ScreenSize is made afresh in each loop pass,
// before the bar, so the bar is laid out for that width. Worked for 320: the frame box is 320 − 90
// = 230 wide and the text view inside it 230 − 20 = 210. The send button starts at 262 and the
// placeholder is 200 wide. For 375 the same rules give 285 and 265.
TEST(EditBoxViewLayoutTest, OnANarrowScreenTheTextAreaIs210Wide)
{
    for (const auto& [width, box, text] : { std::tuple{ 320.0, 230.0, 210.0 }, std::tuple{ 375.0, 285.0, 265.0 } }) {
        ScreenSize screen(width, 568);
        EditBoxView bar;
        EXPECT_EQ(bar.frameSizeF(), QSizeF(width, 104));
        EXPECT_EQ(bar.sendBtn()->frame(), QRectF(width - 58, 62, 48, 30));
        // The box is found by object name, so it must keep the name frameBox.
        auto* frameBox = bar.findChild<View*>(QStringLiteral("frameBox"));
        ASSERT_NE(frameBox, nullptr);
        EXPECT_EQ(frameBox->frame(), QRectF(10, 12, box, 80));
        EXPECT_EQ(bar.textView()->frame(), QRectF(10, 10, text, 60));
        EXPECT_EQ(bar.placeholderLab()->frame(), QRectF(5, 5, width - 120, 20));
    }
}

} // namespace
