#pragma once

#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/dialogs/PhotoPickerDelegate.h"
#include "platform/ui/input/TextViewDelegate.h"

#include <QImage>
#include <QPointer>

class ApiReply;
class Button;
class ImageView;
class Label;
#include "platform/ui/input/TextView.h"
class View;

// The tip form: a fan's own star trail as a text, at most one picture and, when the fan wants, a
// place near them. The picture goes to the media server first; the tip is then posted as
// "AddStarTrail", which carries no session token. A picture that cannot be uploaded is never
// dropped from the tip silently: the tip is not posted and the user is told.
class BrokeNewsStarTraceVC : public ViewController, public TextViewDelegate, public PhotoPickerDelegate
{
    Q_OBJECT
public:
    explicit BrokeNewsStarTraceVC(QObject* parent = nullptr);
    ~BrokeNewsStarTraceVC() override;

    // ---- Actions -------------------------------------------------------------------------------
    void commitNews();
    void pictureInput();
    void getPhotoFromSourceWithType(int sourceType);
    void subtractPicClick();
    void gotoAddressList();
    // What the place picker hands back; all three empty for "不显示".
    void addressChosen(const QString& city, const QString& name, const QString& detail);

    // ---- State ---------------------------------------------------------------------------------
    TextView* textView() const { return m_textView.data(); }
    Label* placeholder() const { return m_placeholder; }
    Button* pictureInputBtn() const { return m_pictureInputBtn; }
    Button* subtractPicBtn() const { return m_subtractPicBtn; }
    Button* addressBtn() const { return m_addressBtn; }
    Button* commitBtn() const { return m_commitBtn; }
    bool hasPicture() const { return !m_picture.isNull(); }
    QImage picture() const { return m_picture; }
    bool isSubmitting() const { return m_maskView && !m_maskView->isHidden(); }
    QString adsName() const { return m_adsName; }
    QString adsDetail() const { return m_adsDetail; }
    QString adsCity() const { return m_adsCity; }

    static QString emptyText() { return QStringLiteral("写点什么吧！"); }
    static QString failureText() { return QStringLiteral("网络异常"); }
    static QString uploadFailedText() { return QStringLiteral("图片上传失败，请重试"); }
    static constexpr double kThrowSeconds = 0.9;

    // ---- Text and picker delegates -------------------------------------------------------------
    void textViewDidChange(TextView* textView) override;
    bool textViewShouldChangeTextInRange(TextView* textView, TextRange range, const QString& replacement) override;
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override;
    void photoPickerDidCancel(PhotoPicker* picker) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadNavigationBar();
    void loadUI();
    void backButtonClick();
    void commitPicture();
    void uploadStarNewsWithImgUrl(const QString& imgUrl);
    void uploadDidArrive(const ApiReply& reply);
    void postDidArrive(const ApiReply& reply);
    void submissionFailed(const QString& text);
    // The form is the user's again: the spinner and the mask the send put up go.
    void sendingEnded();
    void backAfterUploadComplete();
    void showMask(bool show);
    void setPicture(const QImage& picture);
    void carryOutAnimationWithBtn(Button* button, double duration, double endScale, bool isRotation);

    QPointer<TextView> m_textView;
    Label* m_placeholder = nullptr;
    Button* m_pictureInputBtn = nullptr;
    Button* m_subtractPicBtn = nullptr;
    Button* m_addressBtn = nullptr;
    Button* m_commitBtn = nullptr;
    QPointer<View> m_maskView;
    QImage m_picture;
    QString m_adsName;
    QString m_adsDetail;
    QString m_adsCity;
    // The tip has been taken: the form only waits to close.
    bool m_posted = false;
    RequestScope m_requests;
    // The picture's upload and the tip run one after the other under one key.
    SingleSend m_sends{ m_requests };
    // The page whose touches end editing.
    QPointer<QObject> m_touchArea;
};
