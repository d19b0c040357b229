/*
 * Runs the registration's last step: choosing an avatar, uploading it, sending the registration
 * and announcing success. The OK tap checks the nickname and shows the spinner. It then either
 * registers at once or first uploads the avatar as PNG. Both requests go through m_sends under one
 * key, so isRunning covers the whole chain and blocks repeat taps. A failed or unnamed upload
 * still leads to registerRequest, just without an address. Success sets m_registered and posts
 * kRegisterSucceed with m_infoDic, from which the login screen fills its form and logs in.
 */
#include "account/perfect/PerfectInfoViewController.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>

#include "account/form/AccountFormParts.h"
#include "account/perfect/PerfectInfoView.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/dialogs/PhotoSourceSheet.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

namespace {

const QString kUploadFailed = QStringLiteral("头像上传失败!");
const QString kRegisterFailed = QStringLiteral("注册失败!");
const QString kRegisterKey = QStringLiteral("register");

} // namespace

QString PerfectInfoViewController::headImgAddressFromUpload(const QJsonObject& envelope)
{
    // Any non-zero errorid refuses the upload. For {"errorid":0,"relurls":["x.png","y.png"]} the
    // result is "x.png". An empty list or a value that is not text gives an empty result.
    if (JsonText::integer(envelope, QStringLiteral("errorid")) != 0)
        return {};
    QJsonValue relurls = envelope.value(QStringLiteral("relurls"));
    if (relurls.isArray())
        relurls = relurls.toArray().isEmpty() ? QJsonValue() : relurls.toArray().first();
    return relurls.isString() ? relurls.toString() : QString();
}

PerfectInfoViewController::PerfectInfoViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("PerfectInfoViewController"));
}

PerfectInfoViewController::~PerfectInfoViewController()
{
    // A spinner shown for this controller is taken down if the controller goes while the upload or
    // the registration is still running.
    if (m_sends.isRunning(kRegisterKey))
        MyTools::dismissHUDShownFor(this);
}

void PerfectInfoViewController::viewDidLoad()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
    m_perfectInfoView = new PerfectInfoView(view());
    m_perfectInfoView->dismissBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { dismissBtnClick(); }));
    m_perfectInfoView->okBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { okBtnClick(); }));
    m_perfectInfoView->cameraBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { cameraBtnClick(); }));
    m_perfectInfoView->loginBtn()->onTouchUpInside(guardedCallback(this, [this](Button*) { loginBtnClick(); }));
}

