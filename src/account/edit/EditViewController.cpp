/*
 * Runs the profile editor: an avatar strip, the account id, and a four-row form for nickname, sex,
 * birthday and city, all filled from LoginInfo. The birthday row opens a date popup over a dimming
 * overlay, the city row pushes CityListViewController, and the avatar can be enlarged or replaced
 * through a photo picker. "完成" saves in one or two requests under kSaveKey: a picked avatar is
 * uploaded first and its returned address goes into the profile update; otherwise the stored
 * address is sent. A reply whose message is "成功" marks the page saved and pops it after 1.5 s.
 */
#include "account/edit/EditViewController.h"

#include "account/city/CityListViewController.h"
#include "core/chrome/BackBarButton.h"
#include "core/network/ApiReply.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/style/Palette.h"
#include "core/tools/MyTools.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/JsonText.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/input/TextField.h"
#include "platform/ui/input/TextInput.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/DatePicker.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QBuffer>
#include <QDebug>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Form rows are 47 high. The form starts at 108, below the 60-high avatar strip at 8 and the
// 17-high caption at 79.5.
constexpr double kRowHeight = 47;
constexpr double kFormTop = 108;
constexpr double kSmallAvatar = 42;
// The avatar's resting place: 42 square, so a corner radius of 21 makes it round.
const QRectF kAvatarFrame(10, 17, kSmallAvatar, kSmallAvatar);
// Birthdays are shown and sent as this text. A stored value that does not parse falls back to
// kDefaultBirthday.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDefaultBirthday = QStringLiteral("2000-01-01");
// A save counts as done only when the reply's message is exactly this text; updateDidArrive
// compares the message, not the success flag.
const QString kSuccessMessage = QStringLiteral("成功");
const QString kSaveKey = QStringLiteral("save");
constexpr double kSpringSeconds = 0.75;
constexpr double kSpringDamping = 0.5;
constexpr double kFadeSeconds = 0.25;

// Row buttons 1 to 3 get tags 2001 to 2003, so 2002 is the birthday row and 2003 the city row. Row
// 1, the sex row, has no action in myAttributeBtnClick. The title labels are tagged 20 to 23.
enum Tag {
    kMaleTag = 10,
    kFemaleTag = 11,
    kRowTitleTag = 20,
    kRowButtonTag = 2000,
    kBirthdayRow = 2002,
    kCityRow = 2003,
    kBirthdayValueTag = 109,
    kCityValueTag = 110,
};

// A text that the form sends: never null, so every parameter travels.
QString present(const QString& text) { return text.isNull() ? QString(QLatin1String("")) : text; }

// The address an accepted upload names: a text as it is, the first address of a list.
QString relurlsText(const QJsonValue& value)
{
    // An empty list gives an empty address, which uploadDidArrive treats as a failure.
    if (value.isArray())
        return value.toArray().isEmpty() ? QString() : JsonText::asSent(value.toArray().first());
    if (value.isUndefined() || value.isNull())
        return QString();
    return JsonText::asSent(value);
}

QByteArray encodedImage(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // PNG is tried first. If that fails, the buffer is cleared and rewound, so the JPEG bytes are
    // not appended after a partial PNG, and the image is written as full-quality JPEG.
    if (!image.save(&buffer, "PNG")) {
        data.clear();
        buffer.seek(0);
        image.save(&buffer, "JPEG", 100);
    }
    return data;
}

} // namespace

EditViewController::EditViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QStringLiteral("EditViewController"));
}

// Hides any HUD this page showed and unhooks the name field's delegate before the page goes.
EditViewController::~EditViewController()
{
    MyTools::dismissHUDShownFor(this);
    if (m_nameTextField)
        m_nameTextField->setDelegate(nullptr);
}

// Removes the first "_preview" from the address, so "a/b_preview.jpg" becomes "a/b.jpg". An empty
// address, or one without that text, is returned unchanged.
QString EditViewController::getHeadOriginalImgUrl(const QString& address)
{
    const QString preview = QStringLiteral("_preview");
    const qsizetype at = address.indexOf(preview);
    if (address.isEmpty() || at < 0)
        return address;
    return QString(address).remove(at, preview.size());
}

// Returns the stored birthday as a date, or 2000-01-01 when the stored text is missing or not in
// yyyy-MM-dd form.
QDate EditViewController::createDateFormatter()
{
    const QDate stored = QDate::fromString(LoginInfo::sharedInstance().birthday(), kDateFormat);
    return stored.isValid() ? stored : QDate::fromString(kDefaultBirthday, kDateFormat);
}

