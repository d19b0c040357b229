/*
 * Drives the anchor's publish face of a live room. It builds a hidden publish view over the
 * content area, flips the room between that view and the content, and gathers a picture through a
 * source sheet, a photo picker and a crop view. Publishing runs as up to two requests under one
 * key in the room's send scope. When a picture is chosen, its PNG upload goes first and its answer
 * supplies the address; then the text post goes out with that address, or with an empty one.
 * m_isPush records the face shown and turns only when a flip ends. initPushView must run before
 * the buttons, flips or keyboard handlers do anything.
 */
#include "live/publish/LivePublisher.h"

#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/network/RequestScope.h"
#include "core/network/SingleSend.h"
#include "core/style/Palette.h"
#include "core/style/PaletteLive.h"
#include "core/tools/MyTools.h"
#include "live/SuperLiveDetailViewController.h"
#include "live/publish/LiveCropView.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/ViewTransition.h"
#include "platform/ui/dialogs/ActionSheet.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/dialogs/PhotoSourceSheet.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/KeyboardNotifications.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"

#include <QBuffer>
#include <QJsonArray>

namespace {

// The picture's upload and the post that follows it are one publication.
const QString kPublishKey = QStringLiteral("publish");
// Side margin of the picture button and of the text view.
constexpr double kMargin = 10;
// Shared by the cancel and the publish button.
constexpr QSizeF kActionButtonSize(70, 40);
// The publish button stands this far left of the cancel button.
constexpr double kActionButtonStep = 90;
// Side of the delete button, whose centre sits on the picture button's top-right corner.
constexpr double kDeleteSide = 20;
// The content area starts this far below the information bar.
constexpr double kContentGap = 8;

// The stored picture's address in an upload's answer: a text as it is, the first of a list.
QString relurlsText(const QJsonValue& value)
{
    // An empty list gives an empty address, which uploadDidArrive treats as an upload that stored
    // nothing.
    if (value.isArray())
        return value.toArray().isEmpty() ? QString() : JsonText::asSent(value.toArray().first());
    return JsonText::asSent(value);
}

// Encodes the picture as PNG through a buffer that writes straight into data, so data holds the
// bytes once save returns.
QByteArray pngData(const QImage& picture)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return data;
}

} // namespace

// The room is the QObject parent, so the publisher is deleted with it; m_sends sends its requests
// through the room's request scope.
LivePublisher::LivePublisher(SuperLiveDetailViewController* room, View* liveView, RequestScope& requests)
    : QObject(room)
    , m_room(room)
    , m_liveView(liveView)
    , m_sends(requests)
{
    setObjectName(QStringLiteral("livePublisher"));
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // Both keyboard handlers check for themselves whether the publish face is up and its text has
    // focus.
    center->addObserver(this, KeyboardNotifications::keyboardWillShow, [this](const Notification& notification) { keyboardWillShow(notification); });
    center->addObserver(
        this, KeyboardNotifications::keyboardWillChangeFrame, [this](const Notification& notification) { keyboardWillChangeFrame(notification); });
}

// ---- The publish view ---------------------------------------------------------------------------

