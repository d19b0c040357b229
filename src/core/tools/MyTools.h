#pragma once

#include "core/app/AppDelegate.h"
#include "platform/foundation/AttributedString.h"
#include "platform/ui/ImageOrientation.h"
#include "platform/ui/Window.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ProgressHUD;
class ShareContent;
class QLabel;
class QPushButton;
class QWidget;

// Shared operations of every screen: the loading spinner and the toasts, the page title label,
// access to the main window and the application delegate, the input checks, the texts of the
// wire protocol, text measuring, dates, reply markup and the photo orientation fix.
// Everything runs on the main thread.
class MyTools
{
public:
    MyTools() = delete;

    // The one loading spinner of the application, centred over `view`. Ignored while the spinner
    // is on screen or fading in or out; the last dismissHUD hides it, whoever showed it.
    static void showHUDInView(QWidget* view);
    static void dismissHUD();
    // The same spinner, shown for `owner`'s work. dismissHUDShownFor(owner) hides it only while it
    // still shows for that owner: a screen that goes away takes its own spinner along, never the
    // spinner another screen showed meanwhile. A spinner fading out when an owner asks for it is
    // handed over: it comes back over `view` and shows until that owner's work ends.
    static void showHUDInView(QWidget* view, const QObject* owner);
    static void dismissHUDShownFor(const QObject* owner);
    // A toast with the text in the centre (or at the bottom) of `view`, gone 2.0 seconds after it
    // was made. Several toasts may show at once.
    static void showTextHUDInView(QWidget* view, const QString& text);
    static void showTextHUDInViewBottom(QWidget* view, const QString& text);
    // A new toast panel, not yet shown, whose 2.0 seconds already run; it deletes itself when it
    // has hidden.
    static ProgressHUD* textHUD();
    static constexpr double kToastSeconds = 2.0;

    // The title view of a navigation item: a 120 × 44 label in the navigation title font and the title text colour, centred.
    static QLabel* customNavigationBarTitle(const QString& title);
    static Window* getMainWindow();
    static AppDelegate* getAppDelegate();

    static bool validatePhone(const QString& text);
    static bool validatePsw(const QString& text);
    static bool validateIDCard(const QString& text);
    static bool textIsNumber(const QString& text);
    static bool validateEmail(const QString& text);

    static QString getMd5_32Bit(const QString& text);
    // 24 characters from 0-9 and A-Z.
    static QString randomString();
    // n characters from 0-9 and a-z.
    static QString randomLowerCaseStringWithLength(unsigned int length);

    static qreal heightForTextWithTextWidth(qreal width, const QString& text, qreal fontSize);
    static qreal widthForSingleLineWithString(const QString& text, qreal fontSize);

    static QString dateFormat(const QDateTime& date);
    static std::optional<QDateTime> dateFromString(const QString& text);
    static QString getWeekDayFordate(const QDateTime& date);

    static AttributedString formatContentConversion(const QString& stored);
    static OrientedImage fixOrientation(const OrientedImage& photo);

    static QString hexStringFromString(const QString& text);
    static QString stringFromHexString(const QString& hex);

    // Fills the share service's content object for the five targets, replacing whatever an
    // earlier share set: the title and the share address as the link resource; the title and the
    // address for the WeChat chat, WeChat Moments, QQ and QZone; the share text alone for the
    // microblog. The last address is not used: callers pass the share address again.
    static void configurationShareContent(
        ShareContent& content, const QString& shareText, const QString& title, const QString& shareURL, const QString& sinaUrlResource);

    // An 80 × 44 back button: the "navbar_back.png" image left of a title in the navigation button font and the title text colour.
    static QPushButton* getBackBtn();
    // The pixel size of the picture at `address` (a QUrl or a text, http or https), reported to
    // `completion` on the main thread once known; QSize() when it cannot be found.
    static void getImageSizeWithURL(const QVariant& address, std::function<void(QSize)> completion);

private:
    static void forgetSpinnerOwner();
    static void showToast(QWidget* view, const QString& text, bool atBottom);
};