void EditViewController::viewDidLoad()
{
    loadNavigationBar();
    loadUI();
    // A touch that ends on the page (not on a control) ends editing.
    m_touchArea = view();
    m_touchArea->installEventFilter(this);
}

bool EditViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as an object only: the filter also sees the events of the view's destruction.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_touchArea)
        TextInput::endEditing(view());
    return ViewController::eventFilter(watched, event);
}

void EditViewController::loadNavigationBar()
{
    view()->setBackgroundColor(Palette::kSettingsBackground);
    navigationItem()->setLeftBarButtonItem(new BackBarButton(guardedCallback(this, [this] { backButtonClick(); })));
    navigationItem()->setTitleView(MyTools::customNavigationBarTitle(QStringLiteral("个人资料")));
    m_doneButton = new Button(QRectF(0, 0, 30, 15));
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setTitle(QStringLiteral("完成"));
    m_doneButton->setTitleFontSize(15);
    m_doneButton->setTitleColor(Palette::kRowTitleText);
    // savePersonalData ignores the tap while a save runs or after one has succeeded.
    m_doneButton->onTouchUpInside(guardedCallback(this, [this](Button*) { savePersonalData(); }));
    navigationItem()->setRightBarButtonItem(m_doneButton);
    if (NavigationController* navigation = navigationController())
        navigation->setInteractivePopGestureEnabled(true);
}

void EditViewController::loadUI()
{
    loadAvatarStrip();
    const double w = Screen::width();
    auto* basics = new Label(QRectF(10, 79.5, 68, 17), view());
    basics->setFontSize(17);
    basics->setTextColor(Palette::kRowTitleText);
    basics->setTextAlignment(Qt::AlignCenter);
    basics->setText(QStringLiteral("基础信息"));
    // The account id label covers the right half of the row, right-aligned, 10 short of the edge.
    auto* accountId = new Label(QRectF(w / 2, 79.5, w / 2 - 10, 17), view());
    accountId->setObjectName(QStringLiteral("accountIdLabel"));
    accountId->setFontSize(16);
    accountId->setTextColor(Palette::kSecondaryText);
    accountId->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accountId->setText(QStringLiteral("澜叶ID: %1").arg(LoginInfo::sharedInstance().userInfoId()));
    loadFormBlock();
}

void EditViewController::loadAvatarStrip()
{
    const double w = Screen::width();
    auto* strip = new View(QRectF(0, 8, w, 60), view());
    strip->setObjectName(QStringLiteral("avatarStrip"));
    strip->setBackgroundColor(Palette::kPanelBackground);
    strip->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { changeHeadImgTap(); })));
    auto* change = new Label(QRectF(w - 74, 22, 64, 16), strip);
    change->setFontSize(16);
    change->setTextColor(Palette::kSecondaryText);
    change->setTextAlignment(Qt::AlignCenter);
    change->setText(QStringLiteral("修改头像"));
    change->setUserInteractionEnabled(false);

    // On the page itself, so that it can grow over the whole page.
    m_headImgView = new ImageView(kAvatarFrame, view());
    m_headImgView->setObjectName(QStringLiteral("headImgView"));
    m_headImgView->setCornerRadius(kSmallAvatar / 2);
    m_headImgView->setClipsToBounds(true);
    m_headImgView->setContentMode(ContentMode::AspectFill);
    // The download is sized to the screen because headImgClick can grow this same view to the
    // whole page.
    m_headImgView->setDownloadSize(Screen::size());
    // Loads the full-size picture (the address without "_preview") and shows the default head
    // until it arrives.
    m_headImgView->setImageWithURL(
        getHeadOriginalImgUrl(LoginInfo::sharedInstance().headImgUrl()), ImageLibrary::imageNamed(QStringLiteral("User_Head_Default")));
    m_headImgView->setUserInteractionEnabled(true);
    m_headImgView->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer*) { headImgClick(); })));
}

