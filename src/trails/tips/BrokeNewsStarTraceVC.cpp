/*
 * Builds a form for sending a new tip: text, one optional picture, and a place chosen in
 * AddressListVC. commitNews checks the text and lays a transparent mask over the page. With a
 * picture, it uploads the encoded picture first, takes the picture's address from the reply, then
 * posts the tip. Without one, it posts the tip directly. Both requests go through m_sends under
 * one key, so a second tap while either runs does nothing. m_posted blocks any tap after success.
 * On success the form pops one second later; on any failure the mask and spinner go so the user
 * can try again. The picture, its button and the minus button change together only through
 * setPicture.
 */
#include "trails/tips/BrokeNewsStarTraceVC.h"

#include "core/chrome/BackBarButton.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextInput.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"
#include "trails/tips/AddressListVC.h"

#include <QBuffer>
#include <QEvent>
#include <QJsonArray>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {
// commitNews also compares the text against this, so text equal to the placeholder counts as
// empty.
const QString kPlaceholderText = QStringLiteral("请输入星踪内容");
const QString kAddPicture = QStringLiteral("添加图片");
// The address button shows this title until a place with all three parts is chosen.
const QString kNoPlace = QStringLiteral("地址");
const QString kCommitKey = QStringLiteral("commit");

// The text of `relurls`: a text as it is, the first address of a list.
QString relurlsText(const QJsonValue& value)
{
    // An empty list gives an empty address, which uploadDidArrive treats as a failed upload; any
    // other value is taken as it is sent.
    if (value.isArray())
        return value.toArray().isEmpty() ? QString() : JsonText::asSent(value.toArray().first());
    return JsonText::asSent(value);
}
} // namespace

BrokeNewsStarTraceVC::BrokeNewsStarTraceVC(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("BrokeNewsStarTraceVC"));
}

BrokeNewsStarTraceVC::~BrokeNewsStarTraceVC()
{
    // Stops the text view from calling back into this controller as it goes.
    MyTools::dismissHUDShownFor(this);
    if (m_textView) {
        m_textView->setDelegate(nullptr);
        m_textView->setText(QString());
    }
}

void BrokeNewsStarTraceVC::viewDidLoad()
{
    loadNavigationBar();
    loadUI();
    // A touch that ends on the page (not on a control) ends editing.
    m_touchArea = view();
    m_touchArea->installEventFilter(this);
}

bool BrokeNewsStarTraceVC::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as an object only: the filter also sees the events of the view's destruction.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_touchArea)
        TextInput::endEditing(view());
    // The event is always passed on, never consumed here.
    return ViewController::eventFilter(watched, event);
}

