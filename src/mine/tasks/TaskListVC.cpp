/*
 * Runs the points-task screen. viewDidLoad sets up the navigation bar, starts the load and builds
 * the table with its header and footer. The reply stores the points total in the session, then
 * showLoad fills the header and passes the records to compareArray, which splits them into the
 * table's two sections and sets the sign-in button from the type 3 record. Claims from a row or
 * from the sign-in go through getAwardClickWithModel and SingleSend, and a successful claimArrived
 * loads everything again.
 */
#include "mine/tasks/TaskListVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/style/PaletteMine.h"
#include "core/tools/MyTools.h"
#include "mine/points/ScoreDetailVC.h"
#include "mine/tasks/FindTableFootView.h"
#include "mine/tasks/TaskListCell.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/scroll/IndexPath.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCellIdentifier = u"cell"_s;
// The id a sign-in claim falls back on when its record carries none; see getAwardClickWithModel.
const QString kSignInTypeId = u"1"_s;
constexpr double kHeaderHeight = 174;
constexpr double kSignInWidth = 180;
constexpr double kSignInHeight = 46;

Label* headerLabel(const QRectF& frame, View* parent, qreal fontSize, const QColor& color, const char* name)
{
    return makeLabel(parent, frame, { .fontSize = fontSize, .bold = false, .color = color, .alignment = Qt::AlignHCenter, .name = name, .text = {} });
}

} // namespace

TaskListVC::TaskListVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(u"TaskListVC"_s);
}

TaskListVC::~TaskListVC()
{
    MyTools::dismissHUDShownFor(this);
    // The table may already be gone, hence the QPointer test; the data source and the delegates
    // are detached so that late calls do not reach this screen.
    if (m_taskTableView) {
        m_taskTableView->setDataSource(nullptr);
        m_taskTableView->setDelegate(nullptr);
        // The rows may outlive the screen by a moment while the view goes.
        for (TaskListCell* cell : m_taskTableView->findChildren<TaskListCell*>())
            cell->setDelegate(nullptr);
    }
}

void TaskListVC::viewDidLoad()
{
    loadNavigationBar();
    // The request goes out before buildTable; showLoad writes to the header labels built there and
    // tests the table pointer before reloading.
    requestData();
    buildTable();
}

void TaskListVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(u"积分任务"_s));
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    m_detailButton = new Button(QRectF(0, 0, 30, 15));
    m_detailButton->setObjectName(u"detailButton"_s);
    m_detailButton->setTitle(u"明细"_s);
    m_detailButton->setTitleFontSize(15);
    m_detailButton->setTitleColor(Palette::kRowTitleText);
    m_detailButton->onTouchUpInside(guardedCallback(this, [this](Button*) { detailButtonClick(); }));
    navigationItem()->setRightBarButtonItem(m_detailButton);
}

void TaskListVC::buildTable()
{
    const double w = Screen::width();
    auto* table = new TableView(QRectF(0, 0, w, Screen::height() - 64), TableView::Style::Grouped, view());
    m_taskTableView = table;
    table->setObjectName(u"taskTableView"_s);
    table->setBackgroundColor(Palette::kGreyPageBackground);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setAllowsSelection(false);
    m_tableHeadView = buildHeaderView();
    table->setTableHeaderView(m_tableHeadView);
    m_tableFootView = new FindTableFootView(QRectF(0, 0, w, FindTableFootView::kHeight));
    m_tableFootView->setObjectName(u"tableFootView"_s);
    table->setTableFooterView(m_tableFootView);
    // cellForRowAtIndexPath dequeues its rows with this same identifier.
    table->registerClass<TaskListCell>(kCellIdentifier);
    table->setDataSource(this);
    table->setDelegate(this);
}

View* TaskListVC::buildHeaderView()
{
    const double w = Screen::width();
    auto* header = new ImageView(QRectF(0, 0, w, kHeaderHeight));
    header->setObjectName(u"tableHeadView"_s);
    header->setImage(ImageLibrary::named(u"bg_task"_s));
    header->setUserInteractionEnabled(true);
    m_recordLab = headerLabel(QRectF(0, 26, w, 30), header, 40, Palette::kTaskPointsText, "recordLab");
    auto* caption = headerLabel(QRectF(0, 62, w, 15), header, 15, Palette::kTextOnPicture, "captionLab");
    caption->setText(u"累计积分"_s);
    buildSignInButton(header);
    m_signInNoticeLab = headerLabel(QRectF(0, 150, w, 15), header, 15, Palette::kTextOnPicture, "signInNoticeLab");
    // The streak shows 0 until a load reports signCount.
    setLabAttributeWithLable(m_signInNoticeLab, 0);
    return header;
}