void EditViewController::loadFormBlock()
{
    const double w = Screen::width();
    const LoginInfo& session = LoginInfo::sharedInstance();
    // One block of four rows, 4 × 47 = 188 high. The lines at 47, 94 and 141 separate the rows.
    auto* block = new View(QRectF(0, kFormTop, w, 4 * kRowHeight), view());
    block->setObjectName(QStringLiteral("formBlock"));
    block->setBackgroundColor(Palette::kPanelBackground);
    for (int i = 1; i <= 3; ++i) {
        auto* line = new View(QRectF(10, kRowHeight * i, w - 20, 1), block);
        line->setBackgroundColor(Palette::kSeparator);
    }
    // The row buttons lie beneath the titles and values, which let touches through to them.
    for (int i = 1; i <= 3; ++i) {
        // Buttons cover rows 1 to 3 only (sex, birthday and city); in row 0 the nickname field
        // itself takes the touches.
        auto* row = new Button(QRectF(0, kRowHeight * i, w, kRowHeight), block);
        row->setTag(kRowButtonTag + i);
        row->setObjectName(QStringLiteral("rowButton%1").arg(kRowButtonTag + i));
        row->onTouchUpInside(guardedCallback(this, [this](Button* button) { myAttributeBtnClick(button); }));
    }
    const QStringList titles = { QStringLiteral("昵称"), QStringLiteral("性别"), QStringLiteral("生日"), QStringLiteral("城市") };
    for (int i = 0; i < titles.size(); ++i) {
        // Titles sit 15.5 into each row, so a 16-high label is centred in 47: (47 − 16) / 2 =
        // 15.5.
        auto* title = new Label(QRectF(10, 15.5 + kRowHeight * i, 32, 16), block);
        title->setTag(kRowTitleTag + i);
        title->setFontSize(16);
        title->setTextColor(Palette::kRowTitleText);
        title->setTextAlignment(Qt::AlignCenter);
        title->setText(titles.at(i));
        title->setUserInteractionEnabled(false);
    }

    // The field fills row 0 to the right of its title, from x 52 to 10 short of the right edge.
    m_nameTextField = new TextField(QRectF(52, 0, w - 62, kRowHeight), block);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_nameTextField->setFontSize(16);
    m_nameTextField->setTextColor(Palette::kSecondaryText);
    m_nameTextField->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameTextField->setReturnKeyType(TextInput::ReturnKeyType::Done);
    m_nameTextField->setText(session.nickName());
    // As delegate, the page restores an emptied nickname when editing ends and closes the keyboard
    // on Return.
    m_nameTextField->setDelegate(this);

    loadSexButtons(block);
    // The value labels at 109.5 and 156.5 are rows 2 and 3, centred the same way (94 + 15.5 and
    // 141 + 15.5).
    m_birthdayLabel = addValueRow(block, 109.5, kBirthdayValueTag, session.birthday());
    m_birthdayLabel->setObjectName(QStringLiteral("birthdayLabel"));
    m_cityLabel = addValueRow(block, 156.5, kCityValueTag, session.userSetCity());
    m_cityLabel->setObjectName(QStringLiteral("cityLabel"));
}

void EditViewController::loadSexButtons(View* block)
{
    const double w = Screen::width();
    const auto sexLabel = [block](double left, const QString& text) {
        auto* label = new Label(QRectF(left, 62.5, 16, 16), block);
        label->setFontSize(16);
        label->setTextColor(Palette::kSecondaryText);
        label->setText(text);
        label->setUserInteractionEnabled(false);
        return label;
    };
    const auto sexButton = [this, block](double left, int tag, const QString& image) {
        auto* button = new Button(QRectF(left, 60, 21, 21), block);
        button->setTag(tag);
        button->setImage(ImageLibrary::named(image));
        button->setImage(ImageLibrary::named(image + QStringLiteral("_selected")), Button::Selected);
        button->onTouchUpInside(guardedCallback(this, [this](Button* tapped) { sexBtnClick(tapped); }));
        return button;
    };
    // The controls run left to right from w − 126: the male button, "男" 6 after it, the female
    // button 30 after that label, and "女" 6 after that.
    m_maleButton = sexButton(w - 126, kMaleTag, QStringLiteral("icon_boy"));
    m_maleButton->setObjectName(QStringLiteral("maleButton"));
    Label* male = sexLabel(m_maleButton->right() + 6, QStringLiteral("男"));
    m_femaleButton = sexButton(male->right() + 30, kFemaleTag, QStringLiteral("icon_girl"));
    m_femaleButton->setObjectName(QStringLiteral("femaleButton"));
    sexLabel(m_femaleButton->right() + 6, QStringLiteral("女"));

    // The stored sex is text: 1 means male and 2 female. Any other value selects neither button
    // and leaves m_isBoy false, so a save sends "2" unless male is chosen.
    const qint64 sex = JsonText::integerFromText(LoginInfo::sharedInstance().sex());
    m_isBoy = sex == 1;
    m_maleButton->setSelected(sex == 1);
    m_femaleButton->setSelected(sex == 2);
}

