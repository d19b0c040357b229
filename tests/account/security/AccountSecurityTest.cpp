// The account security screens against the scripted server: the two rows by the bound phone, the
// password change with both passwords in transfer form, its refusal, its transport failure and an
// expired session, and the show and clear buttons of the password fields.
#include "account/register/RegisterViewController.h"
#include "account/security/BindingPhoneCell.h"
#include "account/security/BindingPhoneViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/RowName.h"
#include "support/Taps.h"
#include "support/Typing.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// The action name the scripted server keys its replies and recorded requests on. Every password
// change test below scripts and inspects this one action.
const QString kChange = QStringLiteral("UpdateUserPasswordByMD5");

// Builds a reply the server drops before answering, so the client gets a transport failure instead
// of an envelope. The failure rows of the parameterised suite use it.
ScriptedReply dropped()
{
    ScriptedReply reply;
    reply.drop = ScriptedReply::Drop::BeforeReply;
    return reply;
}

// Six random characters, then the MD5 of the password.
bool isTransferFormOf(const QString& sent, const QString& password)
{
    // The prefix must be exactly six characters, each a digit or a lowercase letter. Anything
    // else, such as capitals or punctuation, fails the match.
    static const QRegularExpression prefix(QStringLiteral("^[0-9a-z]{6}$"));
    // The password is hashed as UTF-8 bytes, which matters for the non-Latin new password in the
    // success test. toHex yields 32 lowercase hex digits, so a valid transfer form is 6 + 32 = 38
    // characters.
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
    // Checking the length first makes a longer or shorter value fail even when its first six
    // characters and a suffix would otherwise line up.
    return sent.size() == 38 && prefix.match(sent.left(6)).hasMatch() && sent.mid(6) == md5;
}

// Each test gets a fresh frame and a session logged in as S-3 with user u3. The tests expect S-3
// in the "se" parameter of every change request.
class AccountSecurityTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        // The login comes after the frame is built, so the frame exists when the session starts.
        logIn(QStringLiteral("S-3"), QStringLiteral("u3"));
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the frame and its screens go before the
        // base fixture is torn down.
        frame.reset();
        ApiTestFixture::TearDown();
    }

    template<class Screen>
    Screen* push()
    {
        // Pushes a new screen without animation onto the first tab's stack. It then waits until
        // the screen is both visible and has loaded its view, so the accessors used afterwards
        // reach built widgets. A timeout is recorded as a failure, but the pointer is still
        // returned.
        auto* screen = new Screen;
        frame->stack(0)->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return frame->stack(0)->visibleViewController() == screen && screen->isViewLoaded(); }));
        return screen;
    }

    static BindingPhoneCell* cell(BindingPhoneViewController* list, int row)
    {
        // Gives null when the row has no cell or the cell is not a BindingPhoneCell, because of
        // the qobject_cast.
        return qobject_cast<BindingPhoneCell*>(list->bindingPhoneTabView()->cellForRowAtIndexPath(IndexPath(0, row)));
    }

    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(AccountSecurityTest, ThePhoneRowShowsTheBoundNumberOrOffersABinding)
{
    // Two rows: with no phone the first row offers a binding, and with a bound phone it offers a
    // rebinding. In both cases the title is the phone itself, which is empty in the first row.
    for (const auto& [phone, detail] :
        { std::pair{ QString(), QStringLiteral("绑定手机") }, std::pair{ QStringLiteral("13800000000"), QStringLiteral("重新绑定") } }) {
        // The phone is set before the push so it is already in the session when the list builds
        // its rows.
        LoginInfo::sharedInstance().setUserPhone(phone);
        auto* list = push<BindingPhoneViewController>();
        ASSERT_EQ(list->bindingPhoneTabView()->numberOfRowsInSection(0), 2);
        EXPECT_EQ(cell(list, 0)->titleLab()->text(), phone);
        EXPECT_EQ(cell(list, 0)->detailLab()->text(), detail);
        EXPECT_EQ(cell(list, 1)->titleLab()->text(), QStringLiteral("修改密码"));
        EXPECT_EQ(cell(list, 1)->detailLab()->text(), QString());
        // Only the first of the two rows shows a separator. The last row hides its own.
        EXPECT_FALSE(cell(list, 0)->separatorLine()->isHidden());
        EXPECT_TRUE(cell(list, 1)->separatorLine()->isHidden());
        // Popping returns the stack to its root, so the next iteration pushes a fresh list instead
        // of stacking two.
        frame->stack(0)->popViewControllerAnimated(false);
    }
}

