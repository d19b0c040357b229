#pragma once

#include "core/network/SingleSend.h"
#include "live/publish/LiveCropView.h"
#include "platform/ui/dialogs/ActionSheetDelegate.h"
#include "platform/ui/dialogs/PhotoPickerDelegate.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class ApiReply;
struct Notification;
class SuperLiveDetailViewController;

// The anchor's second face of a live room: the publish view, reached from the post list's
// "发消息" by a one-second flip of the whole room. There the anchor types a text, adds a picture
// from the camera or the photo library, cuts it to the post's wide frame in a full-screen crop
// view, and publishes: the picture goes to the media server first ("vevaravur/livepic_img"), then
// its address with the text as "AddLiveImageText". The post reaches the list with the room's next
// poll. Built only for the room's anchor.
//
// The room owns it and lends it its view, its content area and its requests: what the publisher
// starts ends with the room, and the spinner it shows is shown for the room.
class LivePublisher : public QObject, public ActionSheetDelegate, public PhotoPickerDelegate
{
    Q_OBJECT
public:
    static constexpr double kFlipSeconds = 1.0;
    // The picture row at the bottom of the publish view, which goes behind a raised keyboard.
    static constexpr double kPictureRowHeight = 110;
    static constexpr double kPictureSide = 100;
    static QString uploadFailedText() { return QStringLiteral("网络不太稳定哟~"); }
    static QString publishedText() { return QStringLiteral("发布成功~"); }

    LivePublisher(SuperLiveDetailViewController* room, View* liveView, RequestScope& requests);

    // Builds the hidden publish view over the content area's frame.
    void initPushView();

    // The publish view is the face shown; it turns only once a flip has ended.
    bool isPush() const { return m_isPush; }
    bool isFlipping() const;
    View* pushView() const { return m_pushView.data(); }
    TextView* pushTextView() const { return m_pushTextView.data(); }
    Button* pictureBtn() const { return m_pictureBtn.data(); }
    Button* deleteBtn() const { return m_deleteBtn.data(); }
    Button* cancelBtn() const { return m_cancelBtn.data(); }
    Button* sendBtn() const { return m_sendBtn.data(); }
    ImageView* selectedImgView() const { return m_selectedImgView.data(); }
    // The picture waiting to be published; null when none is chosen.
    QImage selectedImage() const { return m_selectedImage; }
    LiveCropView* cropView() const { return m_cropView.data(); }

    // The header's "发消息": to the publish view. Nothing while a flip runs.
    void barrageBtnClick();
    // Flips the room to its other face.
    void transitionLiveView();
    void pictureBtnClick();
    void actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result) override;
    void photoPickerDidCancel(PhotoPicker* picker) override;
    void deleteBtnClick();
    void cancelBtnClick();
    void sendBtnClick();
    void uploadLiveImage(const QString& title);
    void pushImageTextWithImgURL(const QString& imgURL, const QString& title);

    // While the publish view shows, it rides on the keyboard that its text brings up.
    void keyboardWillShow(const Notification& notification);
    void keyboardWillChangeFrame(const Notification& notification);

private:
    Button* makeActionButton(const QRectF& frame, const QString& title, const QString& name);
    void openPicker(bool camera);
    void showCropView(const QImage& picture);
    void setSelectedImage(const QImage& picture);
    void uploadDidArrive(const ApiReply& reply, const QString& title);
    void pushDidArrive(const ApiReply& reply, const QString& title);
    // A failed upload or post: its spinner ends, and the user is told unless the session expired.
    RequestFailure publishFailure();
    // An upload answer that stored no picture fails the publication as a failed request does.
    void requestFailed();
    void toast(const QString& text);
    double restingTop() const;

    QPointer<SuperLiveDetailViewController> m_room;
    QPointer<View> m_liveView;
    SingleSend m_sends;
    bool m_isPush = false;
    bool m_hasCamera = false;
    QImage m_selectedImage;
    QPointer<View> m_pushView;
    QPointer<TextView> m_pushTextView;
    QPointer<Button> m_pictureBtn;
    QPointer<Button> m_deleteBtn;
    QPointer<Button> m_cancelBtn;
    QPointer<Button> m_sendBtn;
    QPointer<ImageView> m_selectedImgView;
    QPointer<LiveCropView> m_cropView;
};
