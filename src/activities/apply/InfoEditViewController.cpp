#include "activities/apply/InfoEditViewController.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "activities/apply/InfoEditView.h"
#include "activities/records/YuanAmount.h"
#include "core/chrome/BackBarButton.h"
#include "core/config/AppConfig.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"

#include <QLabel>

namespace {

const QString kPayFinish = QStringLiteral("PAY_FINISH");
const QString kResponseCodeKey = QStringLiteral("responseCode");
const QString kNetworkTrouble = QStringLiteral("网络好像开小差了~");
const QString kPaidStatus = QStringLiteral("9000");
const QString kOrderMismatch = QStringLiteral("订单信息不符，未支付");
const QString kJoinKey = QStringLiteral("join");
const QString kSignKey = QStringLiteral("sign");

// A text parameter that the server always finds, even when the record has no value there.
QString sent(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QString fieldText(const TextField* field) { return field ? field->text() : QStringLiteral(""); }

} // namespace

InfoEditViewController::InfoEditViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("InfoEditViewController"));
}

InfoEditViewController::~InfoEditViewController()
{
    // Released without having left the stack first (the whole window goes): the spinner of a step
    // still running goes with the screen, and nothing more is said.
    if (m_state == State::LoadingFields || m_state == State::Joining || m_state == State::Signing)
        MyTools::dismissHUDShownFor(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void InfoEditViewController::viewDidDisappear(bool)
{
    // Covered by the tasks screen the form stays; taken off the stack (the back button or the
    // swipe from the edge) it ends the step under way.
    NavigationController* navigation = navigationController();
    if (!navigation || !navigation->viewControllers().contains(this))
        endStepOnLeaving();
}

QString InfoEditViewController::stateName(State state)
{
    switch (state) {
    case State::LoadingFields:
        return QStringLiteral("loading fields");
    case State::Editing:
        return QStringLiteral("editing");
    case State::Joining:
        return QStringLiteral("joining");
    case State::Signing:
        return QStringLiteral("signing");
    case State::Paying:
        return QStringLiteral("paying");
    case State::Reporting:
        return QStringLiteral("reporting");
    case State::Closed:
        break;
    }
    return QStringLiteral("closed");
}

const QStringList& InfoEditViewController::defaultRequiredFields()
{
    static const QStringList fields{ QStringLiteral("real_name"), QStringLiteral("phone"), QStringLiteral("address"), QStringLiteral("card_id"),
        QStringLiteral("memo") };
    return fields;
}

QStringList InfoEditViewController::requiredFieldsFromOptionMap(const QString& optionMap)
{
    QStringList keys;
    for (const QString& entry : optionMap.split(QLatin1Char(','))) {
        const QString key = entry.section(QLatin1Char('-'), 0, 0);
        if (!key.isEmpty())
            keys << key;
    }
    return keys;
}

void InfoEditViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kGreyPageBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("报名信息")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);

    m_requiredFieldAry = defaultRequiredFields();
    NotificationCenter::defaultCenter()->addObserver(this, kPayFinish, [this](const Notification& notification) { payFinish(notification); });

    m_infoEditView = new InfoEditView(view());
    m_infoEditView->setDelegate(this);
    m_infoEditView->submitBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { submitBtnClick(); }));
    m_infoEditView->moreIntegralBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { moreIntegralBtnClick(); }));
    // The form shows the record and reports the totals of its first quantity at once.
    m_infoEditView->setActModel(m_actDetailModel ? m_actDetailModel : std::make_shared<ActDetailModel>());
    getJoinWriteInfoData();
}

void InfoEditViewController::setState(State state)
{
    m_state = state;
    const bool requestRuns = state == State::Joining || state == State::Signing || state == State::Reporting;
    holdStepper(requestRuns || m_joinAwaitsSigning);
}

void InfoEditViewController::holdStepper(bool held)
{
    if (!m_infoEditView)
        return;
    for (QWidget* part : std::initializer_list<QWidget*>{ m_infoEditView->minusBtn(), m_infoEditView->addBtn(), m_infoEditView->numTF() }) {
        if (part)
            part->setEnabled(!held);
    }
}