TEST_F(AccountSecurityTest, ThePasswordRowOpensThePasswordChange)
{
    auto* list = push<BindingPhoneViewController>();
    // The tap goes through the window, so the table's own selection handling runs as it would for
    // a user.
    tapRowThroughWindow(list->bindingPhoneTabView(), IndexPath(0, 1));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ModifyPswViewController*>(frame->stack(0)->topViewController()); }));
}

TEST_F(AccountSecurityTest, BothPasswordsTravelInTransferFormAndSuccessClosesTheScreen)
{
    // An envelope with errorcode 0 and an empty object is what this suite scripts as an accepted
    // change.
    server.setEnvelope(kChange, 0, QJsonObject());
    auto* screen = push<ModifyPswViewController>();
    // The QPointer turns null if the screen is deleted after the delayed close, which the last
    // wait accepts as well as a pop.
    QPointer<ModifyPswViewController> alive(screen);
    // setText fills the fields directly, without simulated typing.
    screen->oldPswTF()->setText(QStringLiteral("old-pass"));
    screen->theNewPswTF()->setText(QStringLiteral("新的pass"));
    QTest::mouseClick(screen->okButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kChange, 1));
    const QMap<QString, QString> params = server.lastRequest(kChange).params;
    EXPECT_EQ(params.value(QStringLiteral("se")), QStringLiteral("S-3"));
    EXPECT_TRUE(isTransferFormOf(params.value(QStringLiteral("oldPassword")), QStringLiteral("old-pass")));
    EXPECT_TRUE(isTransferFormOf(params.value(QStringLiteral("password")), QStringLiteral("新的pass")));
    // The two passwords get separate random prefixes, so equal first six characters would fail
    // here.
    EXPECT_NE(params.value(QStringLiteral("oldPassword")).left(6), params.value(QStringLiteral("password")).left(6));
    // The success toast comes first, and the screen is still on top right after it.
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(ModifyPswViewController::succeededText()); }));
    // Closed 2.5 seconds later.
    EXPECT_EQ(frame->stack(0)->topViewController(), screen);
    // Either outcome shows that the screen has left the top of the stack.
    ASSERT_TRUE(waitUntil([&] { return alive.isNull() || frame->stack(0)->topViewController() != screen; }));
}

TEST_F(AccountSecurityTest, TwoEmptyFieldsAreSentAsWell)
{
    // A refusal with errorcode 2, no data and a message. The screen is expected to show that
    // message as a toast.
    server.setEnvelope(kChange, 2, QJsonValue(QJsonValue::Undefined), QStringLiteral("原密码错误"));
    auto* screen = push<ModifyPswViewController>();
    // Nothing is typed, so this shows that empty fields are not held back on the client side.
    QTest::mouseClick(screen->okButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kChange, 1));
    // An empty new password still goes out as a six-character prefix followed by the hash of no
    // bytes.
    EXPECT_TRUE(isTransferFormOf(server.lastRequest(kChange).params.value(QStringLiteral("password")), QString()));
    ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(QStringLiteral("原密码错误")); }));
}

// One row of the failure suite: the scripted reply, the toast it should produce, and whether the
// screen outlives it.
struct FailedChangeRow
{
    // RowNamed uses this text to name each instantiated test.
    const char* name;
    ScriptedReply reply;
    QString toast;  // empty: nothing shown
    bool staysOpen; // false: an expired session, which returns to the root
};

class FailedPasswordChangeTest : public AccountSecurityTest, public testing::WithParamInterface<FailedChangeRow>
{
};

TEST_P(FailedPasswordChangeTest, TheScreenStaysWithBothTexts)
{
    const FailedChangeRow& row = GetParam();
    // The raw reply is installed as given, which covers both a dropped reply and a literal JSON
    // body.
    server.setReply(kChange, row.reply);
    auto* screen = push<ModifyPswViewController>();
    QPointer<ModifyPswViewController> alive(screen);
    // typeInto sends simulated keystrokes to the inner line edit. The texts read back at the end
    // therefore went through real input.
    typeInto(screen->oldPswTF()->lineEdit(), QStringLiteral("a"));
    typeInto(screen->theNewPswTF()->lineEdit(), QStringLiteral("b"));
    QTest::mouseClick(screen->okButton(), Qt::LeftButton);
    ASSERT_TRUE(server.waitForRequests(kChange, 1));
    // Waiting for the network to go idle makes sure the reply has been handled before anything is
    // checked.
    ASSERT_TRUE(waitForIdleNetwork());
    // The expired-session row has an empty toast, so there is nothing of the screen's own to wait
    // for.
    if (!row.toast.isEmpty()) {
        ASSERT_TRUE(waitUntil([&] { return frame->toastTexts().contains(row.toast); }));
    }
    // No failure row may produce the success text.
    EXPECT_FALSE(frame->toastTexts().contains(ModifyPswViewController::succeededText()));
    // Past the moment a success would close the screen.
    ManualClock clock;
    // Advancing the manual clock one millisecond past the close delay reaches the first moment a
    // scheduled close would run, without sleeping.
    clock.advance(ModifyPswViewController::kCloseMilliseconds + 1);
    // An expired session removes the screen from the stack, or deletes it, and presents the login
    // stack instead.
    if (!row.staysOpen) {
        EXPECT_TRUE(alive.isNull() || !frame->stack(0)->viewControllers().contains(alive.data()));
        EXPECT_TRUE(frame->presentedLoginStack());
        return;
    }
    // In the two failure rows that keep the screen, it must still exist, stay on top, and keep
    // both typed texts.
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(frame->stack(0)->topViewController(), alive.data());
    EXPECT_EQ(screen->oldPswTF()->text(), QStringLiteral("a"));
    EXPECT_EQ(screen->theNewPswTF()->text(), QStringLiteral("b"));
}

