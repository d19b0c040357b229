/*
 * Exercises TextField through its QLineEdit and its delegate. The tests cover secure entry,
 * clear-button visibility for each view mode, character filtering for each keyboard type, and
 * delegate vetoes of edits, clears and returns. They also cover the length limit, the shake
 * animation, and the left and right accessory views. Parameterized suites take rows of
 * expectations, each named by RowNamed from the row's name field. The fixture places one 300 by 40
 * field on the active window, which owns it.
 */
#include "ActiveWindow.h"

#include "platform/ui/input/TextField.h"
#include "support/ManualClock.h"
#include "support/RowName.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using KeyboardType = TextInput::KeyboardType;
using ViewMode = TextField::ViewMode;

// Records every edit the field proposes and refuses any whose replacement contains refused;
// allowClear and answerReturn set the other two answers, and returns counts the return-key
// questions.
struct RecordingDelegate : QObject, TextFieldDelegate
{
    bool textFieldShouldChangeCharactersInRange(TextField*, TextRange range, const QString& replacement) override
    {
        changes.append({ range, replacement });
        // With refused set to "x", typing x is refused, while a, b and a deletion's empty
        // replacement are accepted.
        return !replacement.contains(refused);
    }
    bool textFieldShouldClear(TextField*) override { return allowClear; }
    bool textFieldShouldReturn(TextField*) override
    {
        ++returns;
        return answerReturn;
    }

    QList<QPair<TextRange, QString>> changes;
    QString refused = QStringLiteral("x");
    bool allowClear = true;
    bool answerReturn = true;
    int returns = 0;
};

class TextFieldTest : public ActiveWindowTest
{
protected:
    void SetUp() override
    {
        ActiveWindowTest::SetUp();
        field = new TextField(QRectF(10, 100, 300, 40), window.get());
        field->show();
    }

    TextField* field = nullptr;
};

TEST_F(TextFieldTest, SecureEntryTogglesWithoutLosingTheText)
{
    field->setText(QStringLiteral("s3cret"));
    field->setSecureTextEntry(true);
    EXPECT_TRUE(field->isSecureTextEntry());
    // Secure entry masks the displayed text but leaves text() intact; toggling twice comes back to
    // a masked display of the same six characters.
    EXPECT_NE(field->lineEdit()->displayText(), QStringLiteral("s3cret"));
    field->toggleSecureTextEntry();
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_EQ(field->lineEdit()->displayText(), QStringLiteral("s3cret"));
    field->toggleSecureTextEntry();
    EXPECT_EQ(field->lineEdit()->displayText().size(), 6);
    EXPECT_EQ(field->text(), QStringLiteral("s3cret"));
}

struct ClearButtonCase
{
    const char* name;
    ViewMode mode;
    bool whileEditing;
    bool idle;
};

class TextFieldClearButtonTest : public TextFieldTest, public ::testing::WithParamInterface<ClearButtonCase>
{
};

TEST_P(TextFieldClearButtonTest, ClearButtonShowsAsItsModeSaysWhileThereIsText)
{
    const ClearButtonCase& c = GetParam();
    field->setClearButtonMode(c.mode);
    field->setText(QString());
    // Empty text hides the button in every mode, Always included.
    EXPECT_FALSE(field->clearButton()->isVisible()) << "never without text";
    field->setText(QStringLiteral("abc"));
    // idle is the expectation before editing and whileEditing the one after becomeFirstResponder;
    // Never hides the button in both, Always shows it in both.
    EXPECT_EQ(field->clearButton()->isVisible(), c.idle);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->clearButton()->isVisible(), c.whileEditing);
    field->resignFirstResponder();
}

INSTANTIATE_TEST_SUITE_P(Modes, TextFieldClearButtonTest,
    ::testing::Values(ClearButtonCase{ "never", ViewMode::Never, false, false },
        ClearButtonCase{ "while editing", ViewMode::WhileEditing, true, false },
        ClearButtonCase{ "unless editing", ViewMode::UnlessEditing, false, true }, ClearButtonCase{ "always", ViewMode::Always, true, true }),
    RowNamed());