void InfoEditViewController::toast(const QString& text) const { MyTools::showTextHUDInView(MyTools::getMainWindow(), text); }

void InfoEditViewController::getJoinWriteInfoData()
{
    setState(State::LoadingFields);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const RequestTicket ticket = m_requests.renew(QStringLiteral("writeInfo"));
    ticket.keep(NetworkManager::getRequestForActJoinWriteInfoWithActID(sent(m_infoEditView->actModel()->actInfoID),
        ticket.guard([this](const ApiReply& reply) {
            if (reply.isSuccess())
                m_requiredFieldAry = requiredFieldsFromOptionMap(sent(JsonText::asSent(reply.data().toObject(), QStringLiteral("optionMap"))));
            loadJoinWriteInfoDataEnd();
        }),
        ticket.guardFailure([this] { loadJoinWriteInfoDataEnd(); })));
}

void InfoEditViewController::loadJoinWriteInfoDataEnd()
{
    MyTools::dismissHUDShownFor(this);
    m_infoEditView->refreshContactInfoView(m_requiredFieldAry);
    for (TextField* field : { m_infoEditView->nameTF(), m_infoEditView->phoneTF(), m_infoEditView->addressTF() }) {
        if (field)
            field->setDelegate(this);
    }
    setState(State::Editing);
}

std::optional<QString> InfoEditViewController::failedCheck() const
{
    if (JsonText::integerFromText(m_infoEditView->numTF()->text()) < 1)
        return QStringLiteral("购买数量不能少于1!");
    // A balance that holds no digits, or a negative one, buys nothing.
    const qint64 balance = std::max<qint64>(JsonText::integerFromText(LoginInfo::sharedInstance().userAllPoint()), 0);
    if (quint64(balance) < m_totalIntegral)
        return QStringLiteral("积分余额不足!");
    if (const TextField* name = m_infoEditView->nameTF(); name && name->text().isEmpty())
        return QStringLiteral("姓名不能为空!");
    if (const TextField* phone = m_infoEditView->phoneTF()) {
        if (phone->text().isEmpty())
            return QStringLiteral("手机号不能为空!");
        if (!MyTools::validatePhone(phone->text()))
            return QStringLiteral("请输入正确的手机号!");
    }
    if (const TextField* address = m_infoEditView->addressTF(); address && address->text().isEmpty())
        return QStringLiteral("收货地址不能为空!");
    if (const TextField* card = m_infoEditView->idCardTF()) {
        if (card->text().isEmpty())
            return QStringLiteral("身份证号不能为空!");
        if (!MyTools::validateIDCard(card->text()))
            return QStringLiteral("请输入正确的身份证号!");
    }
    if (const TextField* notes = m_infoEditView->notesTF(); notes && notes->text().isEmpty())
        return QStringLiteral("备注不能为空!");
    return std::nullopt;
}

void InfoEditViewController::submitBtnClick()
{
    // A tap while a request of the form runs would send a second join for the same form.
    if (m_state != State::Editing && m_state != State::Paying)
        return;
    // The quantity being typed counts as it will stand once its editing ends.
    TextInput::endEditing(m_infoEditView, true);
    if (m_state == State::Editing && m_joinAwaitsSigning) {
        MyTools::showHUDInView(MyTools::getMainWindow(), this);
        orderSigner();
        return;
    }
    if (const std::optional<QString> message = failedCheck()) {
        toast(*message);
        return;
    }
    m_submittedPriceCents = m_totalPriceCents;
    m_submittedIntegral = m_totalIntegral;
    joinActivity();
}

void InfoEditViewController::joinActivity()
{
    setState(State::Joining);
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    const ActDetailModel& model = *m_infoEditView->actModel();
    const QString session = LoginInfo::sharedInstance().session();
    m_sends.send(kJoinKey,
        NetworkManager::getRequestForJoinActWithActID(sent(model.actInfoID), m_infoEditView->numTF()->text(), fieldText(m_infoEditView->nameTF()),
            fieldText(m_infoEditView->phoneTF()), fieldText(m_infoEditView->idCardTF()), fieldText(m_infoEditView->addressTF()),
            fieldText(m_infoEditView->notesTF()), sent(model.actJoinID), model.fee() == ActDetailModel::Fee::Points),
        [this, session](const ApiReply& reply) { joinReplied(reply, session); },
        { [this] { stepEnded(); }, [this](const HttpError&) { toast(kNetworkTrouble); } });
}