void LivePublisher::initPushView()
{
    // A second call builds nothing, and without the room or its content view nothing is built at
    // all.
    if (m_pushView || !m_room || !m_liveView)
        return;
    // Parented to the room's view at the content view's frame, so a flip swaps one face for the
    // other in the same place.
    auto* push = new View(m_liveView->frame(), m_room->view());
    push->setObjectName(QStringLiteral("pushView"));
    push->setBackgroundColor(Palette::kPageBackground);
    push->hide();
    m_pushView = push;
    const double width = push->frameWidth();
    const double height = push->frameHeight();

    // Bottom row: with a view height of 500 the button spans 390 to 490, leaving 10 below it.
    auto* picture = new Button(QRectF(kMargin, height - kPictureRowHeight, kPictureSide, kPictureSide), push);
    picture->setObjectName(QStringLiteral("pictureBtn"));
    picture->setBackgroundImage(ImageLibrary::named(QStringLiteral("addPicBtnBg")));
    picture->setTitle(QStringLiteral("添加图片"));
    picture->setTitleColor(Palette::kSecondaryText);
    picture->setTitleFontSize(15);
    picture->setTitleEdgeInsets(EdgeInsets(kPictureSide - 15, 0, 10, 0));
    picture->onTouchUpInside(guardedCallback(this, [this](Button*) { pictureBtnClick(); }));
    m_pictureBtn = picture;

    // The cancel button's right edge is 10 from the view's right edge, and its bottom lines up
    // with the picture button's. At width 375 cancel spans 295 to 365 and publish spans 205 to
    // 275.
    const QRectF cancelFrame(QPointF(width - 80, picture->bottom() - kActionButtonSize.height()), kActionButtonSize);
    m_cancelBtn = makeActionButton(cancelFrame, QStringLiteral("取消"), QStringLiteral("cancelBtn"));
    m_cancelBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { cancelBtnClick(); }));
    m_sendBtn = makeActionButton(cancelFrame.translated(-kActionButtonStep, 0), QStringLiteral("发布"), QStringLiteral("sendBtn"));
    m_sendBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { sendBtnClick(); }));

    // Covers the picture button exactly and is added after it, so a chosen picture hides the
    // button's artwork.
    auto* selected = new ImageView(picture->frame(), push);
    selected->setObjectName(QStringLiteral("selectedImgView"));
    selected->setContentMode(ContentMode::AspectFill);
    selected->setClipsToBounds(true);
    selected->setBackgroundColor(Qt::white);
    selected->hide();
    m_selectedImgView = selected;

    // Centred on the picture button's top-right corner: x is right minus 10, y is top minus 10.
    auto* remove = new Button(QRectF(picture->right() - kDeleteSide / 2, picture->top() - kDeleteSide / 2, kDeleteSide, kDeleteSide), push);
    remove->setObjectName(QStringLiteral("deleteBtn"));
    remove->setBackgroundImage(ImageLibrary::named(QStringLiteral("subtractPicBtn")));
    remove->hide();
    remove->onTouchUpInside(guardedCallback(this, [this](Button*) { deleteBtnClick(); }));
    m_deleteBtn = remove;

    auto* text = new TextView(push);
    text->setObjectName(QStringLiteral("pushTextView"));
    // The text fills the view from its top down to 10 above the delete button.
    text->setFrame(QRectF(kMargin, 0, width - 2 * kMargin, remove->top() - kMargin));
    text->setBackgroundColor(Qt::transparent);
    // Send is only the key's label: it breaks the line like any other return key.
    text->setReturnKeyType(TextInput::ReturnKeyType::Send);
    text->setTextAlignment(Qt::AlignLeft);
    text->setTextColor(Palette::kInputText);
    text->setFontSize(14);
    text->setScrollEnabled(true);
    m_pushTextView = text;
}

// Parents to m_pushView, so it only works once initPushView has set that field.
Button* LivePublisher::makeActionButton(const QRectF& frame, const QString& title, const QString& name)
{
    auto* button = new Button(frame, m_pushView);
    button->setObjectName(name);
    button->setBackgroundColor(Palette::kLiveAccent);
    button->setCornerRadius(6);
    button->setClipsToBounds(true);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFontSize(16);
    return button;
}

// ---- The flip -----------------------------------------------------------------------------------

bool LivePublisher::isFlipping() const { return m_room && ViewTransition::isTransitioning(m_room->view()); }

void LivePublisher::barrageBtnClick()
{
    // Without the publish view there is nothing to flip to.
    if (!m_pushView || isFlipping())
        return;
    transitionLiveView();
}

void LivePublisher::transitionLiveView()
{
    if (!m_room || !m_pushView || !m_liveView || isFlipping())
        return;
    // The animation hides whichever face m_isPush says is shown. m_isPush flips only in the
    // completion, so isFlipping and isPush still describe the old face while the flip runs.
    ViewTransition::flipFromRight(
        m_room->view(), kFlipSeconds,
        [this] {
            m_pushView->setHidden(m_isPush);
            m_liveView->setHidden(!m_isPush);
        },
        guardedCallback(this, [this](bool) { m_isPush = !m_isPush; }));
}

// ---- The picture --------------------------------------------------------------------------------

void LivePublisher::pictureBtnClick()
{
    if (!m_room)
        return;
    // The camera's presence is kept so that sourceAt maps the tapped index against the same button
    // list the sheet showed.
    m_hasCamera = PhotoSourceSheet::show(this, m_room->view(), QStringLiteral("pictureSheet"));
}

void LivePublisher::actionSheetClickedButtonAtIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // An index that maps to no source opens nothing.
    if (const auto source = PhotoSourceSheet::sourceAt(actionSheet, buttonIndex, m_hasCamera))
        openPicker(*source == PhotoPicker::SourceType::Camera);
}

void LivePublisher::openPicker(bool camera)
{
    if (!m_room)
        return;
    auto* picker = new PhotoPicker;
    picker->setObjectName(QStringLiteral("publishPicker"));
    picker->setSourceType(camera ? PhotoPicker::SourceType::Camera : PhotoPicker::SourceType::PhotoLibrary);
    picker->setAllowsEditing(false);
    picker->setNavigationBarTintColor(Palette::kLivePickerTint);
    // Its finish and cancel both come back here, and each dismisses the picker.
    picker->setDelegate(this);
    picker->presentFrom(m_room, true);
}

void LivePublisher::photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result)
{
    picker->dismiss(true);
    // The picture is set upright before cropping; a null result opens no crop view.
    const QImage upright = MyTools::fixOrientation(result.originalImage).image;
    if (!upright.isNull())
        showCropView(upright);
}

void LivePublisher::photoPickerDidCancel(PhotoPicker* picker) { picker->dismiss(true); }

void LivePublisher::showCropView(const QImage& picture)
{
    if (!m_room)
        return;
    View* roomView = m_room->view();
    // Covers the room's whole view and is raised above both faces.
    auto* crop = new LiveCropView(QRectF(QPointF(0, 0), roomView->frameSizeF()), picture, roomView);
    // The cut lands in setSelectedImage only while the publisher still exists.
    crop->setOnCut(guardedCallback(this, [this](const QImage& cut) { setSelectedImage(cut); }));
    crop->show();
    crop->raise();
    m_cropView = crop;
}

// A null picture clears the choice, hiding both the thumbnail and the delete button.
void LivePublisher::setSelectedImage(const QImage& picture)
{
    m_selectedImage = picture;
    if (m_selectedImgView) {
        if (picture.isNull())
            m_selectedImgView->setImage(QImage());
        else
            m_selectedImgView->setImage(picture);
        m_selectedImgView->setHidden(picture.isNull());
    }
    if (m_deleteBtn) {
        m_deleteBtn->setHidden(picture.isNull());
        // Raised so it stays above the thumbnail, which shares the picture button's area.
        m_deleteBtn->raise();
    }
}

void LivePublisher::deleteBtnClick() { setSelectedImage(QImage()); }

void LivePublisher::cancelBtnClick() { transitionLiveView(); }

// ---- Publishing ---------------------------------------------------------------------------------

void LivePublisher::sendBtnClick()
{
    // Ends editing, so the keyboard goes down before the spinner shows.
    if (m_pushTextView)
        m_pushTextView->resignFirstResponder();
    // One publication at a time, its picture's upload included: a tap while it runs sends nothing.
    if (m_sends.isRunning(kPublishKey))
        return;
    // The spinner is tied to the room, and every outcome below dismisses it for the room.
    MyTools::showHUDInView(MyTools::getMainWindow(), m_room);
    // The title is what the box holds at the tap: what is typed while the picture uploads is not
    // part of this post.
    const QString title = m_pushTextView ? m_pushTextView->text() : QString();
    // With a picture, the post waits for the upload's address.
    if (!m_selectedImage.isNull()) {
        uploadLiveImage(title);
        return;
    }
    // Without a picture, the post goes out at once with an empty address.
    pushImageTextWithImgURL(QString(), title);
}

void LivePublisher::uploadLiveImage(const QString& title)
{
    // Same key as the post that follows, so the running check in sendBtnClick covers both steps.
    m_sends.send(
        kPublishKey, NetworkManager::uploadRequestForLiveWithImg(pngData(m_selectedImage)),
        [this, title](const ApiReply& reply) { uploadDidArrive(reply, title); }, publishFailure());
}