TEST_F(TextFieldTest, ClearButtonEmptiesTheFieldUnlessTheDelegateObjects)
{
    RecordingDelegate delegate;
    field->setDelegate(&delegate);
    field->setClearButtonMode(ViewMode::WhileEditing);
    field->setText(QStringLiteral("abc"));
    ASSERT_TRUE(field->becomeFirstResponder());
    QSignalSpy changed(field, &TextField::editingChanged);

    // A refused clear leaves the text and emits no editingChanged, so the single change counted
    // below comes from the accepted clear.
    delegate.allowClear = false;
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));

    delegate.allowClear = true;
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(field->isFirstResponder()) << "the keyboard stays";
    // With the text empty, the WhileEditing button hides even though editing goes on.
    EXPECT_FALSE(field->clearButton()->isVisible());
}

struct KeyboardCase
{
    const char* name;
    KeyboardType type;
    QString typed;
    QString pasted;
    QString expected;
};

class TextFieldKeyboardTest : public TextFieldTest, public ::testing::WithParamInterface<KeyboardCase>
{
};

TEST_P(TextFieldKeyboardTest, KeyboardKindsAcceptOnlyWhatTheirKeysType)
{
    const KeyboardCase& c = GetParam();
    field->setKeyboardType(c.type);
    QTest::keyClicks(field->lineEdit(), c.typed);
    field->lineEdit()->insert(c.pasted);
    // A paste holding any character the keyboard cannot type is dropped whole: "4-5" adds nothing
    // rather than "45", while "138" on the phone pad is kept.
    EXPECT_EQ(field->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextFieldKeyboardTest,
    ::testing::Values(KeyboardCase{ "number pad", KeyboardType::NumberPad, "12a3", "4-5", "123" },
        KeyboardCase{ "phone pad", KeyboardType::PhonePad, "+86*1#x", "138", "+86*1#138" },
        KeyboardCase{ "ascii capable", KeyboardType::ASCIICapable, "ab c", QStringLiteral("中文"), "ab c" },
        KeyboardCase{ "default", KeyboardType::Default, "ab", QStringLiteral("中文"), QStringLiteral("ab中文") }),
    RowNamed());

TEST_F(TextFieldTest, ShouldChangeCharactersSeesEachEditAndCanRefuseIt)
{
    RecordingDelegate delegate;
    field->setDelegate(&delegate);
    QSignalSpy changed(field, &TextField::editingChanged);

    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    QTest::keyClick(field->lineEdit(), 'x');
    // The refused x leaves both the text and the cursor where the two accepted letters put them.
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 2);
    QTest::keyClick(field->lineEdit(), Qt::Key_Left);
    // Left puts the cursor at 1, so Backspace proposes removing range {0, 1} with an empty
    // replacement, leaving "b".
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("b"));

    const QList<QPair<TextRange, QString>> expected{
        { { 0, 0 }, "a" },
        { { 1, 0 }, "b" },
        { { 2, 0 }, "x" },
        { { 0, 1 }, "" },
    };
    EXPECT_EQ(delegate.changes, expected);
    EXPECT_EQ(changed.count(), 3) << "a refused edit is not a change";

    // setText bypasses the delegate and emits no editingChanged.
    field->setText(QStringLiteral("set in code"));
    EXPECT_EQ(delegate.changes.size(), 4) << "code is not asked";
    EXPECT_EQ(changed.count(), 3);
}

struct ReturnCase
{
    const char* name;
    bool answer;
};

class TextFieldReturnTest : public TextFieldTest, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(TextFieldReturnTest, ReturnKeyAsksShouldReturnAndTypesNothing)
{
    const bool answer = GetParam().answer;
    RecordingDelegate delegate;
    delegate.answerReturn = answer;
    field->setDelegate(&delegate);
    field->setText(QStringLiteral("abc"));
    QSignalSpy exits(field, &TextField::editingDidEndOnExit);
    // The return key asks the delegate once either way; editingDidEndOnExit fires only on a yes,
    // and no newline enters the text.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_EQ(exits.count(), answer ? 1 : 0);
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TextFieldReturnTest, ::testing::Values(ReturnCase{ "delegate agrees", true }, ReturnCase{ "delegate declines", false }), RowNamed());

struct LengthLimitCase
{
    const char* name;
    int limit;
    QString pasted;
    QString expected;
};

class TextFieldLengthLimitTest : public TextFieldTest, public ::testing::WithParamInterface<LengthLimitCase>
{
};

