/*
 * Drives the keyboard by making a TextField or TextView become and resign first responder. The
 * tests check the notifications it posts, the frames they carry, its open and visible states, and
 * where it sits among the window's children. Each test builds its fields on the active window from
 * ActiveWindowTest, which owns the fields and later deletes them. The will-notifications are
 * expected as soon as responder status changes. The did-notifications follow only once the
 * animation ends, either through finishAnimation or by waiting until the frame arrives.
 */
#include "ActiveWindow.h"
#include "KeyboardLog.h"

#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextView.h"
#include "support/WaitUntil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using KeyboardType = TextInput::KeyboardType;

class KeyboardTest : public ActiveWindowTest
{
protected:
    // Fields are parented to the window, which deletes them; only the keyboard type and the top
    // vary, and the frame stays 200 by 40 at x 10.
    TextField* addField(KeyboardType type = KeyboardType::Default, qreal top = 100)
    {
        auto* field = new TextField(QRectF(10, top, 200, 40), window.get());
        field->setKeyboardType(type);
        field->show();
        return field;
    }
};

// Tells whether its field still was the first responder when the keyboard said it would hide.
struct ResponderProbe : QObject
{
    explicit ResponderProbe(TextInput* input)
    {
        NotificationCenter::defaultCenter()->addObserver(
            this, KeyboardNotifications::keyboardWillHide, [this, input](const Notification&) { editingDuringWillHide = input->isFirstResponder(); });
    }
    // Stays empty if willHide is never posted, so the later comparison with true fails in that
    // case too.
    std::optional<bool> editingDuringWillHide;
};

TEST_F(KeyboardTest, ComesUpFromTheBottomAndLeavesBelowTheScreen)
{
    TextField* field = addField();
    KeyboardLog log;
    ResponderProbe probe(field);

    ASSERT_TRUE(field->becomeFirstResponder());
    Keyboard* keyboard = this->keyboard();
    // Shown sits flush with the bottom, its top at 667 - 216 = 451; below is the same rectangle
    // moved down by its own height.
    const QRectF shown(0, 667 - 216, 375, 216);
    const QRectF below(0, 667, 375, 216);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(keyboard->isOpen());
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(keyboard->endFrame(), shown);
    // Only the will-notifications are posted synchronously, willChangeFrame first, and each
    // carries below as begin, shown as end and a 0.25 duration.
    ASSERT_EQ(log.names(), (QStringList{ "willChangeFrame", "willShow" }));
    for (const KeyboardLog::Entry& entry : log.entries) {
        EXPECT_EQ(entry.begin, below);
        EXPECT_EQ(entry.end, shown);
        EXPECT_DOUBLE_EQ(entry.duration, 0.25);
    }
    // The did-notifications arrive only once the animation has carried the frame to shown.
    ASSERT_TRUE(waitUntil([&] { return keyboard->frame() == shown; }));
    EXPECT_EQ(log.names(), (QStringList{ "willChangeFrame", "willShow", "didChangeFrame", "didShow" }));

    // Cleared so that the hide sequence is checked on its own.
    log.entries.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(keyboard->isOpen());
    ASSERT_EQ(log.names(), (QStringList{ "willChangeFrame", "willHide" }));
    EXPECT_EQ(log.entries.last().begin, shown);
    EXPECT_EQ(log.entries.last().end, below);
    EXPECT_EQ(probe.editingDuringWillHide, true) << "observers can still tell whose keyboard is leaving";
    // Hiding is finished by hand here, so the didChangeFrame and didHide entries and the final
    // frame below are checked without waiting.
    keyboard->finishAnimation();
    EXPECT_EQ(log.names(), (QStringList{ "willChangeFrame", "willHide", "didChangeFrame", "didHide" }));
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(keyboard->frame(), below);
}

TEST_F(KeyboardTest, MovingBetweenInputsKeepsItUpAndReframesOnlyWhenItsHeightChanges)
{
    Keyboard::setShowsPredictionBar(true); // letters 253 high, pads 216
    TextField* letters = addField(KeyboardType::Default, 100);
    TextField* moreLetters = addField(KeyboardType::EmailAddress, 150);
    TextField* digits = addField(KeyboardType::NumberPad, 200);
    QStringList events;
    QObject scope; // the recording ends with the test, before the window takes the fields away
    for (TextField* field : { letters, moreLetters, digits }) {
        const QString name = field == letters ? "letters" : field == digits ? "digits" : "email";
        QObject::connect(field, &TextField::editingDidBegin, &scope, [&events, name] { events << name + ":begin"; });
        QObject::connect(field, &TextField::editingDidEnd, &scope, [&events, name] { events << name + ":end"; });
    }
    ASSERT_TRUE(letters->becomeFirstResponder());
    EXPECT_EQ(keyboard()->endFrame(), QRectF(0, 667 - 253, 375, 253));
    keyboard()->finishAnimation();

    struct Step
    {
        TextField* next;
        QStringList notifications;
        double keyboardTop;
    };
    // Moving from letters to email keeps the 253 height, so nothing is posted; switching to the
    // 216-high pad and back changes the height and posts only willChangeFrame, with no show or
    // hide.
    const Step steps[] = {
        { moreLetters, {}, 667 - 253.0 },
        { digits, { "willChangeFrame" }, 667 - 216.0 },
        { letters, { "willChangeFrame" }, 667 - 253.0 },
    };
    for (const Step& step : steps) {
        // A fresh log for each step, so each step's notifications are compared alone.
        KeyboardLog log;
        events.clear();
        ASSERT_TRUE(step.next->becomeFirstResponder());
        EXPECT_EQ(log.names(), step.notifications);
        EXPECT_TRUE(keyboard()->isOpen());
        EXPECT_EQ(keyboard()->endFrame().top(), step.keyboardTop);
        ASSERT_EQ(events.size(), 2);
        // The old field ends editing before the new one begins.
        EXPECT_TRUE(events.at(0).endsWith(":end") && events.at(1).endsWith(":begin")) << events.join(' ').toStdString();
        EXPECT_EQ(TextInput::firstResponder(window.get()), step.next);
    }
}