void TaskListVC::buildSignInButton(View* header)
{
    // Centred horizontally: a 180-wide button has its left edge at (screen width - 180) / 2.
    const QRectF frame((Screen::width() - kSignInWidth) / 2, 95, kSignInWidth, kSignInHeight);
    m_signInBtnBg = new Button(frame, header);
    m_signInBtnBg->setObjectName(u"signInBtnBg"_s);
    m_signInBtnBg->setBackgroundImage(ImageLibrary::named(u"btn_task_signin"_s), Button::Normal);
    // Disabled is the signed-in look: changeSignBtnState disables both buttons, so the _pre image
    // and the 已签到 title show, and setAdjustsImageWhenDisabled(false) keeps that image as given.
    m_signInBtnBg->setBackgroundImage(ImageLibrary::named(u"btn_task_signin_pre"_s), Button::Disabled);
    m_signInBtnBg->setAdjustsImageWhenDisabled(false);
    m_signInBtnBg->setTitle(u"签到"_s, Button::Normal);
    m_signInBtnBg->setTitle(u"已签到"_s, Button::Disabled);
    m_signInBtnBg->setTitleColor(Palette::kTaskSignInTitle, Button::Normal);
    m_signInBtnBg->setTitleColor(Palette::kTaskSignInTitle, Button::Disabled);
    m_signInBtnBg->setTitleFontSize(20);
    // The icon's right edge is 20 + 18 = 38, so the title inset below is -(90 - 38) = -52 and the
    // reward button's left inset is 38 + 30 = 68.
    m_signInIcon = new ImageView(QRectF(20, 14, 18, 18), m_signInBtnBg);
    m_signInIcon->setObjectName(u"signInIcon"_s);
    m_signInIcon->setImage(ImageLibrary::named(u"icon_task_signin"_s));
    // Half the button's width less the icon's right edge, so the title sits right of the icon.
    m_signInBtnBg->setTitleEdgeInsets(EdgeInsets(13, -(kSignInWidth / 2 - m_signInIcon->right()), 13, 0));

    // A transparent button over it shows the reward and takes the taps.
    m_signInBtn = new Button(frame, header);
    m_signInBtn->setObjectName(u"signInBtn"_s);
    // Its title stays empty until compareArray writes the reward, so until then only the
    // background button's title shows.
    m_signInBtn->setTitle(QString(), Button::Normal);
    m_signInBtn->setTitle(QString(), Button::Disabled);
    m_signInBtn->setTitleColor(Palette::kTaskRewardHint, Button::Normal);
    m_signInBtn->setTitleFontSize(16);
    m_signInBtn->setTitleEdgeInsets(EdgeInsets(15, m_signInIcon->right() + 30, 15, 0));
    m_signInBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { signInClick(); }));
}

AttributedString TaskListVC::streakText(qint64 signCount)
{
    const QString count = QString::number(signCount);
    const QString text = u"已连续签到 %1 天"_s.arg(count);
    AttributedString styled(text);
    AttributedString::Run whole;
    whole.length = int(text.size());
    whole.color = Palette::kTextOnPicture;
    whole.fontSize = 15;
    styled.addRun(whole);
    AttributedString::Run digits;
    // For signCount 7 the text is "已连续签到 7 天": the first space is at index 5, so the digits start
    // at 6 and run for count.size() = 1; a count of 12 gives length 2.
    digits.start = int(text.indexOf(u' ')) + 1;
    digits.length = int(count.size());
    digits.color = Palette::kTaskPointsText;
    styled.addRun(digits);
    return styled;
}

void TaskListVC::setLabAttributeWithLable(Label* label, qint64 signCount)
{
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Palette::kTextOnPicture);
    label->setFontSize(15);
    label->setAttributedText(streakText(signCount));
}

std::optional<QString> TaskListVC::pointsTotalOf(const QJsonObject& envelope)
{
    // A reply without a total keeps the one the session has: no placeholder word is stored.
    const QString total = JsonText::asSent(envelope, "userAllPoint"_L1);
    if (total.isNull())
        return std::nullopt;
    return total;
}

void TaskListVC::requestData()
{
    MyTools::showHUDInView(view(), this);
    // The points total reaches the session even when the reply comes after the screen has gone,
    // but only the session it was asked for; only the screen's own part waits for the screen.
    auto showOnScreen = m_requests.guard([this](const ApiReply& reply) { showLoad(reply); });
    // Taken now, so that the callback can tell whether the user's session changed while the
    // request ran.
    const QString session = LoginInfo::sharedInstance().session();
    (void)NetworkManager::getRequestScoreForTaskWithSe(
        session,
        [showOnScreen, session](const ApiReply& reply) {
            // The total is stored before showOnScreen runs, so recordLab in showLoad reads the new
            // value; a failed reply or a changed session leaves the stored total as it was.
            if (reply.isSuccess() && LoginInfo::isCurrentSession(session)) {
                if (const std::optional<QString> total = pointsTotalOf(reply.envelope()))
                    LoginInfo::sharedInstance().setUserAllPoint(*total);
            }
            showOnScreen(reply);
        },
        m_requests.guardFailure([this] { MyTools::dismissHUDShownFor(this); }), NetworkManager::listOf<TaskListModel>());
}

