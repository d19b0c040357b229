#include "core/tools/MyTools.h"

#include "core/app/AppDelegate.h"
#include "core/style/Metrics.h"
#include "core/style/Palette.h"
#include "core/tools/ImageSizeProbe.h"
#include "core/tools/InputValidator.h"
#include "core/tools/ReplyMarkup.h"
#include "platform/foundation/DateText.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/HexText.h"
#include "platform/foundation/LogText.h"
#include "platform/foundation/RandomText.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/services/ShareContent.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"

#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
// The shared loading spinner. It lives as a child of the view it last showed in, so it goes away
// with that view; it is then made again on the next use.
QPointer<ProgressHUD>& sharedHUD()
{
    static QPointer<ProgressHUD> hud;
    return hud;
}

// Whose work the shared spinner shows for, when it was shown for an owner. Only compared, never
// followed: the owner's going hides the spinner and clears it.
const QObject*& spinnerOwner()
{
    static const QObject* owner = nullptr;
    return owner;
}

QMetaObject::Connection& ownerGoing()
{
    static QMetaObject::Connection connection;
    return connection;
}
} // namespace

void MyTools::showHUDInView(QWidget* view, const QObject* owner)
{
    ProgressHUD* hud = sharedHUD();
    const ProgressHUD::State state = hud ? hud->state() : ProgressHUD::State::Hidden;
    // Going away, now or once it has faded in: its work has ended.
    const bool going = state == ProgressHUD::State::FadingOut || (state == ProgressHUD::State::FadingIn && hud->isHidePending());
    if (going && view && owner) {
        // The spinner going away has ended its work: it turns round for this owner's instead of
        // leaving this screen without one, and moves over, as its old screen may be on its way out.
        hud->setHost(view);
        hud->showAnimated(true);
    } else {
        showHUDInView(view);
        // A spinner already up stays with whoever showed it.
        if (state != ProgressHUD::State::Hidden)
            return;
    }
    if (!view || !owner || !sharedHUD())
        return;
    forgetSpinnerOwner();
    spinnerOwner() = owner;
    // An owner that goes before its work ends takes its spinner along.
    ownerGoing() = QObject::connect(owner, &QObject::destroyed, sharedHUD(), [owner] { dismissHUDShownFor(owner); });
}

void MyTools::forgetSpinnerOwner()
{
    spinnerOwner() = nullptr;
    QObject::disconnect(ownerGoing());
}

void MyTools::dismissHUDShownFor(const QObject* owner)
{
    if (owner && spinnerOwner() == owner)
        dismissHUD();
}

void MyTools::showHUDInView(QWidget* view)
{
    if (!view)
        return;
    QPointer<ProgressHUD>& hud = sharedHUD();
    if (!hud)
        hud = new ProgressHUD();
    if (hud->state() != ProgressHUD::State::Hidden)
        return;
    forgetSpinnerOwner();
    hud->setMode(ProgressHUD::Mode::Spinner);
    hud->setLabelText({});
    hud->setPosition(ProgressHUD::Position::Center);
    hud->setHost(view);
    hud->showAnimated(true);
}

void MyTools::dismissHUD()
{
    forgetSpinnerOwner();
    if (ProgressHUD* hud = sharedHUD())
        hud->hideAnimated(true);
}

ProgressHUD* MyTools::textHUD()
{
    auto* hud = new ProgressHUD();
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hideAfterDelay(kToastSeconds);
    return hud;
}

void MyTools::showToast(QWidget* view, const QString& text, bool atBottom)
{
    if (!view)
        return;
    ProgressHUD* hud = textHUD();
    hud->setLabelText(text);
    hud->setPosition(atBottom ? ProgressHUD::Position::Bottom : ProgressHUD::Position::Center);
    hud->setHost(view);
    hud->showAnimated(true);
}

void MyTools::showTextHUDInView(QWidget* view, const QString& text) { showToast(view, text, false); }

void MyTools::showTextHUDInViewBottom(QWidget* view, const QString& text) { showToast(view, text, true); }

