// The apply form pushed on the home stack of the application's frame, talking to the scripted
// server and paying through the payment client of this machine, with the helpers its tests share:
// activity records, scripted replies, taps through the window, typing and what the screen shows.
#pragma once

#include "support/ApiTestFixture.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>

#include "activities/apply/InfoEditViewController.h"
#include "activities/records/ActDetailModel.h"

class InfoEditView;
class LocalPaymentClient;
class TextField;

class ApplyFormScreen : public ApiTestFixture
{
public:
    // An activity open for joining, 10 in stock and 5 at most an order; `changes` replace keys.
    static QJsonObject activity(const QJsonObject& changes = {});
    static QJsonObject moneyActivity(const char* rmb = "0.1") { return activity({ { "isFee", "1" }, { "rmb", rmb }, { "point", "0" } }); }
    static QJsonObject pointsActivity(int point = 300) { return activity({ { "isFee", 2 }, { "rmb", 0 }, { "point", point } }); }
    static QJsonObject freeActivity() { return activity({ { "isFee", "0" }, { "rmb", "0" }, { "point", "0" } }); }
    // A signed order string naming the order, the goods and the amount.
    static QString orderString(const QString& orderNo, const QString& amount);

protected:
    void SetUp() override;
    void TearDown() override;

    // Scripts the required fields ("optionMap"; none: the key is left out) and pushes the form for
    // the record, then waits until its rows are built.
    void open(const QJsonObject& record, const std::optional<QString>& optionMap = QStringLiteral("real_name,phone"));
    // Pushes the form without waiting.
    void push(const QJsonObject& record);
    // Scripts a successful join, signing (for money) and report.
    void scriptJoin(const QString& actJoinId = QStringLiteral("J9"));
    void scriptSigning(const QString& orderNo = QStringLiteral("O-1"), const QString& amount = QStringLiteral("0.30"));
    void fillContacts(const QString& name = QStringLiteral("张小星"), const QString& phone = QStringLiteral("13900000000"));

    void tapView(QWidget* view);
    void tapSubmit();
    // Types into a field as a user does: it becomes the first responder and gets the keys.
    void typeInto(TextField* field, const QString& text);

    bool hudShowing() const;
    bool waitForHudGone(int timeoutMs = patienceMs()) const;
    bool waitForState(InfoEditViewController::State state, int timeoutMs = patienceMs()) const;
    bool waitForClosed(int timeoutMs = patienceMs()) const;
    QStringList toasts() const { return frame->toastTexts(); }
    // The user info of every "PAY_FINISH" posted since SetUp; an empty map for one without.
    QList<QVariantMap> payFinishes() const { return m_payFinishes; }
    LocalPaymentClient* payment() const;
    InfoEditView* form() const;

    std::unique_ptr<AppFrame> frame;
    QPointer<InfoEditViewController> screen;
    std::shared_ptr<ActDetailModel> record;

private:
    std::unique_ptr<QObject> m_observer;
    QList<QVariantMap> m_payFinishes;
};