void BrokeNewsStarTraceVC::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kFormBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("爆料星踪")));
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void BrokeNewsStarTraceVC::loadUI()
{
    const double w = Screen::width();
    View* page = view();
    m_textView = new TextView(QRectF(5, 5, w - 10, 130), page);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setFontSize(15);
    m_textView->setDelegate(this);

    // A child of the text view with input off, so taps reach the text view beneath it;
    // textViewDidChange hides it once there is text.
    m_placeholder = new Label(QRectF(5, 8, 200, 17), m_textView);
    m_placeholder->setObjectName(QStringLiteral("placeholder"));
    m_placeholder->setTextColor(Palette::kHintText);
    m_placeholder->setFontSize(15);
    m_placeholder->setText(kPlaceholderText);
    m_placeholder->setUserInteractionEnabled(false);

    m_pictureInputBtn = new Button(QRectF(10, m_textView->bottom() + 10, 50, 50), page);
    m_pictureInputBtn->setObjectName(QStringLiteral("pictureInputBtn"));
    m_pictureInputBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("addPicBtnBg")));
    m_pictureInputBtn->setTitle(kAddPicture);
    m_pictureInputBtn->setTitleColor(Palette::kSecondaryText);
    m_pictureInputBtn->setTitleFontSize(10);
    // The top inset of 50 - 15 = 35 puts the title near the button's lower edge.
    m_pictureInputBtn->setTitleEdgeInsets(EdgeInsets(m_pictureInputBtn->frameHeight() - 15, 0, 10, 0));
    m_pictureInputBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { pictureInput(); }));

    // Overlaps the picture button's top-right corner: for a button at (10, 145) the minus button
    // is at (48, 137).
    m_subtractPicBtn = new Button(QRectF(m_pictureInputBtn->right() - 12, m_pictureInputBtn->top() - 8, 20, 20), page);
    m_subtractPicBtn->setObjectName(QStringLiteral("subtractPicBtn"));
    m_subtractPicBtn->setCornerRadius(10);
    m_subtractPicBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("subtractPicBtn")));
    m_subtractPicBtn->setHidden(true);
    m_subtractPicBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { subtractPicClick(); }));

    auto* line = new View(QRectF(10, m_pictureInputBtn->bottom() + 10, w - 20, 1), page);
    line->setBackgroundColor(Palette::kSeparator);

    m_addressBtn = new Button(QRectF(10, line->bottom(), w - 20, 46), page);
    m_addressBtn->setObjectName(QStringLiteral("addressBtn"));
    m_addressBtn->setTitle(kNoPlace);
    m_addressBtn->setTitleColor(Palette::kTitleText);
    m_addressBtn->setTitleFontSize(15);
    m_addressBtn->setContentHorizontalAlignment(Button::ContentAlignment::Left);
    m_addressBtn->setTitleEdgeInsets(EdgeInsets(0, 0, 0, 10));
    m_addressBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { gotoAddressList(); }));
    // Vertically centred in the 46-point button: (46 - 13.5) / 2 = 16.25.
    auto* arrow = new ImageView(QRectF(m_addressBtn->frameWidth() - 8, 16.25, 8, 13.5), m_addressBtn);
    arrow->setImage(ImageLibrary::named(QStringLiteral("Icon_StarTrail_Arrow.png")));
    arrow->setUserInteractionEnabled(false);

    auto* line2 = new View(QRectF(10, m_addressBtn->bottom(), w - 20, 1), page);
    line2->setBackgroundColor(Palette::kSeparator);

    auto* hint = new Label(QRectF(10, line2->bottom() + 20, w - 20, 35), page);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setNumberOfLines(0);
    AttributedString hintText(QStringLiteral("* 快分享你知道的星踪给叶叶！\n  审核完成后，叶叶会奖励你积分小红包哦！"));
    // One run covers the whole text, giving it one colour and size.
    hintText.addRun({ .start = 0, .length = int(hintText.text().size()), .color = Palette::kHighlightText, .fontSize = 12, .bold = {}, .link = {} });
    hintText.setParagraphStyle({ .lineSpacing = 6 });
    hint->setAttributedText(hintText);
    // Two lines of this face need a little more than the 35 points of the phone's face.
    hint->setHeight(std::max(hint->frameHeight(), std::ceil(hintText.boundingHeight(hint->frameWidth()))));

    // Placed from the hint's height after it may have grown, so the button moves down with it.
    m_commitBtn = new Button(QRectF(10, hint->bottom() + 50, w - 20, 40), page);
    m_commitBtn->setObjectName(QStringLiteral("commitBtn"));
    m_commitBtn->setBackgroundColor(Palette::kTipCommitBackground);
    m_commitBtn->setCornerRadius(3);
    m_commitBtn->setTitle(QStringLiteral("提交"));
    m_commitBtn->setTitleColor(Palette::kHighlightText);
    m_commitBtn->setTitleFontSize(18);
    m_commitBtn->onTouchUpInside(guardedCallback(this, [this](Button*) { commitNews(); }));

    // Laid over the page only while a submission runs; the navigation bar stays usable.
    m_maskView = new View(QRectF(0, 0, w, Screen::height()), page);
    // Hidden at start and shown only by showMask.
    m_maskView->setObjectName(QStringLiteral("maskView"));
    m_maskView->setBackgroundColor(Qt::transparent);
    m_maskView->hide();
}

void BrokeNewsStarTraceVC::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Text ---------------------------------------------------------------------------------------

void BrokeNewsStarTraceVC::textViewDidChange(TextView* textView) { m_placeholder->setHidden(!textView->text().isEmpty()); }

// Returns true in every case, so the line break is still inserted.
bool BrokeNewsStarTraceVC::textViewShouldChangeTextInRange(TextView* textView, TextRange range, const QString& replacement)
{
    // A line break ends editing; it stays in the text.
    if (replacement == QLatin1String("\n"))
        textView->resignFirstResponder();
    return true;
}

// ---- Picture ------------------------------------------------------------------------------------

void BrokeNewsStarTraceVC::pictureInput()
{
    auto* sheet = new AlertController(QString(), kAddPicture, AlertController::Style::ActionSheet, this);
    // Each action calls back with its number: 1 is the camera, 0 the photo library, 2 the saved
    // photos album.
    const auto source = [this](int type) { return guardedCallback(this, [this, type] { getPhotoFromSourceWithType(type); }); };
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("拍照"), AlertAction::Style::Default, source(1)));
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::PhotoLibrary))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("从图库添加"), AlertAction::Style::Default, source(0)));
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::SavedPhotosAlbum))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("从相册添加"), AlertAction::Style::Default, source(2)));
    // Cancel is always added, so the sheet has an action even when no source is available.
    sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("取消"), AlertAction::Style::Cancel));
    sheet->presentFrom(this);
}