// Builds a right-aligned value label with its arrow 10 to the right. Both let touches through to
// the row button beneath them.
Label* EditViewController::addValueRow(View* block, double top, int tag, const QString& text)
{
    const double w = Screen::width();
    auto* value = new Label(QRectF(42, top, w - 72, 16), block);
    value->setTag(tag);
    value->setFontSize(16);
    value->setTextColor(Palette::kSecondaryText);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setText(text);
    value->setUserInteractionEnabled(false);
    auto* arrow = new ImageView(QRectF(value->right() + 10, top, 10, 16), block);
    arrow->setImage(ImageLibrary::imageNamed(QStringLiteral("my_cell_arrow")));
    arrow->setUserInteractionEnabled(false);
    return value;
}

void EditViewController::backButtonClick()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Avatar --------------------------------------------------------------------------------------

void EditViewController::headImgClick()
{
    // The avatar is raised above the form so that, when grown, it covers the form, and AspectFit
    // shows the whole picture at either size. Each tap toggles between the page's bounds with
    // square corners and kAvatarFrame with radius 21, animated over 0.25 s.
    view()->bringSubviewToFront(m_headImgView);
    m_headImgView->setContentMode(ContentMode::AspectFit);
    if (m_isLarge) {
        m_headImgView->setCornerRadius(kSmallAvatar / 2);
        Animation::animateFrame(m_headImgView, kAvatarFrame, kFadeSeconds);
    } else {
        m_headImgView->setCornerRadius(0);
        Animation::animateFrame(m_headImgView, view()->bounds(), kFadeSeconds);
    }
    m_isLarge = !m_isLarge;
}

void EditViewController::changeHeadImgTap()
{
    // The action sheet lists only the sources the device offers: 1 for the camera, 0 for the
    // library and 2 for the saved album, each passed to getPhotoFromSourceWithType, plus a cancel
    // action.
    auto* sheet = new AlertController(QString(), QStringLiteral("头像获取"), AlertController::Style::ActionSheet, this);
    const auto source = [this](int type) { return guardedCallback(this, [this, type] { getPhotoFromSourceWithType(type); }); };
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::Camera))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("拍照获取"), AlertAction::Style::Default, source(1)));
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::PhotoLibrary))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("从图库获取"), AlertAction::Style::Default, source(0)));
    if (PhotoPicker::isSourceTypeAvailable(PhotoPicker::SourceType::SavedPhotosAlbum))
        sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("从相册获取"), AlertAction::Style::Default, source(2)));
    sheet->addAction(AlertAction::actionWithTitle(QStringLiteral("取消"), AlertAction::Style::Cancel));
    sheet->presentFrom(this);
}

void EditViewController::getPhotoFromSourceWithType(int sourceType)
{
    auto* picker = new PhotoPicker;
    // 1 picks the camera and 2 the saved album; any other number, 0 included, picks the library.
    picker->setSourceType(sourceType == 1   ? PhotoPicker::SourceType::Camera
                          : sourceType == 2 ? PhotoPicker::SourceType::SavedPhotosAlbum
                                            : PhotoPicker::SourceType::PhotoLibrary);
    // With editing on, photoPickerDidFinishPicking prefers the edited image whenever it is not
    // null.
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    picker->presentFrom(this, true);
}

void EditViewController::photoPickerDidFinishPicking(PhotoPicker* picker, const PhotoPickerResult& result)
{
    // The edited image is used when present, otherwise the original, and either is turned upright
    // by fixOrientation.
    const OrientedImage& chosen = result.editedImage.image.isNull() ? result.originalImage : result.editedImage;
    const QImage image = MyTools::fixOrientation(chosen).image;
    // A null picture leaves the avatar and m_notOriginalImg unchanged; the picker closes either
    // way.
    if (!image.isNull()) {
        // The stored avatar may still be on its way: arriving now, it would replace the picked
        // picture, and the save would upload the old avatar as the new one.
        ImageLoader::cancel(m_headImgView, QStringLiteral("image"));
        m_headImgView->setImage(image);
        // The corners stay round only while the avatar is small.
        m_headImgView->setCornerRadius(m_isLarge ? 0 : kSmallAvatar / 2);
        m_headImgView->setClipsToBounds(true);
        // Tells savePersonalData to upload the picture before sending the profile fields.
        m_notOriginalImg = true;
    }
    picker->dismiss(true);
}