QLabel* MyTools::customNavigationBarTitle(const QString& title)
{
    auto* label = new QLabel();
    // Titles can come from the server: never let a '<' turn them into rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(title);
    label->resize(120, 44);
    label->setFont(SystemFont::ofSize(Metrics::kNavigationTitleFontSize));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::kTitleText);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    return label;
}

Window* MyTools::getMainWindow() { return Window::keyWindow(); }

AppDelegate* MyTools::getAppDelegate() { return AppDelegate::shared(); }

bool MyTools::validatePhone(const QString& text) { return InputValidator::validatePhone(text); }
bool MyTools::validatePsw(const QString& text) { return InputValidator::validatePsw(text); }
bool MyTools::validateIDCard(const QString& text) { return InputValidator::validateIDCard(text); }
bool MyTools::textIsNumber(const QString& text) { return InputValidator::textIsNumber(text); }
bool MyTools::validateEmail(const QString& text) { return InputValidator::validateEmail(text); }

QString MyTools::getMd5_32Bit(const QString& text) { return Digest::md5Hex(text); }

QString MyTools::randomString() { return RandomText::upperCase(24); }

QString MyTools::randomLowerCaseStringWithLength(unsigned int length)
{
    // Longer texts than an int can count are not asked for; clamp rather than wrap to negative.
    return RandomText::lowerCase(int(qMin<unsigned int>(length, INT_MAX)));
}

qreal MyTools::heightForTextWithTextWidth(qreal width, const QString& text, qreal fontSize)
{
    return TextMetrics::heightForText(width, text, fontSize);
}

qreal MyTools::widthForSingleLineWithString(const QString& text, qreal fontSize) { return TextMetrics::singleLineWidth(text, fontSize); }

QString MyTools::dateFormat(const QDateTime& date) { return DateText::minuteText(date); }

std::optional<QDateTime> MyTools::dateFromString(const QString& text) { return DateText::parseUtcSeconds(text); }

QString MyTools::getWeekDayFordate(const QDateTime& date) { return DateText::weekdayName(date); }

AttributedString MyTools::formatContentConversion(const QString& stored) { return ReplyMarkup::formatContentConversion(stored); }

OrientedImage MyTools::fixOrientation(const OrientedImage& photo) { return ImageOrientation::fixOrientation(photo); }

QString MyTools::hexStringFromString(const QString& text) { return HexText::toHex(text); }

QString MyTools::stringFromHexString(const QString& hex)
{
    const QString text = HexText::fromHex(hex);
    qDebug().noquote() << QStringLiteral("------字符串=======%1").arg(LogText::escaped(text));
    return text;
}

QPushButton* MyTools::getBackBtn()
{
    auto* button = new QPushButton();
    button->resize(80, 44);
    button->setFlat(true);
    // A missing picture gives an empty icon: the button still works, showing only its title.
    button->setIcon(QIcon(QStringLiteral(":/images/navbar_back.png")));
    button->setFont(SystemFont::ofSize(Metrics::kNavigationButtonFontSize));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Palette::kTitleText);
    button->setPalette(palette);
    button->setLayoutDirection(Qt::LeftToRight); // the image stays left of the title
    return button;
}

void MyTools::getImageSizeWithURL(const QVariant& address, std::function<void(QSize)> completion)
{
    ImageSizeProbe::start(address, std::move(completion));
}

void MyTools::configurationShareContent(
    ShareContent& content, const QString& shareText, const QString& title, const QString& shareURL, const QString& sinaUrlResource)
{
    Q_UNUSED(sinaUrlResource)
    content.clearTargets();
    content.setTitle(title);
    content.setUrlResource(shareURL);
    for (const QString& target : { ShareContent::kWeChatSession, ShareContent::kWeChatTimeline, ShareContent::kQQ, ShareContent::kQZone })
        content.setTarget(target, ShareTargetContent{ title, shareURL, {} });
    content.setTarget(ShareContent::kSina, ShareTargetContent{ {}, {}, shareText });
}