TEST_P(TextFieldLengthLimitTest, LengthLimitCutsBetweenCharactersAfterEachEdit)
{
    const LengthLimitCase& c = GetParam();
    field->limitTextLength(c.limit);
    // Any negative limit reads back as -1 and leaves the property unset; zero or more sets it.
    EXPECT_EQ(field->textLengthLimit(), c.limit < 0 ? -1 : c.limit);
    EXPECT_EQ(field->property("kUITextFieldLimitTextLengthKey").isValid(), c.limit >= 0);
    // The limit is applied after the paste and counts whole characters, not UTF-16 units: "ab"
    // plus the grin is four units but three characters, so it fits a limit of 3, and the
    // skin-toned thumb also counts as one.
    field->lineEdit()->insert(c.pasted);
    EXPECT_EQ(field->text(), c.expected);
}

const QString kGrin = QStringLiteral("😀");
const QString kThumbsUpMediumSkin = QStringLiteral("👍🏽");

// With limit 2, "a" and two grins keep "a" and the first grin whole; "abcd" under 3 keeps "abc",
// and zero keeps nothing.
INSTANTIATE_TEST_SUITE_P(Pastes, TextFieldLengthLimitTest,
    ::testing::Values(LengthLimitCase{ "letters over the limit", 3, "abcd", "abc" },
        LengthLimitCase{ "emoji kept whole", 3, "ab" + kGrin + "c", "ab" + kGrin },
        LengthLimitCase{ "emoji with skin tone kept whole", 3, "ab" + kThumbsUpMediumSkin + "x", "ab" + kThumbsUpMediumSkin },
        LengthLimitCase{ "second emoji cut", 2, "a" + kGrin + kGrin, "a" + kGrin }, LengthLimitCase{ "zero", 0, "a", "" },
        LengthLimitCase{ "no limit", -1, "abcd", "abcd" }),
    RowNamed());

TEST_F(TextFieldTest, TypingOnAtTheLengthLimitChangesNothing)
{
    // The limit holds for every later edit.
    field->limitTextLength(2);
    field->setText(QString());
    // keyClicks types a, b and c one at a time; the c edit meets a full field and is dropped.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
}

TEST_F(TextFieldTest, ShakeSwingsSidewaysAndComesBackToItsPlace)
{
    ManualClock clock;
    const QPoint home = field->pos();
    field->shake();
    int widest = 0;
    // Runs at most 200 frames on the manual clock; each frame the field must keep its y, and its
    // widest sideways swing is tracked.
    for (int frame = 0; field->isShaking() && frame < 200; ++frame) {
        EXPECT_EQ(field->y(), home.y());
        widest = qMax(widest, qAbs(field->x() - home.x()));
        clock.advance(Clock::kFrameMs);
    }
    EXPECT_FALSE(field->isShaking());
    // The swing reaches at least 3 pixels and ends exactly at home.
    EXPECT_GE(widest, 3);
    EXPECT_EQ(field->pos(), home);
}

TEST_F(TextFieldTest, LeftAndRightViewsFrameTheEditingArea)
{
    auto* title = new QWidget;
    title->resize(80, 40);
    auto* icon = new QWidget;
    icon->resize(28, 16);
    field->setLeftView(title);
    field->setLeftViewMode(ViewMode::Always);
    field->setRightView(icon);
    field->setRightViewMode(ViewMode::WhileEditing);

    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(icon->isVisible());
    // The always-shown, 80-wide left view pushes the editor to x 80 with width 300 - 80 = 220; the
    // WhileEditing right view stays hidden until editing starts.
    EXPECT_EQ(field->lineEdit()->geometry(), QRect(80, 0, 220, 40));
    ASSERT_TRUE(field->becomeFirstResponder());
    // The 16-high icon is centred vertically at (40 - 16) / 2 = 12 against the right edge at 300 -
    // 28 = 272, and the editor shrinks to 192.
    EXPECT_EQ(icon->geometry(), QRect(300 - 28, 12, 28, 16));
    EXPECT_EQ(field->lineEdit()->geometry(), QRect(80, 0, 300 - 80 - 28, 40));

    QPointer<QWidget> replaced = title;
    field->setLeftView(nullptr);
    // Sending the deferred deletions runs the pending deleteLater of the removed view, so the
    // QPointer can then be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull()) << "the field releases a view it no longer shows";
    EXPECT_EQ(field->lineEdit()->x(), 0);
}

} // namespace