void EditViewController::photoPickerDidCancel(PhotoPicker* picker) { picker->dismiss(true); }

// ---- Nickname and sex ------------------------------------------------------------------------------

void EditViewController::textFieldDidEndEditing(TextField* textField)
{
    // An emptied nickname reverts to the stored one, so a cleared field does not save an empty
    // name.
    if (textField->text().isEmpty())
        textField->setText(LoginInfo::sharedInstance().nickName());
}

bool EditViewController::textFieldShouldReturn(TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

// Acts only when the tapped button's sex differs from m_isBoy: it toggles that button, clears the
// other and flips m_isBoy. For example, with m_isBoy true, tapping male returns at once, while
// tapping female selects it and clears male.
void EditViewController::sexBtnClick(Button* button)
{
    const bool tappedMale = button == m_maleButton;
    if (tappedMale == m_isBoy)
        return;
    button->setSelected(!button->isSelected());
    (tappedMale ? m_femaleButton : m_maleButton)->setSelected(false);
    m_isBoy = !m_isBoy;
}

void EditViewController::myAttributeBtnClick(Button* button)
{
    // Ending editing first finishes any nickname edit, restoring an emptied one, before the popup
    // or the city list appears. Tag 2001, the sex row, matches neither branch.
    TextInput::endEditing(view());
    if (button->tag() == kBirthdayRow)
        createDatePikerView();
    else if (button->tag() == kCityRow)
        openCityList();
}

void EditViewController::openCityList()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* cities = new CityListViewController;
    cities->setUrlType(QStringLiteral("QueryCities"));
    // The chosen city only changes the label. It is saved with the other fields on "完成".
    cities->setReturnCityName(guardedCallback(this, [this](const QString& name) { m_cityLabel->setText(name); }));
    navigation->pushViewController(cities, true);
}

// ---- Birthday popup ---------------------------------------------------------------------------------

View* EditViewController::makeDatePikerView()
{
    // The popup is 40 narrower than the screen. It starts just below the bottom edge and springs
    // up when shown.
    const double w = Screen::width() - 40;
    auto* popup = new View(QRectF(20, Screen::height(), w, kPopupHeight));
    popup->setObjectName(QStringLiteral("datePikerView"));
    popup->setBackgroundColor(Palette::kPanelBackground);
    popup->setCornerRadius(10);
    popup->setClipsToBounds(true);

    auto* title = new Label(QRectF(0, 10, w, 17), popup);
    title->setFontSize(17);
    title->setTextAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("选择日期"));
    auto* topLine = new View(QRectF(0, 36, w, 1), popup);
    topLine->setBackgroundColor(Palette::kSeparator);

    // The wheels start on the stored birthday, or on 2000-01-01.
    m_datePicker = new DatePicker(QRectF(0, 37, w, 150), popup);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setMode(DatePicker::Mode::Date);
    m_datePicker->setBackgroundColor(Qt::transparent);
    m_datePicker->setDate(QDateTime(createDateFormatter(), QTime(0, 0)));
    // Each turn of the wheels writes m_dateStr; the label changes only on "确定".
    m_datePicker->onValueChanged(guardedCallback(this, [this](DatePicker* picker) { birthdayChanged(picker->date().date()); }));
    auto* pickerLine = new View(QRectF(0, m_datePicker->bottom() - 1, w, 1), popup);
    pickerLine->setBackgroundColor(Palette::kSeparator);

    // Cancel and OK share the row below the picker at half the width each, with a 1-point divider
    // between them.
    const double buttonTop = m_datePicker->bottom();
    const auto popupButton = [this, popup, w, buttonTop](double left, const QString& title, const QString& name) {
        auto* button = new Button(QRectF(left, buttonTop, w / 2, 35), popup);
        button->setObjectName(name);
        button->setBackgroundColor(Palette::kPanelBackground);
        button->setTitle(title);
        button->setTitleColor(Palette::kPopupButtonTitle);
        return button;
    };
    Button* cancel = popupButton(0, QStringLiteral("取消"), QStringLiteral("cancelDateButton"));
    cancel->onTouchUpInside(guardedCallback(this, [this](Button*) { datePikerDismiss(); }));
    Button* ok = popupButton(w / 2, QStringLiteral("确定"), QStringLiteral("okDateButton"));
    ok->onTouchUpInside(guardedCallback(this, [this](Button*) { okToSelected(); }));
    auto* middle = new View(QRectF(w / 2, buttonTop, 1, 35), popup);
    middle->setBackgroundColor(Palette::kSeparator);

    // Only a stored birthday that is a date counts as the chosen one; otherwise "确定" writes the
    // date the wheels start on.
    const QString stored = LoginInfo::sharedInstance().birthday();
    m_dateStr = QDate::fromString(stored, kDateFormat).isValid() ? stored : QString();
    return popup;
}

