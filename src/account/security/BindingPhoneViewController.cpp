/*
 * Shows a two-row list that does not scroll: the bound phone, or a prompt to bind one, and an
 * entry for changing the password. The rows are built in m_dataSourceAry from the phone stored in
 * LoginInfo, and the table reads them through the data-source and delegate methods here. Tapping
 * row 0 presents the register form in its binding flow, whose refreshUI rebuilds the rows and
 * reloads the table once it has closed; row 1 pushes the password change screen.
 */
#include "account/security/BindingPhoneViewController.h"

#include "account/security/BindingPhoneCell.h"
#include "account/register/RegisterViewController.h"
#include "account/security/ModifyPswViewController.h"
#include "core/chrome/BackBarButton.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

BindingPhoneViewController::BindingPhoneViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("BindingPhoneViewController"));
}

BindingPhoneViewController::~BindingPhoneViewController()
{
    // Detaches the table from this controller so it cannot call back into it while being
    // destroyed.
    if (m_bindingPhoneTabView) {
        m_bindingPhoneTabView->setDataSource(nullptr);
        m_bindingPhoneTabView->setDelegate(nullptr);
    }
}

void BindingPhoneViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kSettingsBackground);
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("绑定手机")));
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { leftBarButtonItemClick(); })));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    // The rows are built before the table, which reads them once it has a data source.
    instanceDataArr();
    makeTableView();
}

void BindingPhoneViewController::instanceDataArr()
{
    // With no phone stored the first row's title is empty and its detail invites binding; with one
    // the title shows the phone and the detail offers rebinding.
    const QString phone = LoginInfo::sharedInstance().userPhone();
    m_dataSourceAry = {
        { ImageLibrary::imageNamed(QStringLiteral("icon_phone.png")), phone, phone.isEmpty() ? QStringLiteral("绑定手机") : QStringLiteral("重新绑定") },
        { ImageLibrary::imageNamed(QStringLiteral("icon_old_psw.png")), QStringLiteral("修改密码"), QString() },
    };
}

void BindingPhoneViewController::makeTableView()
{
    m_bindingPhoneTabView
        = new TableView(QRectF(0, 8, Screen::width(), Screen::height() - NavigationController::barHeight), TableView::Style::Plain, view());
    m_bindingPhoneTabView->setObjectName(QStringLiteral("bindingPhoneTabView"));
    m_bindingPhoneTabView->setRowHeight(BindingPhoneCell::kRowHeight);
    m_bindingPhoneTabView->setBackgroundColor(Qt::transparent);
    m_bindingPhoneTabView->setTableFooterView(new View(QRectF()));
    m_bindingPhoneTabView->setShowsVerticalScrollIndicator(false);
    m_bindingPhoneTabView->setScrollEnabled(false);
    m_bindingPhoneTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Dequeued cells come from this registration, which the static_cast in cellForRowAtIndexPath
    // relies on.
    m_bindingPhoneTabView->registerClass<BindingPhoneCell>(QLatin1String(BindingPhoneCell::kReuseIdentifier));
    m_bindingPhoneTabView->setDataSource(this);
    m_bindingPhoneTabView->setDelegate(this);
    m_bindingPhoneTabView->show();
}

// Fixed at 2, matching the two rows instanceDataArr builds.
int BindingPhoneViewController::numberOfRowsInSection(TableView*, int) { return 2; }

TableViewCell* BindingPhoneViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell
        = static_cast<BindingPhoneCell*>(tableView->dequeueReusableCellWithIdentifier(QLatin1String(BindingPhoneCell::kReuseIdentifier), indexPath));
    // A row outside the data is returned unfilled rather than read out of range.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_dataSourceAry.size())
        return cell;
    const Row& row = m_dataSourceAry.at(indexPath.row);
    cell->iconImgView()->setImage(row.iconImg);
    cell->titleLab()->setText(row.title);
    cell->detailLab()->setText(row.detail);
    // Hides the line only on the last row, here row 1.
    cell->separatorLine()->setHidden(indexPath.row == m_dataSourceAry.size() - 1);
    return cell;
}

double BindingPhoneViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) { return BindingPhoneCell::kRowHeight; }

void BindingPhoneViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected at once so the row is not left highlighted after returning.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        openPhoneBinding();
    else if (indexPath.row == 1)
        openPasswordChange();
}

void BindingPhoneViewController::openPhoneBinding()
{
    // A first binding without a phone, a rebinding with one; the list shows the new phone once
    // the form has gone.
    auto* form = new RegisterViewController;
    form->setType(QStringLiteral("binding"));
    // The flow is chosen from whether a phone is stored now; bindingOrLogin 0 marks the form as
    // presented, so its close dismisses instead of popping.
    form->setIsFirstBinding(LoginInfo::sharedInstance().userPhone().isEmpty());
    form->setBindingOrLogin(0);
    // The closure rebuilds the rows from LoginInfo, whose phone the form updated on success, then
    // reloads the table if it still exists.
    form->setRefreshUI(guardedCallback(this, [this] {
        instanceDataArr();
        if (m_bindingPhoneTabView)
            m_bindingPhoneTabView->reloadData();
    }));
    // Presented rather than pushed, as bindingOrLogin 0 declares.
    presentViewController(form, true);
}

void BindingPhoneViewController::openPasswordChange()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new ModifyPswViewController, true);
}

void BindingPhoneViewController::leftBarButtonItemClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