void BrokeNewsStarTraceVC::getPhotoFromSourceWithType(int sourceType)
{
    auto* picker = new PhotoPicker;
    // Any number other than 1 or 2 opens the photo library.
    picker->setSourceType(sourceType == 1   ? PhotoPicker::SourceType::Camera
                          : sourceType == 2 ? PhotoPicker::SourceType::SavedPhotosAlbum
                                            : PhotoPicker::SourceType::PhotoLibrary);
    picker->setNavigationTitle(QStringLiteral("照片"));
    picker->setAllowsEditing(false);
    picker->setDelegate(this);
    picker->presentFrom(this, true);
}

void BrokeNewsStarTraceVC::photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result)
{
    // The orientation is fixed before storing, so both the button and the uploaded bytes show the
    // picture upright.
    setPicture(MyTools::fixOrientation(result.originalImage).image);
    picker->dismiss(true);
}

void BrokeNewsStarTraceVC::photoPickerDidCancel(PhotoPicker* picker) { picker->dismiss(true); }

void BrokeNewsStarTraceVC::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (picture.isNull()) {
        m_pictureInputBtn->setBackgroundImage(ImageLibrary::named(QStringLiteral("addPicBtnBg")));
        m_pictureInputBtn->setTitle(kAddPicture);
    } else {
        m_pictureInputBtn->setBackgroundImage(picture);
        m_pictureInputBtn->setTitle(QString());
    }
    // The minus button shows only while there is a picture to remove.
    m_subtractPicBtn->setHidden(picture.isNull());
}

void BrokeNewsStarTraceVC::subtractPicClick()
{
    // Must run before setPicture: the flying copy takes the button's current background image,
    // which setPicture then resets.
    carryOutAnimationWithBtn(m_pictureInputBtn, kThrowSeconds, 0.1, true);
    setPicture(QImage());
}

void BrokeNewsStarTraceVC::carryOutAnimationWithBtn(Button* button, double duration, double endScale, bool isRotation)
{
    // A copy of the picture flies off along a curve to the bottom of the page, shrinking and, when
    // asked, spinning. Position, scale and turn run as one group: its one transform holds both the
    // scale and the turn, so neither overwrites the other.
    auto* throwImgView = new ImageView(button->frame(), view());
    throwImgView->setObjectName(QStringLiteral("throwImgView"));
    throwImgView->setImage(button->currentBackgroundImage());
    const double w = Screen::width();
    const double h = Screen::height();
    // The copy's centre travels from the button's origin.
    const QPointF start = button->frame().topLeft();
    // The control point lies halfway from the button to the screen's centre, 100 points above the
    // button. At width 375 with the button at (10, 145), that is (98.75, 45).
    const QPointF control(button->left() + (w * 0.5 - button->left()) * 0.5, button->top() - 100);
    // Ends at 70% of the width on the bottom edge: (262.5, 667) on a 375×667 screen.
    const QPointF end(0.7 * w, h);
    const AnimationTiming shrinking = AnimationTiming::easeOut();
    QPointer<ImageView> copy(throwImgView);
    // Position and turn run linearly; only the scale is eased, through shrinking.
    Animation::animateProgress(
        throwImgView, duration, Animation::Curve::Linear,
        [copy, start, control, end, endScale, isRotation, shrinking](qreal t) {
            if (!copy)
                return;
            // Goes from 1 at t = 0 to endScale at t = 1: with 0.1 the copy ends at a tenth of its
            // size, shrinking fastest early.
            const qreal scale = 1 + (endScale - 1) * shrinking.valueAt(t);
            QTransform transform;
            if (isRotation)
                transform.rotateRadians(M_PI * t);
            transform.scale(scale, scale);
            copy->setTransform(transform);
            // The quadratic curve at time t.
            const qreal u = 1 - t;
            // At t = 0.5 the centre is 0.25 start + 0.5 control + 0.25 end.
            copy->setCenter(u * u * start + 2 * u * t * control + t * t * end);
        },
        [copy](bool) {
            // The copy is removed when the animation ends, leaving nothing on the page.
            if (copy)
                copy->removeFromSuperview();
        });
}

// ---- Place --------------------------------------------------------------------------------------

void BrokeNewsStarTraceVC::gotoAddressList()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* picker = new AddressListVC;
    // The current choice is handed over so the list starts from it.
    picker->setAdsName(m_adsName);
    picker->setAdsDetail(m_adsDetail);
    picker->setAddressBlock(
        guardedCallback(this, [this](const QString& city, const QString& name, const QString& detail) { addressChosen(city, name, detail); }));
    navigation->pushViewController(picker, true);
}

void BrokeNewsStarTraceVC::addressChosen(const QString& city, const QString& name, const QString& detail)
{
    // A partial choice still replaces the stored parts, but the title then falls back to kNoPlace;
    // a full one shows city and name run together.
    const bool complete = !city.isEmpty() && !name.isEmpty() && !detail.isEmpty();
    m_addressBtn->setTitle(complete ? city + name : kNoPlace);
    m_adsName = name;
    m_adsDetail = detail;
    m_adsCity = city;
}

