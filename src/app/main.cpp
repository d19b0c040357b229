// The process entry: the application object and its delegate, which brings everything up.
//
//     mirelo                           starts the application
//     mirelo --launch-push '<json>'    starts it as a tap on that push notice would
//     mirelo --push '<json>'           hands a push notice to the running application
//     mirelo --open-url <address>      opens the running application with an address
//
// --push and --open-url end at once when an instance runs; without one they start the
// application with the push as its launch push, or open the address once it is up. Where no
// private channel can be had (a runtime folder that is a link or not the user's alone),
// --open-url says so and ends with 1.
//
// Warnings and errors always go to stderr; debug lines (the stand-in services' diary, each HTTP
// request, the screens' own traces) only with MIRELO_LOG=debug.
#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

#include "app/ApplicationScreens.h"
#include "app/StartupProbe.h"
#include "core/app/AppDelegate.h"
#include "platform/foundation/SystemFont.h"
#include "platform/services/ApplicationEvents.h"
#include "platform/ui/FirstFrame.h"

namespace {

struct Options
{
    QVariantMap launchPush;
    std::optional<QVariantMap> push;
    std::optional<QUrl> openURL;
};

// Reads the command line; a message that cannot be read ends the program with a line on stderr.
std::optional<Options> readOptions(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mirelo, the stars' trails."));
    parser.addHelpOption();
    const QCommandLineOption launchPush(
        QStringLiteral("launch-push"), QStringLiteral("Start as if launched by this push payload (JSON)."), QStringLiteral("json"));
    const QCommandLineOption push(
        QStringLiteral("push"), QStringLiteral("Hand this push payload (JSON) to the running application."), QStringLiteral("json"));
    const QCommandLineOption openURL(
        QStringLiteral("open-url"), QStringLiteral("Open the running application with this address."), QStringLiteral("url"));
    parser.addOptions({ launchPush, push, openURL });
    parser.process(app);

    Options options;
    const auto payload = [](const QString& text, const char* option) -> std::optional<QVariantMap> {
        std::optional<QVariantMap> map = ApplicationEvents::payloadFromText(text);
        if (!map)
            std::fprintf(stderr, "mirelo: --%s needs a JSON object\n", option);
        return map;
    };
    if (parser.isSet(launchPush)) {
        const auto map = payload(parser.value(launchPush), "launch-push");
        if (!map)
            return std::nullopt;
        options.launchPush = *map;
    }
    if (parser.isSet(push)) {
        options.push = payload(parser.value(push), "push");
        if (!options.push)
            return std::nullopt;
    }
    if (parser.isSet(openURL)) {
        const QUrl url(parser.value(openURL));
        if (!url.isValid() || url.scheme().isEmpty()) {
            std::fprintf(stderr, "mirelo: --open-url needs an address with a scheme\n");
            return std::nullopt;
        }
        options.openURL = url;
    }
    return options;
}

// Hands the messages to a running instance: Taken when it has taken all of them.
ApplicationEvents::Delivery handOver(const Options& options)
{
    using Delivery = ApplicationEvents::Delivery;
    if (!options.push && !options.openURL)
        return Delivery::NoInstance;
    if (options.push) {
        if (const Delivery pushed = ApplicationEvents::sendPush(*options.push); pushed != Delivery::Taken)
            return pushed;
    }
    if (options.openURL)
        return ApplicationEvents::sendOpenURL(*options.openURL);
    return Delivery::Taken;
}

void applyLogLevel()
{
    if (qEnvironmentVariable("MIRELO_LOG").trimmed().compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0)
        QLoggingCategory::setFilterRules(QStringLiteral("mirelo.*.debug=true\ndefault.debug=true"));
    else
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    applyLogLevel();
    // Qt's raster engine hands every fill of more than about a hundred spans (a gradient icon, the
    // launch image) to the global thread pool, one worker per core, and waits for them. In a
    // phone-sized window that gains nothing (the launch image paints as fast with one worker as
    // with eight), while every worker started costs a thread start on the way to the first frame
    // and keeps its stack and malloc arena through the pool's half minute of idling: one worker.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The first gradient the start draws goes to that worker: it starts now, while this thread
    // loads the fonts, rather than then.
    QThreadPool::globalInstance()->start([] {});
    // Opt-in start-up measure (MIRELO_STARTUP_PROBE, see bench/startup/measure); idle otherwise.
    StartupProbe::installIfRequested(app);
    QApplication::setApplicationName(QStringLiteral("Mirelo"));
    QApplication::setOrganizationName(QStringLiteral("Mirelo"));
    QApplication::setApplicationVersion(QStringLiteral(MIRELO_VERSION));
    SystemFont::installAsApplicationFont();

    const std::optional<Options> options = readOptions(app);
    if (!options)
        return 2;
    const ApplicationEvents::Delivery handed = handOver(*options);
    if (handed == ApplicationEvents::Delivery::Taken)
        return 0;
    // An address (a payment result) belongs to the instance that started the payment. Without a
    // private channel it cannot reach it, and an instance started here would know no pending
    // order and drop the result: said, and nothing is started.
    if (options->openURL && handed == ApplicationEvents::Delivery::NotPrivate) {
        std::fprintf(stderr, "mirelo: --open-url: no private channel to the running application (its runtime folder or socket is not the user's "
                             "alone); the address was not opened\n");
        return 1;
    }

    registerApplicationScreens();

    AppDelegate delegate;
    ApplicationEvents events;
    // Without the channel the application still runs; pushes and addresses then cannot reach it.
    // It opens once the first frame is out, first of the work that waits for it.
    FirstFrame::whenShown(&events, [&events] {
        if (events.listen() == ApplicationEvents::Listen::InstanceRunning)
            qWarning() << "another Mirelo runs already: pushes and addresses go to it";
    });
    delegate.attachApplicationEvents(&events);

    QVariantMap launchOptions;
    // With no instance to take it, a push starts the application as a tap on it would.
    const QVariantMap launchPush = options->push.value_or(options->launchPush);
    if (!launchPush.isEmpty())
        launchOptions.insert(AppDelegate::launchOptionsRemoteNotificationKey(), launchPush);
    delegate.didFinishLaunchingWithOptions(launchOptions);
    if (options->openURL)
        QTimer::singleShot(0, &delegate, [&delegate, url = *options->openURL] { delegate.openURL(url); });

    return app.exec();
}