// A refusal shows the server's message. A transport failure shows the screen's own failure text.
// Errorcode 1, the expired session, shows nothing from the screen and leaves the stack.
INSTANTIATE_TEST_SUITE_P(Replies, FailedPasswordChangeTest,
    testing::Values(FailedChangeRow{ "refused", ScriptedReply{ R"({"errorcode":2,"message":"原密码错误"})" }, "原密码错误", true },
        FailedChangeRow{ "transport failure", dropped(), ModifyPswViewController::failedText(), true },
        FailedChangeRow{ "expired session", ScriptedReply{ R"({"errorcode":1,"message":"请重新登录"})" }, {}, false }),
    RowNamed());

TEST_F(AccountSecurityTest, TheShowButtonRevealsItsRowAndTheClearButtonEmptiesIt)
{
    auto* screen = push<ModifyPswViewController>();
    // Both fields start masked.
    EXPECT_TRUE(screen->oldPswTF()->isSecureTextEntry());
    EXPECT_TRUE(screen->theNewPswTF()->isSecureTextEntry());
    // Show button 1 belongs to the new-password row. Clicking it selects the button and unmasks
    // only that field, and a second click masks it again.
    QTest::mouseClick(screen->showButton(1), Qt::LeftButton);
    EXPECT_TRUE(screen->showButton(1)->isSelected());
    EXPECT_FALSE(screen->theNewPswTF()->isSecureTextEntry());
    EXPECT_TRUE(screen->oldPswTF()->isSecureTextEntry());
    QTest::mouseClick(screen->showButton(1), Qt::LeftButton);
    EXPECT_TRUE(screen->theNewPswTF()->isSecureTextEntry());

    screen->oldPswTF()->setText(QStringLiteral("x1"));
    screen->theNewPswTF()->setText(QStringLiteral("y2"));
    // Clear button 0 empties only the old-password field and leaves the other field's text as it
    // was.
    QTest::mouseClick(screen->clearButton(0), Qt::LeftButton);
    EXPECT_EQ(screen->oldPswTF()->text(), QString());
    EXPECT_EQ(screen->theNewPswTF()->text(), QStringLiteral("y2"));
}

TEST_F(AccountSecurityTest, ThePhoneRowPresentsTheBindingAndTheListShowsTheNewPhoneAfterwards)
{
    // The loop opens the binding form once without a phone and once with one. isFirstBinding must
    // be true only in the first case, and bindingOrLogin is 0 in both.
    for (const bool bound : { false, true }) {
        LoginInfo::sharedInstance().setUserPhone(bound ? QStringLiteral("13800000000") : QString());
        auto* list = push<BindingPhoneViewController>();
        tapRowThroughWindow(list->bindingPhoneTabView(), IndexPath(0, 0));
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<RegisterViewController*>(list->presentedViewController()); }));
        auto* form = qobject_cast<RegisterViewController*>(list->presentedViewController());
        EXPECT_EQ(form->type(), QStringLiteral("binding"));
        EXPECT_EQ(form->isFirstBinding(), !bound);
        EXPECT_EQ(form->bindingOrLogin(), 0);

        // What the form does after a binding: the session has the phone, then the list refreshes.
        LoginInfo::sharedInstance().setUserPhone(QStringLiteral("13900000000"));
        // The form must carry a refresh callback. Calling it after the session gets a new phone
        // stands for the form's step after a binding, and the list must then show 13900000000 with
        // the rebinding text.
        ASSERT_TRUE(form->refreshUI());
        form->refreshUI()();
        EXPECT_EQ(cell(list, 0)->titleLab()->text(), QStringLiteral("13900000000"));
        EXPECT_EQ(cell(list, 0)->detailLab()->text(), QStringLiteral("重新绑定"));
        // The form is dismissed and its disappearance awaited before the pop, so the next
        // iteration presents onto an unobstructed list.
        list->dismissViewController(false);
        ASSERT_TRUE(waitUntil([&] { return !list->presentedViewController(); }));
        frame->stack(0)->popViewControllerAnimated(false);
    }
}