void InfoEditViewController::joinReplied(const ApiReply& reply, const QString& session)
{
    if (!reply.isSuccess()) {
        MyTools::dismissHUDShownFor(this);
        toast(reply.message());
        setState(State::Editing);
        return;
    }
    // The points are spent with the join, before any payment, from the account that joined.
    if (LoginInfo::isCurrentSession(session)) {
        LoginInfo& account = LoginInfo::sharedInstance();
        const qint64 balance = JsonText::integerFromText(account.userAllPoint());
        const qint64 spent
            = m_submittedIntegral > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(m_submittedIntegral);
        qint64 left = 0;
        if (__builtin_sub_overflow(balance, spent, &left))
            left = std::numeric_limits<qint64>::min();
        account.setUserAllPoint(QString::number(left));
    }
    // The detail screen holds the same record and so sees the new join at once.
    m_infoEditView->actModel()->actJoinID = sent(JsonText::asSent(reply.data().toObject(), QStringLiteral("actJoinId")));
    if (m_submittedPriceCents > 0) {
        m_joinAwaitsSigning = true;
        orderSigner();
        return;
    }
    MyTools::dismissHUDShownFor(this);
    toast(QStringLiteral("报名成功!"));
    NotificationCenter::defaultCenter()->postNotification(kPayFinish);
    close();
}

void InfoEditViewController::stepEnded()
{
    MyTools::dismissHUDShownFor(this);
    setState(State::Editing);
}

void InfoEditViewController::orderSigner()
{
    setState(State::Signing);
    const ActDetailModel& model = *m_infoEditView->actModel();
    m_sends.send(kSignKey,
        NetworkManager::getRequestForOrderSignerWithTitle(
            sent(model.goods), sent(model.memo), YuanAmount::text(m_submittedPriceCents), sent(model.actJoinID)),
        [this](const ApiReply& reply) { signReplied(reply); }, { [this] { stepEnded(); }, [this](const HttpError&) { toast(kNetworkTrouble); } });
}

void InfoEditViewController::signReplied(const ApiReply& reply)
{
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess()) {
        toast(reply.message());
        setState(State::Editing);
        return;
    }
    const QJsonObject data = reply.data().toObject();
    const QString orderInfo = sent(JsonText::asSent(data, QStringLiteral("orderInfo")));
    const QString orderNo = sent(JsonText::asSent(data, QStringLiteral("orderNo")));
    // The payment service pays what the order states: an order for another amount, or another
    // order, is not the one the user confirmed.
    if (!signedOrderIsTheConfirmedOne(orderInfo, orderNo)) {
        qWarning().noquote() << "the signed order differs from the order confirmed; nothing was paid";
        toast(kOrderMismatch);
        setState(State::Editing);
        return;
    }
    m_orderInfo = orderInfo;
    m_orderNo = orderNo;
    payForOrder();
}

