/*
 * Drives the apply form for its tests. Each test starts from a fresh app frame with a logged-in
 * session and a reset local payment client, and every "PAY_FINISH" notification is recorded. A
 * test scripts the server replies it needs (the write-info fields, the join, the signing), then
 * pushes InfoEditViewController on the first stack and works it by taps through the window and
 * typed keys. `open` scripts the "JoinWriteInfo" reply before pushing, then waits for the Editing
 * state and for the spinner to go. `screen` is a QPointer, so the waits treat a destroyed
 * controller as absent instead of touching it.
 */
#include "ApplyFormScreen.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>


#include "activities/apply/InfoEditView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/session/LoginInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/input/Keyboard.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "support/Spinner.h"
#include "support/Taps.h"
#include "support/WaitUntil.h"

namespace {

} // namespace

// Defaults first, then each key of `changes` is inserted, replacing a default or adding a new key.
// For example {"isFee": 2} leaves the number 2 where the text "1" was.
QJsonObject ApplyFormScreen::activity(const QJsonObject& changes)
{
    QJsonObject object{ { "actInfoId", "A1" }, { "title", "见面会" }, { "goods", "门票" }, { "memo", "见面会介绍" }, { "isFee", "1" },
        { "rmb", "0.1" }, { "point", "0" }, { "goodsNum", 10 }, { "goodsLimit", 5 }, { "salesStatus", 0 }, { "joinStatus", 3 } };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QString ApplyFormScreen::orderString(const QString& orderNo, const QString& amount)
{
    // `%1` and `%2` take the order number and amount: ("O-1", "0.30") gives out_trade_no="O-1" and
    // total_fee="0.30".
    return QStringLiteral(R"(partner="2088"&out_trade_no="%1"&subject="门票"&total_fee="%2"&sign="c2lnbg==")").arg(orderNo, amount);
}

// Order matters: the base fixture comes first, and the frame must exist before its window is made
// active and the user logs in. The observer object only serves as the subscription's owner; each
// notification's user info is appended.
void ApplyFormScreen::SetUp()
{
    ApiTestFixture::SetUp();
    frame = std::make_unique<AppFrame>();
    QApplication::setActiveWindow(frame->window());
    logIn();
    payment()->reset();
    m_observer = std::make_unique<QObject>();
    NotificationCenter::defaultCenter()->addObserver(
        m_observer.get(), QStringLiteral("PAY_FINISH"), [this](const Notification& notification) { m_payFinishes << notification.userInfo; });
}

void ApplyFormScreen::TearDown()
{
    // Undoes SetUp in reverse order, resetting the payment client again so no state reaches the
    // next test.
    m_observer.reset();
    frame.reset();
    payment()->reset();
    ApiTestFixture::TearDown();
}

// The shared client is read as the local client whose state SetUp and TearDown reset.
LocalPaymentClient* ApplyFormScreen::payment() const { return static_cast<LocalPaymentClient*>(PaymentClient::shared()); }

InfoEditView* ApplyFormScreen::form() const { return screen->infoEditView(); }

void ApplyFormScreen::push(const QJsonObject& object)
{
    // The record is shared with the controller, so a test inspects the same model the form uses.
    record = std::make_shared<ActDetailModel>(ActDetailModel::instanceFromDict(object));
    auto* controller = new InfoEditViewController;
    controller->setActDetailModel(record);
    controller->setHidesBottomBarWhenPushed(true);
    screen = controller;
    // Pushed without animation, so there is no transition to wait out.
    frame->stack(0)->pushViewController(controller, false);
}

void ApplyFormScreen::open(const QJsonObject& object, const std::optional<QString>& optionMap)
{
    QJsonObject data;
    // With no optionMap the key is left out entirely, which differs from sending an empty string.
    if (optionMap)
        data.insert("optionMap", *optionMap);
    server.setEnvelope(QStringLiteral("JoinWriteInfo"), 0, data);
    push(object);
    ASSERT_TRUE(waitForState(InfoEditViewController::State::Editing));
    ASSERT_TRUE(waitForHudGone());
}

void ApplyFormScreen::scriptJoin(const QString& actJoinId)
{
    server.setEnvelope(QStringLiteral("JoinAct"), 0, QJsonObject{ { "actJoinId", actJoinId } });
    // Both join calls answer with the same id, so a script works whichever one the form sends for
    // money or points.
    server.setEnvelope(QStringLiteral("JoinActByPoint"), 0, QJsonObject{ { "actJoinId", actJoinId } });
    server.setEnvelope(QStringLiteral("ActPayBack"), 0);
}

void ApplyFormScreen::scriptSigning(const QString& orderNo, const QString& amount)
{
    server.setEnvelope(QStringLiteral("AlipaySign"), 0, QJsonObject{ { "orderInfo", orderString(orderNo, amount) }, { "orderNo", orderNo } });
}

void ApplyFormScreen::fillContacts(const QString& name, const QString& phone)
{
    // A field can be missing when the form built no row for it, so null pointers are skipped.
    if (TextField* field = form()->nameTF())
        field->setText(name);
    if (TextField* field = form()->phoneTF())
        field->setText(phone);
}

void ApplyFormScreen::tapView(QWidget* view) { tapThroughWindow(view); }

void ApplyFormScreen::tapSubmit() { tapView(form()->submitBtn()); }

void ApplyFormScreen::typeInto(TextField* field, const QString& text)
{
    ASSERT_TRUE(field->becomeFirstResponder());
    // Each character becomes one key click on the field's QLineEdit, once the field has become
    // first responder.
    for (const QChar c : text)
        QTest::keyClick(field->lineEdit(), c.toLatin1());
}

bool ApplyFormScreen::hudShowing() const
{
    return spinnerShowing(frame->window());
}

bool ApplyFormScreen::waitForHudGone(int timeoutMs) const
{
    return waitForSpinnerGone(frame->window(), timeoutMs);
}

bool ApplyFormScreen::waitForState(InfoEditViewController::State state, int timeoutMs) const
{
    // While the controller is gone the condition stays false, so the wait runs to its timeout.
    return waitUntil([this, state] { return screen && screen->state() == state; }, timeoutMs);
}

bool ApplyFormScreen::waitForClosed(int timeoutMs) const
{
    // Closed means either destroyed, or no longer the top controller of the first stack.
    return waitUntil([this] { return !screen || frame->stack(0)->topViewController() != screen.data(); }, timeoutMs);
}