void PerfectInfoViewController::dismissBtnClick()
{
    // The screen pops only when it is on top, so the tap never removes another controller pushed
    // above it.
    if (NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void PerfectInfoViewController::loginBtnClick()
{
    // Goes back to the root of the stack rather than one step back.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

void PerfectInfoViewController::showOrHiddenLoginInfoErrorPrompt(bool show)
{
    PerfectInfoView* form = m_perfectInfoView;
    // Shown puts the group at topViewY, hidden puts it kTopOffset lower, matching the view's first
    // layout. On a narrow screen that is 60 against 105.5.
    const double topY = form->topViewY() + (show ? 0 : PerfectInfoView::kTopOffset);
    Animation::animate(0.1, [form, show, topY] {
        form->topView()->setOrigin(QPointF(0, topY));
        form->promptImgView()->setAlpha(show ? 1 : 0);
    });
}

// ---- The avatar ----------------------------------------------------------------------------------

void PerfectInfoViewController::cameraBtnClick()
{
    TextInput::endEditing(view());
    // The sheet's choice of a camera option is kept, because sourceAt needs it to map button
    // indexes to photo sources.
    m_hasCamera = PhotoSourceSheet::show(this, view(), QStringLiteral("avatarSheet"));
}

void PerfectInfoViewController::actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // An index that maps to no source opens no picker.
    if (const auto source = PhotoSourceSheet::sourceAt(actionSheet, buttonIndex, m_hasCamera))
        openPicker(*source == PhotoPicker::SourceType::Camera);
}

void PerfectInfoViewController::openPicker(bool camera)
{
    auto* picker = new PhotoPicker;
    picker->setSourceType(camera ? PhotoPicker::SourceType::Camera : PhotoPicker::SourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->setNavigationBarTintColor(Palette::kRowTitleText);
    picker->setDelegate(this);
    picker->presentFrom(this, true);
}

void PerfectInfoViewController::photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result)
{
    // The picker is dismissed first, so a result without an edited image still closes it and keeps
    // the earlier avatar.
    picker->dismiss(true);
    const QImage edited = result.editedImage.image;
    if (edited.isNull())
        return;
    m_headImg = edited;
    m_perfectInfoView->cameraBtn()->setBackgroundImage(edited);
}

void PerfectInfoViewController::photoPickerDidCancel(PhotoPicker* picker) { picker->dismiss(true); }

// ---- Registering ---------------------------------------------------------------------------------

void PerfectInfoViewController::okBtnClick()
{
    // One registration at a time, and none once the phone is registered: a second would be
    // refused, the phone being taken by the first.
    if (m_registered || m_sends.isRunning(kRegisterKey))
        return;
    if (m_perfectInfoView->nickNameTF()->text().isEmpty()) {
        showOrHiddenLoginInfoErrorPrompt(true);
        m_perfectInfoView->promptLab()->setText(QStringLiteral("昵称不能为空"));
        return;
    }
    showOrHiddenLoginInfoErrorPrompt(false);
    MyTools::showHUDInView(view(), this);
    // Without a chosen avatar there is no upload: the null address becomes an empty headImg in
    // registerRequest.
    if (m_headImg.isNull())
        registerRequest(QString());
    else
        uploadHead();
}

void PerfectInfoViewController::uploadHead()
{
    // The avatar is encoded as PNG into memory through a buffer over png.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_headImg.save(&buffer, "PNG");
    m_sends.send(
        kRegisterKey, NetworkManager::uploadRequestForUserHeadWithImg(png),
        [this](const ApiReply& reply) {
            // An accepted upload must name the picture; one that names none failed like the others.
            const QString address = headImgAddressFromUpload(reply.envelope());
            // An accepted upload that names no picture is reported, yet the registration still
            // goes on with an empty address.
            if (address.isEmpty())
                MyTools::showTextHUDInView(view(), kUploadFailed);
            registerRequest(address);
        },
        // The registration goes on without the picture, under the spinner shown for both.
        RequestFailure::reporting([this](const HttpError&) {
            // A failed upload request also registers without the avatar, then reports the failure.
            registerRequest(QString());
            MyTools::showTextHUDInView(view(), kUploadFailed);
        }));
}

void PerfectInfoViewController::registerRequest(const QString& headImgAddress)
{
    MyTools::showHUDInView(view(), this);
    // A missing token is sent as empty.
    const QString deviceToken = UserDefaults::standard().stringForKey(QStringLiteral("PUSH_DEVICE_TOKEN"));
    // Keys the opener left out yield empty texts.
    const QString phone = m_infoDic.value(kPhoneKey).toString();
    const QString password = m_infoDic.value(kPswKey).toString();
    const QString captcha = m_infoDic.value(kCaptchaKey).toString();
    const QString nickName = m_perfectInfoView->nickNameTF()->text();
    // A null address, from the path without an avatar, is sent as an empty text instead.
    const QString headImg = headImgAddress.isNull() ? QStringLiteral("") : headImgAddress;
    m_sends.send(kRegisterKey,
        NetworkManager::getRequestForRegisterWithPhone(
            phone, password, captcha, nickName, QStringLiteral("iOS"), deviceToken, QStringLiteral("AppStore"), headImg),
        [this](const ApiReply& reply) {
            // The spinner goes on success and refusal alike.
            MyTools::dismissHUDShownFor(this);
            if (!reply.isSuccess()) {
                MyTools::showTextHUDInView(view(), kRegisterFailed);
                return;
            }
            // Once set, okBtnClick starts nothing more, even while the login that the notification
            // triggers is still running.
            m_registered = true;
            // The login screen reads kPhoneKey and kPswKey from this map and taps its own OK
            // button.
            NotificationCenter::defaultCenter()->postNotification(kRegisterSucceed, this, m_infoDic);
            MyTools::showTextHUDInView(view(), QStringLiteral("注册成功!"));
        },
        { [this] { MyTools::dismissHUDShownFor(this); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), kRegisterFailed); } });
}
