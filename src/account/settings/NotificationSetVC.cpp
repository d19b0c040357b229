/*
 * Builds a read-only notice page with one strip showing a title and the current on/off state, and
 * a wrapped explanation under it. The explanation tells the user where in the system settings the
 * state is changed. loadUI asks judgeOpenState for the state once, during viewDidLoad. Nothing on
 * the page updates it afterwards.
 */
#include "account/settings/NotificationSetVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/SystemVersion.h"
#include "platform/services/PushService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/widgets/Label.h"

#include <QLabel>

namespace {

constexpr double kStripTop = 20;
constexpr double kStripHeight = 56;
constexpr double kFontSize = 15;
const QString kNote = QStringLiteral("如果你要开启或关闭澜叶的新消息通知，请在iPhone的“设置”-“通知”功能中，找到应用程序“澜叶”进行更改。");

} // namespace

NotificationSetVC::NotificationSetVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("NotificationSetVC"));
}

// Reports off when there is no push service. Systems before 8 give the enabled types through the
// remote-notification call, and later ones through the user notification settings. Any non-empty
// set of types counts as on.
QString NotificationSetVC::judgeOpenState()
{
    const PushService* push = PushService::shared();
    if (!push)
        return QStringLiteral("未开启");
    const PushService::NotificationTypes types
        = SystemVersion::current() < 8 ? push->enabledRemoteNotificationTypes() : push->currentUserNotificationSettingsTypes();
    return types ? QStringLiteral("已开启") : QStringLiteral("未开启");
}

void NotificationSetVC::viewDidLoad()
{
    loadNavigationBar();
    loadUI();
}

void NotificationSetVC::loadNavigationBar()
{
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("通知设置")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void NotificationSetVC::loadUI()
{
    const double width = Screen::width();
    view()->setBackgroundColor(Palette::kSettingsBackground);

    // The strip starts 20 points under the top and is 56 high. The state label is right-aligned in
    // a 50-wide box at width − 60, leaving 10 points at the edge.
    auto* strip = new View(QRectF(0, kStripTop, width, kStripHeight), view());
    strip->setBackgroundColor(Palette::kPanelBackground);
    auto* title = new Label(QRectF(10, 0, 119, kStripHeight), strip);
    title->setText(QStringLiteral("接受新消息通知"));
    auto* state = new Label(QRectF(width - 60, 0, 50, kStripHeight), strip);
    state->setObjectName(QStringLiteral("stateLabel"));
    state->setFontSize(kFontSize);
    state->setTextColor(Palette::kSettingsHint);
    state->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    state->setText(judgeOpenState());

    // Measured at a narrower width than it is shown at, so the last line never runs short.
    const double noteHeight = MyTools::heightForTextWithTextWidth(width - 40, kNote, kFontSize);
    // The explanation starts 10 points under the strip (20 + 56 + 10 = 86) with 10 points of
    // margin on each side. A line count of 0 lets it wrap within the measured height.
    auto* note = new Label(QRectF(10, kStripTop + kStripHeight + 10, width - 20, noteHeight), view());
    note->setObjectName(QStringLiteral("noteLabel"));
    note->setFontSize(kFontSize);
    note->setTextColor(Palette::kSettingsHint);
    note->setNumberOfLines(0);
    note->setText(kNote);
}

// Pops this page when it is on a navigation stack.
void NotificationSetVC::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
