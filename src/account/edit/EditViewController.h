#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/PhotoPickerDelegate.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextFieldDelegate.h"

#include <QDate>
#include <QPointer>

class ApiReply;
class Button;
class DatePicker;
class ImageView;
class Label;
class TextField;
class View;

// "个人资料": the logged-in user changes the avatar, nickname, sex, birthday and city and saves
// them in one step. A newly picked avatar goes to the media server first; the profile then goes to
// the API server as "UserUpdateInfo". The screen writes nothing into the session: the own page
// reads the saved profile back whenever it shows again.
class EditViewController : public ViewController, public PhotoPickerDelegate, public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit EditViewController(QObject* parent = nullptr);
    ~EditViewController() override;

    // The address of the full-size picture behind a preview address: the first "_preview" removed.
    static QString getHeadOriginalImgUrl(const QString& address);
    // The date the birthday popup starts on: the stored birthday, or 2000-01-01 when there is none
    // or it is not a "yyyy-MM-dd" date.
    static QDate createDateFormatter();

    // ---- Actions -------------------------------------------------------------------------------
    void changeHeadImgTap();
    void headImgClick();
    void getPhotoFromSourceWithType(int sourceType);
    void sexBtnClick(Button* button);
    void myAttributeBtnClick(Button* button);
    void createDatePikerView();
    void birthdayChanged(const QDate& date);
    void okToSelected();
    void datePikerDismiss();
    void savePersonalData();

    // ---- State ---------------------------------------------------------------------------------
    ImageView* headImgView() const { return m_headImgView; }
    TextField* nameTextField() const { return m_nameTextField.data(); }
    Button* maleButton() const { return m_maleButton; }
    Button* femaleButton() const { return m_femaleButton; }
    Label* birthdayLabel() const { return m_birthdayLabel; }
    Label* cityLabel() const { return m_cityLabel; }
    Button* doneButton() const { return m_doneButton; }
    View* datePikerView() const { return m_datePikerView; }
    DatePicker* datePicker() const { return m_datePicker; }
    // The dimming overlay behind the birthday popup while it shows.
    View* datePikerOverlay() const { return m_overlay; }
    bool isBoy() const { return m_isBoy; }
    bool isLarge() const { return m_isLarge; }
    bool notOriginalImg() const { return m_notOriginalImg; }
    QString dateStr() const { return m_dateStr; }

    static QString savedText() { return QStringLiteral("保存成功！"); }
    static QString saveFailedText() { return QStringLiteral("保存失败！"); }
    static QString uploadFailedText() { return QStringLiteral("上传失败"); }
    static constexpr int kOverlayTag = 160109;
    static constexpr double kPopupHeight = 222;

    // ---- Delegates -----------------------------------------------------------------------------
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override;
    void photoPickerDidCancel(PhotoPicker* picker) override;
    void textFieldDidEndEditing(TextField* textField) override;
    bool textFieldShouldReturn(TextField* textField) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadNavigationBar();
    void loadUI();
    void loadAvatarStrip();
    void loadFormBlock();
    void loadSexButtons(View* block);
    Label* addValueRow(View* block, double top, int tag, const QString& text);
    View* makeDatePikerView();
    void datePikerRemove(View* overlay);
    void openCityList();
    void uploadHeadImg();
    void uploadDidArrive(const ApiReply& reply);
    void uploadUserInfoDetailWithUrl(const QString& headImg);
    void updateDidArrive(const ApiReply& reply);
    void backButtonClick();

    ImageView* m_headImgView = nullptr;
    QPointer<TextField> m_nameTextField;
    Button* m_maleButton = nullptr;
    Button* m_femaleButton = nullptr;
    Label* m_birthdayLabel = nullptr;
    Label* m_cityLabel = nullptr;
    Button* m_doneButton = nullptr;
    QPointer<View> m_datePikerView;
    DatePicker* m_datePicker = nullptr;
    QPointer<View> m_overlay;
    bool m_isLarge = false;
    bool m_isBoy = false;
    bool m_notOriginalImg = false;
    QString m_dateStr;
    // The profile has been saved and the screen is about to close.
    bool m_saved = false;
    RequestScope m_requests;
    // The save: the avatar's upload, then the profile, one after the other under one key.
    SingleSend m_sends{ m_requests };
    // The page whose touches end editing.
    QPointer<QObject> m_touchArea;
};
