/*
 * Builds the about page as a full-screen background image that carries a back button, a share
 * button and a tappable version-and-agreement line. viewWillAppear hides the navigation bar and
 * viewWillDisappear shows it again, so the page's own back button stands in for the bar's.
 * agreementLine and shareText are static helpers with no state. The share button hands shareText
 * to the platform share sheet, and the agreement line pushes the user agreement onto the
 * navigation stack.
 */
#include "account/settings/AboutUsViewController.h"

#include "account/settings/UserAgreementViewController.h"
#include "core/config/AppConfig.h"
#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/SystemFont.h"
#include "platform/services/ShareService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

constexpr double kLineFontSize = 15;
// The recommendation text. shareText appends the product site directly after it, with no
// separator.
const QString kPitch = QStringLiteral("澜叶，让追星更简单「澜叶」APP每日实时更新全球明星星踪，娱乐资讯，定期举办全国各地近距离明星活动，"
                                      "还有海量明星周边、门票大派送，立即下载吧！");

} // namespace

AboutUsViewController::AboutUsViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("AboutUsViewController"));
}

// Builds the line from two runs. The first colours the whole line at 15 points. The second
// recolours only the "V<version>" prefix: for shortVersion "2.1" the prefix is "V2.1", 4
// characters, so characters 0–3 take the version colour.
AttributedString AboutUsViewController::agreementLine(const QString& shortVersion)
{
    const QString version = QStringLiteral("V%1").arg(shortVersion);
    AttributedString line(version + QStringLiteral("《澜叶》用户协议"));
    line.addRun(
        { .start = 0, .length = int(line.text().size()), .color = Palette::kAboutAgreementText, .fontSize = kLineFontSize, .bold = {}, .link = {} });
    line.addRun({ .start = 0, .length = int(version.size()), .color = Palette::kAboutVersionText, .fontSize = {}, .bold = {}, .link = {} });
    return line;
}

// Pitch and site concatenated as they stand. The result depends only on AppConfig.
QString AboutUsViewController::shareText() { return kPitch + AppConfig::productSite(); }

void AboutUsViewController::viewDidLoad()
{
    loadUI();
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

// Runs on every appearance, including the return from the pushed agreement, after
// viewWillDisappear has shown the bar again.
void AboutUsViewController::viewWillAppear(bool animated)
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void AboutUsViewController::viewWillDisappear(bool animated)
{
    // Whatever comes next (the settings on the way back, the agreement pushed over) has its bar.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void AboutUsViewController::loadUI()
{
    const double width = Screen::width();
    const double height = Screen::height();
    // Interaction is enabled on the background because all three buttons are its children.
    auto* background = new ImageView(QRectF(0, 0, width, height), view());
    background->setObjectName(QStringLiteral("aboutBackground"));
    background->setImage(ImageLibrary::imageNamed(QStringLiteral("about_bg")));
    background->setUserInteractionEnabled(true);

    auto* back = new Button(QRectF(5, 20, 40, 40), background);
    back->setObjectName(QStringLiteral("backButton"));
    back->setImage(ImageLibrary::named(QStringLiteral("navbar_back.png")));
    back->onTouchUpInside(guardedCallback(this, [this](Button*) { backButtonClick(); }));

    // Centred horizontally: x = width / 2 − 67 with width 135, for example 120.5 on a 375-wide
    // screen. It sits 180 points above the bottom.
    auto* share = new Button(QRectF(width / 2 - 67, height - 180, 135, 38), background);
    share->setObjectName(QStringLiteral("shareButton"));
    share->setBackgroundImage(ImageLibrary::named(QStringLiteral("about_share_btn")));
    share->setTitle(QStringLiteral("分享给好友"));
    share->setTitleFontSize(18);
    share->setTitleColor(Palette::kAboutShareTitle);
    share->onTouchUpInside(guardedCallback(this, [this](Button*) { shareBtnClick(); }));

    // The line reads as a link to the agreement and opens it.
    const double lineHeight = Label::lineHeight(kLineFontSize);
    // A full-width button one text line high, 36 points under the share button. Its attributed
    // title is the version and agreement line.
    auto* agreement = new Button(QRectF(0, share->bottom() + 36, width, lineHeight), background);
    agreement->setObjectName(QStringLiteral("agreementButton"));
    agreement->setAttributedTitle(agreementLine(AppConfig::shortVersion()));
    agreement->onTouchUpInside(guardedCallback(this, [this](Button*) { userAgreementBtnClick(); }));
}

// Does nothing when there is no share service. The request carries the app key, the pitch with the
// site, the icon180 image and the standard targets, and leaves its last member at its default.
void AboutUsViewController::shareBtnClick()
{
    ShareService* service = ShareService::shared();
    if (!service)
        return;
    const ShareSheetRequest request{ AppConfig::serviceAppKey(), shareText(), ImageLibrary::imageNamed(QStringLiteral("icon180")),
        ShareContent::standardTargets(), {} };
    // The recommendation's outcome changes nothing here.
    service->presentShareSheet(view(), request, [](const ShareResponse&) {});
}

// Pushes a new agreement page when a navigation controller exists. viewWillDisappear then restores
// the bar for it.
void AboutUsViewController::userAgreementBtnClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new UserAgreementViewController, true);
}

// The page's own back button. It pops the page, since the bar's button is hidden.
void AboutUsViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