void LivePublisher::uploadDidArrive(const ApiReply& reply, const QString& title)
{
    const QJsonObject& envelope = reply.envelope();
    const QJsonValue errorID = envelope.value(QStringLiteral("errorid"));
    // The answer counts only when errorid is present and not null. For example, errorid 3 toasts
    // the server's message, errorid 0 goes on, and a missing errorid fails the publication.
    const bool answered = !errorID.isUndefined() && !errorID.isNull();
    if (answered && JsonText::integer(errorID) != 0) {
        MyTools::dismissHUDShownFor(m_room);
        toast(JsonText::asSent(envelope, QStringLiteral("message")));
        return;
    }
    // Only a picture the server says it stored, at an address it gives, goes into the post: any
    // other answer fails the publication rather than posting the text without its picture.
    const QString address = relurlsText(envelope.value(QStringLiteral("relurls")));
    if (!answered || address.isEmpty()) {
        requestFailed();
        return;
    }
    // The title captured at the tap rides along to the post.
    pushImageTextWithImgURL(address, title);
}

void LivePublisher::pushImageTextWithImgURL(const QString& imgURL, const QString& title)
{
    if (!m_room)
        return;
    m_sends.send(
        kPublishKey, NetworkManager::getRequestForPushImageTextListWithLiveID(m_room->liveID(), title, imgURL),
        [this, title](const ApiReply& reply) { pushDidArrive(reply, title); }, publishFailure());
}

void LivePublisher::pushDidArrive(const ApiReply& reply, const QString& title)
{
    // Dismissed first, whatever the outcome.
    MyTools::dismissHUDShownFor(m_room);
    if (!reply.isSuccess()) {
        toast(reply.message());
        return;
    }
    toast(publishedText());
    // What was typed after the tap stays.
    if (m_pushTextView)
        m_pushTextView->setText(SingleSend::textLeftAfterSending(m_pushTextView->text(), title));
    // Clears the posted picture through the same path as the delete button.
    deleteBtnClick();
    // The user may have turned back to the content with 取消 while the post was on its way.
    if (m_isPush)
        transitionLiveView();
}

RequestFailure LivePublisher::publishFailure()
{
    // Made fresh for each request: the first handler ends the spinner, the second shows the
    // network text for an HttpError.
    return { [this] { MyTools::dismissHUDShownFor(m_room); }, [this](const HttpError&) { toast(uploadFailedText()); } };
}

void LivePublisher::requestFailed()
{
    // Ends like a failed request even though a reply arrived.
    MyTools::dismissHUDShownFor(m_room);
    toast(uploadFailedText());
}

void LivePublisher::toast(const QString& text)
{
    // Without the room there is nowhere to show the text, so nothing shows.
    if (m_room)
        MyTools::showTextHUDInView(m_room->view(), text);
}

// ---- The keyboard -------------------------------------------------------------------------------

double LivePublisher::restingTop() const { return m_liveView ? m_liveView->top() : (m_pushView ? m_pushView->top() : 0); }

void LivePublisher::keyboardWillShow(const Notification&)
{
    // Lifts the publish view above the room's other subviews only while it is the face shown and
    // its text has focus.
    if (m_isPush && m_pushView && m_pushTextView && m_pushTextView->isFirstResponder() && m_room)
        m_room->view()->bringSubviewToFront(m_pushView);
}

void LivePublisher::keyboardWillChangeFrame(const Notification& notification)
{
    if (!m_isPush || !m_pushView || !m_pushTextView || !m_pushTextView->isFirstResponder() || !m_room)
        return;
    // The keyboard's final frame and animation time come from the notification.
    const QRectF end = notification.userInfo.value(KeyboardNotifications::frameEndUserInfoKey).toRectF();
    const double duration = notification.userInfo.value(KeyboardNotifications::animationDurationUserInfoKey).toDouble();
    const double screenBottom = m_room->view()->frameHeight();
    // The keyboard counts as up when its top lies above the screen's bottom; otherwise the view
    // returns to the content view's top.
    const bool up = end.top() < screenBottom;
    // With the keyboard top at 409 and a view height of 500, the new top is 409 − 500 + 110 = 19.
    // The view's bottom then lies 110 below the keyboard's top, so only the picture row is hidden
    // behind it.
    Animation::animate(
        duration,
        [this, up, end] {
            // The text stays above the keyboard; the picture row goes behind it.
            m_pushView->setTop(up ? end.top() - m_pushView->frameHeight() + kPictureRowHeight : restingTop());
        },
        guardedCallback(this, [this](bool) {
            // Once the move ends with the text no longer focused, the publish view drops behind
            // the room's other subviews.
            if (m_pushView && m_room && !(m_pushTextView && m_pushTextView->isFirstResponder()))
                m_room->view()->sendSubviewToBack(m_pushView);
        }));
}