bool InfoEditViewController::signedOrderIsTheConfirmedOne(const QString& orderInfo, const QString& orderNo) const
{
    static const QRegularExpression kYuan(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
    const QString statedNo = PaymentClient::valueOfOrderString(orderInfo, PaymentClient::kOrderNumberKey);
    const QString statedAmount = PaymentClient::valueOfOrderString(orderInfo, PaymentClient::kAmountKey);
    return !orderNo.isEmpty() && statedNo == orderNo && kYuan.match(statedAmount).hasMatch()
           && YuanAmount::centsFromText(statedAmount) == m_submittedPriceCents;
}

void InfoEditViewController::payForOrder()
{
    // The result is posted whether or not the screen is still there: the detail screen reloads on it.
    const bool taken = PaymentClient::shared()->payOrder(m_orderInfo, AppConfig::urlScheme(), [](const QVariantMap& result) {
        NotificationCenter::defaultCenter()->postNotification(
            kPayFinish, nullptr, { { kResponseCodeKey, result.value(QStringLiteral("resultStatus")).toString() } });
    });
    // An order the client cannot pay (no order in it) would never be answered: the signing failed.
    if (!taken) {
        toast(kNetworkTrouble);
        setState(State::Editing);
        return;
    }
    // Paying only once the client has the order: an earlier payment that the client ends as it
    // takes this one answers while the form is still signing, and is not taken for this one's.
    m_joinAwaitsSigning = false;
    setState(State::Paying);
}

void InfoEditViewController::payFinish(const Notification& notification)
{
    // The free join's own notice carries nothing; a result outside a payment, or a second result
    // of the same payment (the completion and the result address both answering), is not ours.
    if (notification.userInfo.isEmpty() || m_state != State::Paying)
        return;
    m_responseCode = notification.userInfo.value(kResponseCodeKey).toString();
    setState(State::Reporting);
    // The status is a code word, not a number: "9000abc" or " +9000" is no payment.
    if (m_responseCode == kPaidStatus)
        toast(QStringLiteral("支付成功!"));
    orderPayBack();
}

void InfoEditViewController::orderPayBack()
{
    MyTools::showHUDInView(MyTools::getMainWindow(), this);
    // Not kept: the report goes out even when the user leaves. Its end hides the spinner, compared
    // only (a screen gone meanwhile has taken its spinner along), and closes the form, however the
    // report ends: the payment has had its result, and a new submit would join once more.
    const auto ended = [owner = static_cast<const QObject*>(this), closeScreen = guardedCallback(this, [this] { reportEnded(); })] {
        MyTools::dismissHUDShownFor(owner);
        closeScreen();
    };
    // The join is the server's once it has the report: only then does the activity show it, so
    // the notice that ends a join goes out again when the report has been answered or has failed.
    // An expired session or a cancellation announces nothing: the reload the notice starts would
    // be sent in a session that is over.
    const auto announce = [] { NotificationCenter::defaultCenter()->postNotification(kPayFinish); };
    // One report per order, whichever screen asks.
    const bool sent = SingleSend::detached().send(QStringLiteral("ActPayBack/") + m_orderNo,
        NetworkManager::getRequestForActPayBackWithResponseCode(m_responseCode, m_orderNo),
        [ended, announce](const ApiReply&) {
            announce();
            ended();
        },
        { ended, [announce](const HttpError&) { announce(); } });
    // Another form reports this order already (one left while its report ran): that report
    // announces the join's end when it ends, and this form has nothing more to do.
    if (!sent)
        ended();
}

void InfoEditViewController::reportEnded()
{
    if (m_state == State::Reporting)
        close();
}

void InfoEditViewController::close()
{
    setState(State::Closed);
    m_requests.cancelAll();
    if (NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void InfoEditViewController::endStepOnLeaving()
{
    switch (m_state) {
    case State::LoadingFields:
    case State::Signing:
        MyTools::dismissHUDShownFor(this);
        break;
    case State::Joining:
        MyTools::dismissHUDShownFor(this);
        toast(kNetworkTrouble);
        break;
    case State::Editing:
    case State::Paying:
    case State::Reporting:
    case State::Closed:
        break;
    }
    m_requests.cancelAll();
    setState(State::Closed);
}

void InfoEditViewController::leftBarButtonItemClick()
{
    endStepOnLeaving();
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void InfoEditViewController::moreIntegralBtnClick() { Router::open(Route::to(Destination::TaskList), navigationController()); }

void InfoEditViewController::infoEditViewTotalPriceChangedTotalIntegralChanged(InfoEditView*, qint64 totalPriceCents, quint64 totalIntegral)
{
    m_totalPriceCents = totalPriceCents;
    m_totalIntegral = totalIntegral;
}

bool InfoEditViewController::textFieldShouldBeginEditing(TextField*) { return true; }

bool InfoEditViewController::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}