void EditViewController::createDatePikerView()
{
    if (m_overlay)
        return; // already showing
    // The popup is built on the first opening and reused after that. Its wheels and m_dateStr keep
    // their last values, even after a cancel.
    if (!m_datePikerView)
        m_datePikerView = makeDatePikerView();
    // A transparent overlay the size of the page takes every touch while the popup shows, and
    // fades to kPopupDimming.
    m_overlay = new View(QRectF(QPointF(0, 0), view()->frameSizeF()), view());
    m_overlay->setObjectName(QStringLiteral("datePikerOverlay"));
    m_overlay->setTag(kOverlayTag);
    m_overlay->setBackgroundColor(QColor(Qt::transparent));
    // Only a tap beside the popup closes it.
    m_overlay->addGestureRecognizer(new TapGestureRecognizer(guardedCallback(this, [this](TapGestureRecognizer* tap) {
        // The popup is a child of the overlay, so its frame and the tap's location in the overlay
        // are in the same coordinates and can be compared directly.
        if (!m_datePikerView || !m_datePikerView->frame().contains(tap->locationInView(m_overlay)))
            datePikerDismiss();
    })));
    // The popup is moved into the new overlay and put back below the screen each time, so every
    // opening springs up from the same place.
    m_datePikerView->setParent(m_overlay);
    m_datePikerView->setFrame(QRectF(20, Screen::height(), Screen::width() - 40, kPopupHeight));
    m_datePikerView->show();
    m_overlay->show();
    m_overlay->raise();
    Animation::animateBackgroundColor(m_overlay, Palette::kPopupDimming, kFadeSeconds);
    // Springs the popup's centre to 20 above the screen's middle, over 0.75 s with damping 0.5.
    Animation::springCenter(m_datePikerView, QPointF(Screen::width() / 2, Screen::height() / 2 - 20), kSpringSeconds, kSpringDamping, 0);
}

void EditViewController::birthdayChanged(const QDate& date) { m_dateStr = date.toString(kDateFormat); }

void EditViewController::okToSelected()
{
    // With no valid stored date and the wheels untouched, "确定" writes 2000-01-01, the date the
    // wheels start on.
    m_birthdayLabel->setText(m_dateStr.isEmpty() ? kDefaultBirthday : m_dateStr);
    datePikerDismiss();
}

void EditViewController::datePikerDismiss()
{
    if (!m_overlay || !m_datePikerView)
        return;
    // m_overlay is cleared at once, so a new opening can start while the old overlay is still
    // leaving. The QPointer lets the delayed removal skip an overlay that is already gone.
    QPointer<View> overlay = m_overlay;
    m_overlay = nullptr;
    // The popup springs down until its centre is half its height below the bottom edge, which puts
    // it just off screen.
    Animation::springCenter(m_datePikerView, QPointF(Screen::width() / 2, Screen::height() + kPopupHeight / 2), kSpringSeconds, kSpringDamping, 0);
    // Removal waits 250 ms (the 0.25 s fade), while the spring would run 0.75 s; datePikerRemove
    // stops it early.
    Clock::singleShot(int(kFadeSeconds * 1000), this, [this, overlay] { datePikerRemove(overlay); });
}

void EditViewController::datePikerRemove(View* overlay)
{
    if (!overlay)
        return;
    // The popup is kept for the next opening; only the overlay goes.
    if (m_datePikerView && m_datePikerView->parentWidget() == overlay) {
        // This runs only when the popup is still in this overlay, not in one from a newer opening.
        // It stops the spring left over from datePikerDismiss, hides the popup and moves it back
        // onto the page, so removing the overlay does not take the popup with it.
        Animation::stopAnimations(m_datePikerView);
        m_datePikerView->hide();
        m_datePikerView->setParent(view());
    }
    overlay->removeFromSuperview();
}