TEST_F(KeyboardTest, GoesDownWhenEditingEndsAnyWay)
{
    struct Case
    {
        const char* way;
        std::function<void(TextField*, QPushButton*)> end;
    };
    const Case cases[] = {
        { "resign", [](TextField* field, QPushButton*) { field->resignFirstResponder(); } },
        { "end editing of the window", [this](TextField*, QPushButton*) { TextInput::endEditing(window.get()); } },
        { "focus to a button", [](TextField*, QPushButton* button) { button->setFocus(Qt::MouseFocusReason); } },
        { "field hidden", [](TextField* field, QPushButton*) { field->hide(); } },
        { "field's container hidden", [](TextField* field, QPushButton*) { field->parentWidget()->hide(); } },
        { "field's container destroyed", [](TextField* field, QPushButton*) { delete field->parentWidget(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Held by a QPointer because the last case deletes the container; deleting its null data()
        // at the end is then a no-op.
        QPointer<View> container = new View(QRectF(0, 0, 375, 300), window.get());
        container->show();
        auto* field = new TextField(QRectF(10, 100, 200, 40), container);
        auto* button = new QPushButton(QStringLiteral("OK"), window.get());
        button->setFocusPolicy(Qt::StrongFocus);
        button->show();
        ASSERT_TRUE(field->becomeFirstResponder());
        keyboard()->finishAnimation();

        KeyboardLog log;
        ASSERT_TRUE(field->lineEdit()->hasFocus());
        c.end(field, button);
        QCoreApplication::processEvents(); // a destroyed input's keyboard goes on the next turn
        EXPECT_FALSE(keyboard()->isOpen());
        // Only the first two names are required in every case.
        EXPECT_EQ(log.names().mid(0, 2), (QStringList{ "willChangeFrame", "willHide" }));
        EXPECT_EQ(TextInput::firstResponder(window.get()), nullptr);
        delete button;
        delete container.data();
    }
}

TEST_F(KeyboardTest, ItsKeysTypeAndItsReturnKeyAsksTheField)
{
    TextField* field = addField();
    field->setReturnKeyType(TextInput::ReturnKeyType::Search);
    QSignalSpy returns(field, &TextField::editingDidEndOnExit);
    ASSERT_TRUE(field->becomeFirstResponder());
    Keyboard* keyboard = this->keyboard();
    keyboard->finishAnimation();
    EXPECT_EQ(keyboard->returnKeyTitle(), QStringLiteral("搜索"));

    // The letter keys sit where a phone has them: q w e r t y … on the top row.
    const QRectF returnKey = keyboard->returnKeyRect();
    ASSERT_FALSE(returnKey.isEmpty());
    // Ten keys share the width less 6, a pitch of 36.9; 2.5 pitches is the centre of the third key
    // and rounds to x 92, on the row at y 30.
    const qreal keyPitch = (375 - 6) / 10.0;
    QTest::mouseClick(keyboard, Qt::LeftButton, {}, QPoint(qRound(keyPitch * 2.5), 30)); // "e"
    // Tapping the return key emits editingDidEndOnExit once and types no character, so the text
    // stays "e".
    QTest::mouseClick(keyboard, Qt::LeftButton, {}, returnKey.center().toPoint());
    EXPECT_EQ(field->text(), QStringLiteral("e"));
    EXPECT_EQ(returns.count(), 1);

    TextField* digits = addField(KeyboardType::NumberPad, 200);
    ASSERT_TRUE(digits->becomeFirstResponder());
    EXPECT_TRUE(keyboard->returnKeyRect().isEmpty()) << "the number pad has no return key";
}

TEST_F(KeyboardTest, AWindowBecomingActiveStartsNoEditing)
{
    auto other = std::make_unique<Window>();
    auto* field = new TextField(QRectF(10, 100, 200, 40), other.get());
    other->show();
    // Activating the second window must not make its field first responder; existingForWindow may
    // return null, which the && guards before isOpen is read.
    QApplication::setActiveWindow(other.get());
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(Keyboard::existingForWindow(other.get()) && Keyboard::existingForWindow(other.get())->isOpen());
    // Makes the fixture's window active again.
    QApplication::setActiveWindow(window.get());
}

TEST_F(KeyboardTest, StaysAboveViewsAddedWhileItIsUp)
{
    TextField* field = addField();
    ASSERT_TRUE(field->becomeFirstResponder());
    auto* cover = new View(QRectF(0, 0, 375, 667), window.get());
    cover->show();
    QCoreApplication::processEvents();
    // For widgets, children() follows stacking order with later children drawn above, so the
    // keyboard must come after the cover that was added while it was up.
    const QList<QObject*> stack = window->children();
    EXPECT_GT(stack.indexOf(keyboard()), stack.indexOf(cover));
}

} // namespace