TEST_F(AccountSecurityTest, ForgottenPasswordPresentsTheReset)
{
    auto* screen = push<ModifyPswViewController>();
    // The forget button presents the register form in its "forgetPwd" mode.
    QTest::mouseClick(screen->forgetButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<RegisterViewController*>(screen->presentedViewController()); }));
    auto* form = qobject_cast<RegisterViewController*>(screen->presentedViewController());
    EXPECT_EQ(form->type(), QStringLiteral("forgetPwd"));
    EXPECT_EQ(form->bindingOrLogin(), 0);
}

namespace {

// The three ways a register form gets presented: from the phone row with no phone, from the phone
// row with a phone, and from the forget button.
enum class Form { FirstBinding, Rebinding, PasswordReset };

struct FormRow
{
    const char* name;
    Form form;
};

class ExpiryOverAFormTest : public AccountSecurityTest, public testing::WithParamInterface<FormRow>
{
protected:
    // The form presented over the screen that opens it, as the user opens it.
    RegisterViewController* openForm()
    {
        // A password reset opens from the change screen's forget button. Either binding opens from
        // row 0 of the list, with the session phone set or cleared beforehand to pick rebinding or
        // first binding.
        ViewController* opener = nullptr;
        if (GetParam().form == Form::PasswordReset) {
            auto* screen = push<ModifyPswViewController>();
            QTest::mouseClick(screen->forgetButton(), Qt::LeftButton);
            opener = screen;
        } else {
            LoginInfo::sharedInstance().setUserPhone(GetParam().form == Form::Rebinding ? QStringLiteral("13800000000") : QString());
            auto* list = push<BindingPhoneViewController>();
            tapRowThroughWindow(list->bindingPhoneTabView(), IndexPath(0, 0));
            opener = list;
        }
        // The wait is an EXPECT, so a timeout still returns. The result is then null, and the
        // caller's ASSERT stops the test.
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<RegisterViewController*>(opener->presentedViewController()); }));
        return qobject_cast<RegisterViewController*>(opener->presentedViewController());
    }
};

} // namespace

// Every screen of the expired session goes, the presented form too, and the login screen shows
// over the tabs themselves.
TEST_P(ExpiryOverAFormTest, TheFormGoesAndTheLoginScreenShows)
{
    // A screen of the session in the other tab's stack, out of sight.
    frame->stack(1)->pushViewController(new ViewController, false);
    // A QPointer, so the later wait can see the form being deleted.
    QPointer<RegisterViewController> form = openForm();
    ASSERT_TRUE(form);

    // The expiry comes from a different request with errorcode 1. The session must end on it even
    // though no account screen sent it.
    server.setJsonReply(QStringLiteral("QueryPointTaskList"), { { "errorcode", 1 } });
    (void)NetworkManager::getRequestScoreForTaskWithSe(LoginInfo::sharedInstance().session(), [](const ApiReply&) {}, {});
    // Once the login stack is presented, the form is waited on until it is deleted.
    ASSERT_TRUE(waitUntil([&] { return frame->presentedLoginStack() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return form.isNull(); }));
    // The login stack is the window's only presented controller, presented by the tabs. The form
    // is therefore gone rather than left underneath it.
    EXPECT_EQ(frame->window()->presentedViewControllers(), QList<ViewController*>{ frame->presentedLoginStack() });
    EXPECT_EQ(frame->presentedLoginStack()->presentingViewController(), static_cast<ViewController*>(frame->tabs()));
    // Both tab stacks are back to their roots, including the hidden screen pushed onto the second
    // tab.
    EXPECT_EQ(frame->stack(0)->viewControllers().size(), 1);
    EXPECT_EQ(frame->stack(1)->viewControllers().size(), 1);
    EXPECT_TRUE(frame->toastTexts().contains(QStringLiteral("请重新登录")));
    EXPECT_FALSE(LoginInfo::isLogin());
}

// Each of the three openers runs the same expiry check.
INSTANTIATE_TEST_SUITE_P(Forms, ExpiryOverAFormTest,
    testing::Values(
        FormRow{ "first binding", Form::FirstBinding }, FormRow{ "rebinding", Form::Rebinding }, FormRow{ "password reset", Form::PasswordReset }),
    RowNamed());