void TaskListVC::showLoad(const ApiReply& reply)
{
    // The HUD from requestData goes away whether or not the reply succeeded.
    MyTools::dismissHUDShownFor(this);
    if (!reply.isSuccess())
        return;
    m_recordLab->setText(LoginInfo::sharedInstance().userAllPoint());
    // The header is filled before the data check, so a reply whose data is not an array still
    // updates the total and the streak, then shows its message while the table keeps its previous
    // groups.
    setLabAttributeWithLable(m_signInNoticeLab, JsonText::integer(reply.envelope(), "signCount"_L1));
    if (!reply.data().isArray()) {
        MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
        return;
    }
    m_dataArr = compareArray(reply.records<TaskListModel>());
    if (m_taskTableView)
        m_taskTableView->reloadData();
}

QList<QList<TaskListModel>> TaskListVC::compareArray(const QList<TaskListModel>& records)
{
    // There are always two groups, so the table has two sections even when a load has no tasks of
    // one type; records of any type but 0, 1 and 3 are dropped.
    QList<QList<TaskListModel>> groups(2);
    for (const TaskListModel& record : records) {
        switch (JsonText::integerFromText(record.type)) {
        case 0:
            groups[0].append(record);
            break;
        case 1:
            groups[1].append(record);
            break;
        case 3:
            // When several type 3 records come, the last one is kept as m_signInModel.
            m_signInModel = record;
            // A load never turns the sign-in back on: once signed in, it stays so.
            if (record.isGot == "1"_L1)
                changeSignBtnState();
            else
                m_signInBtn->setTitle(u"（+%1积分）"_s.arg(record.pointAward), Button::Normal);
            break;
        default:
            break;
        }
    }
    return groups;
}

void TaskListVC::changeSignBtnState()
{
    m_signInIcon->setImage(ImageLibrary::named(u"icon_task_signin_pre"_s));
    // The signed-in icon sits at x 42 and is 24 wide, and the title inset of 20 replaces the
    // negative one from buildSignInButton.
    m_signInIcon->setFrame(QRectF(42, 14, 24, 18));
    m_signInBtnBg->setTitleEdgeInsets(EdgeInsets(13, 20, 13, 0));
    m_signInBtnBg->setEnabled(false);
    // Disabling both buttons shows the Disabled titles and image set in buildSignInButton and
    // stops taps from reaching signInClick.
    m_signInBtn->setEnabled(false);
}

void TaskListVC::signInClick()
{
    // Nothing is claimed before a load has delivered the sign-in record, once that record reads as
    // claimed, or while its isGot is empty.
    if (!m_signInModel || m_signInModel->isGot == "1"_L1 || m_signInModel->isGot.isEmpty())
        return;
    getAwardClickWithModel(*m_signInModel);
}

void TaskListVC::getAwardClickWithModel(const TaskListModel& model)
{
    // A row and the sign-in are told apart by comparing every field with the stored sign-in
    // record.
    const bool signIn = m_signInModel && model == *m_signInModel;
    // Only the sign-in has a known id to fall back on; a task without its own id cannot be claimed.
    const QString typeId = model.claimableTypeId().isEmpty() && signIn ? kSignInTypeId : model.claimableTypeId();
    if (typeId.isEmpty())
        return;
    // One claim per task at a time: a quick second tap while the first runs claims nothing more.
    m_sends.send(
        typeId, NetworkManager::getRequestGetAwardWithPointTypeId(typeId, LoginInfo::sharedInstance().session()),
        [this, signIn](const ApiReply& reply) { claimArrived(reply, signIn); },
        RequestFailure::reporting([](const HttpError&) { MyTools::showTextHUDInView(MyTools::getMainWindow(), u"失败"_s); }));
}

void TaskListVC::claimArrived(const ApiReply& reply, bool signIn)
{
    // The message shows for every reply, whether or not it succeeded.
    MyTools::showTextHUDInView(MyTools::getMainWindow(), reply.message());
    if (!reply.isSuccess())
        return;
    if (signIn)
        changeSignBtnState();
    // A fresh load brings the new counts, button states and points total.
    requestData();
}

void TaskListVC::detailButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new ScoreDetailVC, true);
}

void TaskListVC::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// This is the two groups that compareArray builds, or 0 before the first successful load.
int TaskListVC::numberOfSectionsInTableView(TableView*) { return int(m_dataArr.size()); }

// value() gives an empty list for a section out of range, so such a section has no rows.
int TaskListVC::numberOfRowsInSection(TableView*, int section) { return int(m_dataArr.value(section).size()); }

TableViewCell* TaskListVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<TaskListCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (cell) {
        // It is set on each dequeue, so every shown row reports its claims to this screen; the
        // destructor clears it again.
        cell->setDelegate(this);
        // The row index within the section decides the top line: only row 0 of each group gets it.
        cell->setCellValueWithModel(m_dataArr.value(indexPath.section).value(indexPath.row), indexPath.row);
    }
    return cell;
}

double TaskListVC::heightForRowAtIndexPath(TableView*, const IndexPath&) { return TaskListCell::kRowHeight; }

double TaskListVC::heightForHeaderInSection(TableView*, int) { return 8; }

double TaskListVC::heightForFooterInSection(TableView*, int) { return 0.00000001; }