// ---- Saving ----------------------------------------------------------------------------------------

void EditViewController::savePersonalData()
{
    // Ending editing first lets textFieldDidEndEditing restore an emptied nickname before its text
    // is read.
    TextInput::endEditing(view());
    // One save at a time, and none once saved: each would upload the picture and save the fields
    // again.
    if (m_saved || m_sends.isRunning(kSaveKey))
        return;
    // A picked picture is uploaded first, and its address is sent with the fields. Otherwise the
    // stored address is sent unchanged.
    if (m_notOriginalImg)
        uploadHeadImg();
    else
        uploadUserInfoDetailWithUrl(LoginInfo::sharedInstance().headImgUrl());
}

void EditViewController::uploadHeadImg()
{
    // Encodes the picture as shown, PNG or JPEG, through encodedImage.
    const QByteArray data = encodedImage(m_headImgView->image().toImage());
    MyTools::showHUDInView(view(), this);
    // Sent under kSaveKey, so isRunning blocks a second save meanwhile. On failure the HUD is
    // hidden and the upload failure text is shown.
    m_sends.send(kSaveKey, NetworkManager::uploadRequestForUserHeadWithImg(data), [this](const ApiReply& reply) { uploadDidArrive(reply); },
        { [this] { MyTools::dismissHUDShownFor(this); },
            [this](const HttpError& error) {
                qWarning() << "the avatar upload failed:" << error;
                MyTools::showTextHUDInView(view(), uploadFailedText());
            } });
}

void EditViewController::uploadDidArrive(const ApiReply& reply)
{
    const QJsonObject& envelope = reply.envelope();
    const QJsonValue errorid = envelope.value(QStringLiteral("errorid"));
    // An accepted upload without an address would clear the avatar on the server: it counts as
    // failed, like a refusal.
    const QString address = relurlsText(envelope.value(QStringLiteral("relurls")));
    // The upload succeeds only with errorid 0 and a non-empty address; for example, errorid 0 with
    // relurls [] counts as failed. On success the HUD stays up for the update that follows.
    if (JsonText::integer(errorid) != 0 || address.isEmpty()) {
        MyTools::dismissHUDShownFor(this);
        MyTools::showTextHUDInView(view(), uploadFailedText());
        return;
    }
    uploadUserInfoDetailWithUrl(address);
}

void EditViewController::uploadUserInfoDetailWithUrl(const QString& headImg)
{
    MyTools::showHUDInView(view(), this);
    // Sex is sent as "1" for male and "2" otherwise.
    const QString sex = m_isBoy ? QStringLiteral("1") : QStringLiteral("2");
    // Every value passes through present, so none is null. The labels' shown texts are what gets
    // saved, such as the city picked in the list or the date confirmed with "确定".
    const QString session = present(LoginInfo::sharedInstance().session());
    const QString nickName = present(m_nameTextField->text());
    const QString address = present(m_cityLabel->text());
    const QString borth = present(m_birthdayLabel->text());
    m_sends.send(kSaveKey, NetworkManager::postRequestUserUpdateInfoWithhHeadImg(present(headImg), session, nickName, sex, address, borth),
        [this](const ApiReply& reply) { updateDidArrive(reply); },
        { [this] { MyTools::dismissHUDShownFor(this); },
            [this](const HttpError& error) {
                qWarning() << "the profile update failed:" << error;
                MyTools::showTextHUDInView(view(), saveFailedText());
            } });
}

void EditViewController::updateDidArrive(const ApiReply& reply)
{
    MyTools::dismissHUDShownFor(this);
    // Success is read from the message being "成功", not from isSuccess. m_saved then blocks further
    // saves during the 1.5 s before the page pops.
    if (reply.message() == kSuccessMessage) {
        m_saved = true;
        MyTools::showTextHUDInView(view(), savedText());
        Clock::singleShot(1500, this, [this] { backButtonClick(); });
        return;
    }
    // A refusal says why; a reply that is neither shows nothing.
    if (!reply.isSuccess() && !reply.message().isEmpty())
        MyTools::showTextHUDInView(view(), reply.message());
}