// ---- Submission ---------------------------------------------------------------------------------

void BrokeNewsStarTraceVC::showMask(bool show)
{
    if (!m_maskView)
        return;
    // Resized to the page's size each time it is shown, not only the screen size taken in loadUI.
    m_maskView->setFrame(QRectF(QPointF(0, 0), view()->frameSizeF()));
    m_maskView->setVisible(show);
    // Raised so it lies above every control on the page.
    if (show)
        m_maskView->raise();
}

void BrokeNewsStarTraceVC::commitNews()
{
    // One tip at a time, and none once it is taken: each would post the tip again.
    if (m_posted || m_sends.isRunning(kCommitKey))
        return;
    // Closes the keyboard before the text is read and the mask goes up.
    TextInput::endEditing(view());
    const QString text = m_textView->text();
    if (text.isEmpty() || text == kPlaceholderText) {
        MyTools::showTextHUDInView(view(), emptyText());
        return;
    }
    // The mask goes up before either path; sendingEnded or the refusal branch of postDidArrive
    // takes it down.
    showMask(true);
    if (hasPicture())
        commitPicture();
    else
        uploadStarNewsWithImgUrl(QString());
}

void BrokeNewsStarTraceVC::commitPicture()
{
    MyTools::showHUDInView(view(), this);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // PNG first; if that fails, the buffer is emptied and rewound so the JPEG bytes start at
    // offset 0 instead of after partial PNG data.
    if (!m_picture.save(&buffer, "PNG")) {
        data.clear();
        buffer.seek(0);
        m_picture.save(&buffer, "JPEG", 100);
    }
    // Sent under kCommitKey, which commitNews tests with isRunning. The reply goes to
    // uploadDidArrive; the pair given for failure hides the spinner and mask and shows
    // failureText.
    m_sends.send(kCommitKey, NetworkManager::uploadRequestForUserHeadWithImg(data), [this](const ApiReply& reply) { uploadDidArrive(reply); },
        { [this] { sendingEnded(); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); } });
}

void BrokeNewsStarTraceVC::uploadDidArrive(const ApiReply& reply)
{
    const QJsonObject& envelope = reply.envelope();
    // A non-zero errorid fails with the server's own message, and no tip is posted.
    if (JsonText::integer(envelope, QStringLiteral("errorid")) != 0) {
        submissionFailed(JsonText::asSent(envelope, QStringLiteral("message")));
        return;
    }
    // An accepted upload names the picture's address; without it the tip would go without the
    // picture the user gave it.
    const QString address = relurlsText(envelope.value(QStringLiteral("relurls")));
    if (address.isEmpty()) {
        submissionFailed(uploadFailedText());
        return;
    }
    uploadStarNewsWithImgUrl(address);
}

void BrokeNewsStarTraceVC::submissionFailed(const QString& text)
{
    // Hides the spinner and mask so the form can be sent again.
    sendingEnded();
    MyTools::showTextHUDInView(view(), text);
}

void BrokeNewsStarTraceVC::sendingEnded()
{
    MyTools::dismissHUDShownFor(this);
    showMask(false);
}

void BrokeNewsStarTraceVC::uploadStarNewsWithImgUrl(const QString& imgUrl)
{
    MyTools::showHUDInView(view(), this);
    m_sends.send(kCommitKey,
        NetworkManager::postRequestBrokeNewsStarTrailWithContent(
            m_textView->text(), m_adsName, QString(), QString(), QString(), m_adsCity, imgUrl, QString()),
        [this](const ApiReply& reply) { postDidArrive(reply); },
        { [this] { sendingEnded(); }, [this](const HttpError&) { MyTools::showTextHUDInView(view(), failureText()); } });
}

void BrokeNewsStarTraceVC::postDidArrive(const ApiReply& reply)
{
    const QString message = JsonText::asSent(reply.envelope(), QStringLiteral("message"));
    // Shown in the main window so the message stays visible after the form pops.
    MyTools::showTextHUDInView(MyTools::getMainWindow(), message);
    MyTools::dismissHUDShownFor(this);
    if (reply.isSuccess()) {
        // Set before the delay so a tap during that second cannot post the tip again.
        m_posted = true;
        // The mask stays until the form has gone.
        Clock::singleShot(1000, this, [this] { backAfterUploadComplete(); });
        return;
    }
    // On refusal the form stays: the message is shown on the page and the mask is removed so the
    // user can edit and retry.
    MyTools::showTextHUDInView(view(), message);
    showMask(false);
}

void BrokeNewsStarTraceVC::backAfterUploadComplete()
{
    // Pops only if the form is still in a navigation stack when the second has passed.
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
