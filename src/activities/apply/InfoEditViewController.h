#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "activities/apply/InfoEditViewDelegate.h"
#include "activities/records/ActDetailModel.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/input/TextFieldDelegate.h"

class ApiReply;
class InfoEditView;
struct Notification;

// The apply and buy screen of an activity, titled "报名信息": it asks which contact rows the
// activity needs, checks the form, registers the join ("JoinAct", or "JoinActByPoint" for a
// points activity), has the server sign an order when money is due, hands it to the payment client
// and reports the result ("ActPayBack"). Each run of these steps is one state of the screen; a
// state takes only the answers it waits for, so a late reply, a second payment result or a tap
// while a request runs changes nothing. Both endings post "PAY_FINISH", on which the activity
// detail screen reloads.
class InfoEditViewController : public ViewController, public InfoEditViewDelegate, public TextFieldDelegate
{
    Q_OBJECT
public:
    enum class State { LoadingFields, Editing, Joining, Signing, Paying, Reporting, Closed };
    Q_ENUM(State)

    explicit InfoEditViewController(QObject* parent = nullptr);
    ~InfoEditViewController() override;

    // The opener's detail record, shared: a successful join writes its id back into it.
    std::shared_ptr<ActDetailModel> actDetailModel() const { return m_actDetailModel; }
    void setActDetailModel(const std::shared_ptr<ActDetailModel>& model) { m_actDetailModel = model; }

    State state() const { return m_state; }
    InfoEditView* infoEditView() const { return m_infoEditView; }
    QStringList requiredFieldAry() const { return m_requiredFieldAry; }
    qint64 totalPriceCents() const { return m_totalPriceCents; }
    quint64 totalIntegral() const { return m_totalIntegral; }
    QString orderNo() const { return m_orderNo; }
    QString orderInfo() const { return m_orderInfo; }
    QString responseCode() const { return m_responseCode; }

    void getJoinWriteInfoData();
    void submitBtnClick();
    void moreIntegralBtnClick();
    void leftBarButtonItemClick();

    void infoEditViewTotalPriceChangedTotalIntegralChanged(InfoEditView* view, qint64 totalPriceCents, quint64 totalIntegral) override;
    bool textFieldShouldBeginEditing(TextField* textField) override;
    bool textFieldShouldReturn(TextField* textField) override;

    static QString stateName(State state);
    static const QStringList& defaultRequiredFields();
    // The contact keys of an "optionMap": each entry up to its first "-", in order; empty entries
    // name no row.
    static QStringList requiredFieldsFromOptionMap(const QString& optionMap);

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void loadJoinWriteInfoDataEnd();
    // The first failed check's message, or nothing when the form may be sent.
    std::optional<QString> failedCheck() const;
    void joinActivity();
    // `session`: the one the join was sent in; the points it spent are taken off that account only.
    void joinReplied(const ApiReply& reply, const QString& session);
    // A join or a signing failed: the form is the user's again, without its spinner.
    void stepEnded();
    void orderSigner();
    void signReplied(const ApiReply& reply);
    // The signed order states the number the server gave it and the price the user confirmed.
    bool signedOrderIsTheConfirmedOne(const QString& orderInfo, const QString& orderNo) const;
    void payForOrder();
    void payFinish(const Notification& notification);
    void orderPayBack();
    // The report ended, in any way: the form closes, unless it was left meanwhile.
    void reportEnded();
    void close();
    // What leaving the screen in the middle of a step owes the user: the spinner goes, and a join
    // cut short says so.
    void endStepOnLeaving();
    void setState(State state);
    // The quantity stepper takes no input while a request runs, nor once a join stands: what the
    // server took is what is signed.
    void holdStepper(bool held);
    void toast(const QString& text) const;

    RequestScope m_requests;
    SingleSend m_sends{ m_requests };
    State m_state = State::LoadingFields;
    QStringList m_requiredFieldAry;
    qint64 m_totalPriceCents = 0;
    quint64 m_totalIntegral = 0;
    // The totals of the form as it was submitted: the join spends these points and the order is
    // signed for this price, whatever the form shows meanwhile.
    qint64 m_submittedPriceCents = 0;
    quint64 m_submittedIntegral = 0;
    // A join the server accepted whose order is still to be signed: a new submit signs it again
    // instead of joining once more.
    bool m_joinAwaitsSigning = false;
    QString m_orderNo;
    QString m_orderInfo;
    QString m_responseCode;
    InfoEditView* m_infoEditView = nullptr;
    std::shared_ptr<ActDetailModel> m_actDetailModel;
};
