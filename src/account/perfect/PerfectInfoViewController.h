#pragma once

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/ActionSheetDelegate.h"
#include "platform/ui/dialogs/PhotoPickerDelegate.h"

class PerfectInfoView;

// The registration's last step: a nickname and, if the user picks one, an avatar from the camera
// or the photo album. It uploads the avatar, registers the user ("UserRegistByMD5") and posts
// "REGISTER_SUCCEED" with `infoDic`, on which the login screen logs the new user in. The
// registration goes on without an avatar whenever the upload fails.
class PerfectInfoViewController : public ViewController, public ActionSheetDelegate, public PhotoPickerDelegate
{
    Q_OBJECT
public:
    static inline const QString kPhoneKey = QStringLiteral("PhoneKey");
    static inline const QString kPswKey = QStringLiteral("PswKey");
    static inline const QString kCaptchaKey = QStringLiteral("CaptchaKey");
    static inline const QString kRegisterSucceed = QStringLiteral("REGISTER_SUCCEED");

    explicit PerfectInfoViewController(QObject* parent = nullptr);
    ~PerfectInfoViewController() override;

    // Set by the opener: the phone number, the password as typed and the SMS code.
    QVariantMap infoDic() const { return m_infoDic; }
    void setInfoDic(const QVariantMap& infoDic) { m_infoDic = infoDic; }

    PerfectInfoView* perfectInfoView() const { return m_perfectInfoView; }
    QImage headImg() const { return m_headImg; }

    void dismissBtnClick();
    void loginBtnClick();
    void cameraBtnClick();
    void okBtnClick();
    void showOrHiddenLoginInfoErrorPrompt(bool show);

    void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override;
    void photoPickerDidCancel(PhotoPicker* picker) override;

    // The avatar's address an upload reply names: the text of `relurls` (the first of a list) when
    // `errorid` is 0; empty for a refused upload and for an accepted one that names none.
    static QString headImgAddressFromUpload(const QJsonObject& envelope);

protected:
    void viewDidLoad() override;

private:
    void openPicker(bool camera);
    void uploadHead();
    // Sends the registration with the avatar's address, empty when there is none.
    void registerRequest(const QString& headImgAddress);

    QVariantMap m_infoDic;
    PerfectInfoView* m_perfectInfoView = nullptr;
    QImage m_headImg;
    bool m_hasCamera = false;
    // The phone is registered: the form has done its work while the login that follows runs.
    bool m_registered = false;
    RequestScope m_requests;
    // The upload and the registration run one after the other under one key.
    SingleSend m_sends{ m_requests };
};
