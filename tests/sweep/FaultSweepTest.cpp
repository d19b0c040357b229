// Every registered screen, opened logged in the way its opener opens it, against every fault the
// scripted server can play on all of its actions: a few seconds on the clock, then it is left the
// way it came. Nothing may crash, no spinner may stay, nothing may be sent after an expired session,
// the screen must be gone once left and its replies in, and server text must show as typed. An
// expired reply ends what its request began and nothing more: the only notice is the client's
// 请重新登录 (none at all when the session had ended already), no placeholder or no-network view
// shows and no refresh control is left running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <limits>

#include "SweepActions.h"
#include "SweepEndState.h"
#include "SweepFaults.h"
#include "SweepScreens.h"
#include "app/ApplicationScreens.h"
#include "core/app/AppDelegate.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/network/ApiEvents.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/foundation/KeychainStore.h"
#include "platform/services/ApplicationState.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/LocalPushService.h"
#include "platform/services/LocalShareService.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/DialogOverlay.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Label.h"
#include "support/ApiTestFixture.h"
#include "support/BeforeTheSessionEnds.h"
#include "support/MachineLoad.h"
#include "support/ManualClock.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/NoticeLog.h"
#include "support/ReplyGate.h"
#include "support/RowName.h"
#include "support/WaitUntil.h"

namespace {

std::string listed(const QStringList& texts) { return "[" + texts.join(QStringLiteral(" | ")).toStdString() + "]"; }

// How long a screen stays on the clock before it is left.
constexpr int kStayMs = 3000;
constexpr int kStepMs = 100;
// Real time allowed for the replies still on their way (the slow ones take 300 ms; a screen sending
// six requests whose records hold 10,000-character texts in every key takes several seconds under
// the sanitizers), stretched on a busy machine.
int networkWaitMs() { return MachineLoad::scaled(15000); }

using Case = std::tuple<int, int>;

// Every request the client's transport makes, counted as it is made: a reply is the transport's
// child from its making until it has been delivered. (Counting the requests the server received
// and the replies alive would count twice a request received and not yet answered.)
class MadeRequests : public QObject
{
public:
    MadeRequests()
    {
        m_network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
        m_network->installEventFilter(this);
    }
    ~MadeRequests() override
    {
        if (m_network)
            m_network->removeEventFilter(this);
    }
    MadeRequests(const MadeRequests&) = delete;
    MadeRequests& operator=(const MadeRequests&) = delete;

    // How many had been made when the headers of the first expired reply since `watchExpiry` came
    // in, before the reply's callbacks run (and what they ask); -1 before any.
    int madeAtFirstExpired() const { return m_madeAtFirstExpired; }
    void watchExpiry() { m_madeAtFirstExpired = -1; }

    int count()
    {
        // Told apart once made: a child still being made cannot be asked what it is. The
        // transport's other children (its cookie jar) live as long as it does, so a child gone
        // unasked was a reply.
        for (auto it = m_unsorted.begin(); it != m_unsorted.end(); it = m_unsorted.erase(it)) {
            if (it->isNull() || qobject_cast<QNetworkReply*>(it->data()))
                ++m_count;
        }
        return m_count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_network && event->type() == QEvent::ChildAdded) {
            const QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
            m_unsorted << child;
            // Once made, and before anything of its answer can come in.
            QMetaObject::invokeMethod(
                this, [this, child] { watchHeaders(qobject_cast<QNetworkReply*>(child.data())); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void watchHeaders(QNetworkReply* reply)
    {
        if (!reply)
            return;
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            if (m_madeAtFirstExpired < 0 && reply->rawHeader(kSweepExpiredHeader) == "1")
                m_madeAtFirstExpired = count();
        });
    }

    QPointer<QNetworkAccessManager> m_network;
    QList<QPointer<QObject>> m_unsorted;
    int m_count = 0;
    int m_madeAtFirstExpired = -1;
};

// Calls `drawn` once the reply marked answered (kSweepAnsweredHeader) has been delivered and what
// its callbacks put off to the loop's next turn has run. The client deletes a reply just before it
// hands the answer to its caller, which draws it there and then: a call queued at the deletion runs
// once that is done, and the one it queues in turn after what the drawing queued.
class AnswerDrawn : public QObject
{
public:
    explicit AnswerDrawn(std::function<void()> drawn)
        : m_drawn(std::move(drawn))
    {
        m_network = NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager();
        m_network->installEventFilter(this);
    }
    ~AnswerDrawn() override
    {
        if (m_network)
            m_network->removeEventFilter(this);
    }
    AnswerDrawn(const AnswerDrawn&) = delete;
    AnswerDrawn& operator=(const AnswerDrawn&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_network && event->type() == QEvent::ChildAdded) {
            // Told apart once made, as MadeRequests does.
            const QPointer<QObject> child(static_cast<QChildEvent*>(event)->child());
            QMetaObject::invokeMethod(
                this, [this, child] { watch(qobject_cast<QNetworkReply*>(child.data())); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void watch(QNetworkReply* reply)
    {
        if (!reply)
            return;
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            if (m_seen || reply->rawHeader(kSweepAnsweredHeader) != "1")
                return;
            m_seen = true;
            connect(reply, &QObject::destroyed, this, [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        QMetaObject::invokeMethod(
                            this, [this] { m_drawn(); }, Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            });
        });
    }

    QPointer<QNetworkAccessManager> m_network;
    std::function<void()> m_drawn;
    bool m_seen = false;
};

// A text shown as markup would let the server format the screen, link or load pictures.
QStringList labelsShowingMarkup(QWidget* window)
{
    QStringList found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const Qt::TextFormat format = label->textFormat();
        const bool rich = format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
        // The markup's own words: a Latin-1 view of them would never match.
        if (rich && label->text().contains(QStringLiteral("<b>粗体</b>")))
            found << label->objectName() + QLatin1Char('/') + QString::fromLatin1(label->parent()->metaObject()->className());
    }
    return found;
}

QString hudName(const ProgressHUD* hud) { return hud->mode() == ProgressHUD::Mode::Spinner ? QStringLiteral("spinner") : hud->labelText(); }

QStringList hudsLeft(QWidget* window)
{
    QStringList left;
    for (ProgressHUD* hud : window->findChildren<ProgressHUD*>()) {
        if (hud->state() != ProgressHUD::State::Hidden)
            left << hudName(hud);
    }
    return left;
}

// The text a label shows, for either kind of label.
QString shownText(QObject* object)
{
    if (const auto* label = qobject_cast<Label*>(object))
        return label->text();
    if (const auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    return {};
}

// A list's empty-state view: the view behind its rows, which shows while it has none.
bool isEmptyStateView(QObject* object)
{
    const auto* widget = qobject_cast<QWidget*>(object);
    const auto* list = widget ? qobject_cast<ScrollView*>(widget->parentWidget()) : nullptr;
    return list && list->backgroundView() == widget;
}

// An empty-state text ("暂无相关数据", "暂无评论", "没有相关数据"...), a list's empty-state view or a
// no-network view: what a screen shows when it has nothing, which an expired reply must not make
// it show.
bool isPlaceholder(QObject* object)
{
    const QString text = shownText(object);
    // A room that has not begun says so behind its posts, whatever they are: the room's own word.
    if (text == QStringLiteral("敬请期待~"))
        return false;
    if (qobject_cast<NoNetworkView*>(object) || isEmptyStateView(object))
        return true;
    return text.contains(QStringLiteral("暂无")) || text.startsWith(QStringLiteral("没有相关"));
}

QString placeholderName(QObject* object)
{
    const QString text = shownText(object);
    const QString kind = QString::fromLatin1(object->metaObject()->className());
    return text.isEmpty() ? kind + QLatin1Char('/') + object->objectName() : text;
}

// A placeholder shown: the view that shows it, and what it shows.
struct Placeholder
{
    QPointer<QObject> view;
    QString name;
    bool operator==(const Placeholder& other) const { return view == other.view && name == other.name; }
};

// Every placeholder that comes into view while it lives, and those in view when asked. They are
// told apart by view: a placeholder that showed before a tap leaves another of the same text free
// to be seen.
class PlaceholderWatch : public QObject
{
public:
    PlaceholderWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PlaceholderWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QList<Placeholder> seen(QWidget* window) const
    {
        QList<Placeholder> all = m_shown;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const Placeholder shown{ widget, placeholderName(widget) };
            if (widget->isVisible() && isPlaceholder(widget) && !all.contains(shown))
                all << shown;
        }
        return all;
    }
    // Keeps those in view now: a text set on a label already showing comes with no Show event.
    void look(QWidget* window) { m_shown = seen(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && isPlaceholder(watched)) {
            const Placeholder shown{ watched, placeholderName(watched) };
            if (!m_shown.contains(shown))
                m_shown << shown;
        }
        return false;
    }

private:
    QList<Placeholder> m_shown;
};

QStringList namesOf(const QList<Placeholder>& placeholders)
{
    QStringList names;
    for (const Placeholder& placeholder : placeholders)
        names << placeholder.name;
    return names;
}

int loginStacksShown(Window* window)
{
    int count = 0;
    for (ViewController* presented : window->presentedViewControllers()) {
        if (auto* stack = qobject_cast<NavigationController*>(presented)) {
            const QList<ViewController*> screens = stack->viewControllers();
            if (!screens.isEmpty() && screens.first()->objectName() == QLatin1String("LoginViewController"))
                ++count;
        }
    }
    return count;
}

// The longest a screen waits before it asks again on its own (the live room's post poll, 60 s),
// and a little more.
constexpr int kLongestPollMs = 65000;

// Whether the navigation stack is the login screen's.
bool isLoginStack(const NavigationController* stack)
{
    return stack && !stack->viewControllers().isEmpty() && stack->viewControllers().first()->objectName() == QLatin1String("LoginViewController");
}

// Whether the screen is presented on the window, itself or in a navigation stack presented.
bool isPresented(Window* window, const ViewController* screen)
{
    for (ViewController* presented : window->presentedViewControllers()) {
        const auto* stack = qobject_cast<NavigationController*>(presented);
        if (presented == screen || (stack && stack->viewControllers().contains(const_cast<ViewController*>(screen))))
            return true;
    }
    return false;
}

// Every text of the window holding what the first session's successes after another login hold:
// its labels, buttons, fields and dialogs, shown or not.
QStringList textsOfTheOldSession(QWidget* window)
{
    const QString old = QString::fromUtf8(kSweepOldSessionText);
    QStringList found;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        QString text = shownText(widget);
        if (const auto* button = qobject_cast<Button*>(widget))
            text = button->title();
        else if (const auto* field = qobject_cast<QLineEdit*>(widget))
            text = field->text();
        else if (const auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            text = edit->toPlainText();
        if (text.contains(old))
            found << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') + widget->objectName();
    }
    for (DialogOverlay* dialog : DialogOverlay::shownDialogs()) {
        if (dialog->title().contains(old) || dialog->message().contains(old))
            found << QStringLiteral("dialog ") + dialog->title();
    }
    return found;
}

// The account's values holding what the first session's successes after another login hold.
QStringList oldSessionInTheAccount()
{
    const LoginInfo& account = LoginInfo::sharedInstance();
    const QList<std::pair<const char*, QString>> values{ { "session", account.session() }, { "userID", account.userID() },
        { "headImgUrl", account.headImgUrl() }, { "nickName", account.nickName() }, { "focusCount", account.focusCount() },
        { "fansCount", account.fansCount() }, { "birthday", account.birthday() }, { "hostcity", account.hostcity() },
        { "userSetCity", account.userSetCity() }, { "sex", account.sex() }, { "userInfoId", account.userInfoId() },
        { "userPhone", account.userPhone() }, { "userAllPoint", account.userAllPoint() } };
    QStringList found;
    for (const auto& [name, value] : values) {
        if (value.contains(QString::fromUtf8(kSweepOldSessionText)))
            found << QString::fromLatin1(name);
    }
    return found;
}

// Whether the tap sends more than one request: on a screen that polls, the polls follow it.
bool sendsSeveral(const SweepScreen& row, const SweepTap& tap) { return tap.sendsSeveral || !row.pollChains.isEmpty(); }

class SweepCase : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        frame = std::make_unique<AppFrame>();
        madeRequests = std::make_unique<MadeRequests>();
        logIn(QString::fromLatin1(kSweepSession), QStringLiteral("1"));
    }

    void TearDown() override
    {
        // A social login a tap scripted is not the next test's.
        static_cast<LocalShareService*>(ShareService::shared())->reset();
        // Nor a payment a tap left waiting on its sheet.
        static_cast<LocalPaymentClient*>(PaymentClient::shared())->reset();
        // Nor the picture a form's tap picked.
        PhotoPicker::clearScriptedResultForTesting();
        // Nor what a launch started: the push registration, the reachability monitor, the
        // application's state and the device's identifier.
        static_cast<LocalPushService*>(PushService::shared())->reset();
        NetworkReachability::sharedManager()->stopMonitoring();
        ApplicationState::shared()->resetForTesting();
        KeychainStore::deletePassword(QString::fromLatin1(AppDelegate::kKeychainService), QString::fromLatin1(AppDelegate::kKeychainAccount));
        madeRequests.reset();
        frame.reset();
        ApiTestFixture::TearDown();
    }

    // The requests to the API server the server received.
    int apiRequestsSent() const
    {
        const QList<RecordedRequest> all = server.requests();
        return int(std::count_if(
            all.cbegin(), all.cend(), [](const RecordedRequest& request) { return request.path.endsWith(QLatin1String("/index.do")); }));
    }
    // The requests the client made, received or still on their way.
    int apiRequestsMade() { return madeRequests->count(); }

    // Moves the clock on in steps, letting the replies that are due come in between (unless they
    // are meant to come later than the stay).
    void stay(int ms, bool waitForReplies, int stepMs = kStepMs)
    {
        const int waitMs = networkWaitMs();
        for (int passed = 0; passed < ms; passed += stepMs) {
            if (waitForReplies) {
                ASSERT_TRUE(waitForIdleNetwork(waitMs));
            }
            ManualClock::advance(stepMs);
        }
        if (waitForReplies) {
            ASSERT_TRUE(waitForIdleNetwork(waitMs));
        }
    }

    // Opens the row's screen and plays the fault on every request it sends as it opens; or, given
    // a tap, opens it with its reads answered (a full page, so that its lists can load more), then
    // plays the fault on the requests the tap starts. The same checks hold either way.
    void weather(const SweepScreen& row, const SweepFault& fault, const SweepTap* tap);
    // Opens the row's screen as a tap's case does, its reads answered with full pages, makes
    // `pull` on it, and checks that the pull sends nothing and ends at once.
    void endsAtOnce(const SweepScreen& row, const SweepTap& pull);
    // Opens the row's screen the same way and checks that it shows no list to make any of `pulls`
    // on: its row is to take a pull it shows a list for.
    void findsNothingTo(const SweepScreen& row, const QList<SweepTap>& pulls);
    // The actions the row's screen sends with its reads and taps answered: as it opens, and at
    // each of its taps, each made on the screen opened afresh.
    QStringList actionsSentBy(const SweepScreen& row);
    // The screen as a tap's case opens it; null on a failure.
    ViewController* openAnswered(const SweepScreen& row);

    // The paths of the requests the server received from the index `from` on.
    QStringList pathsFrom(qsizetype from) const
    {
        QStringList paths;
        const QList<RecordedRequest> all = server.requests();
        for (qsizetype i = std::max<qsizetype>(from, 0); i < all.size(); ++i)
            paths << all.at(i).path;
        return paths;
    }

    // The actions of the requests the server received from the index `from` on.
    QStringList actionsFrom(qsizetype from) const
    {
        QStringList actions;
        const QList<RecordedRequest> all = server.requests();
        for (qsizetype i = std::max<qsizetype>(from, 0); i < all.size(); ++i)
            actions << all.at(i).action;
        return actions;
    }

    // The requests of the row's poll chains the server received from the index `from` on, by
    // action.
    QMap<QString, int> pollsAfter(const SweepScreen& row, qsizetype from) const
    {
        QMap<QString, int> polls;
        for (const QString& asked : actionsFrom(from)) {
            if (std::any_of(row.pollChains.cbegin(), row.pollChains.cend(), [&](const char* action) { return asked == QLatin1String(action); }))
                ++polls[asked];
        }
        return polls;
    }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
    std::unique_ptr<MadeRequests> madeRequests;
};

// A read answered: the records given, or one record or one text where the row's screen reads one.
std::function<ScriptedReply(const RecordedRequest&, const ScriptedReply&)> readsAnswered(const SweepScreen& row)
{
    return [recordAction = QString::fromLatin1(row.recordAction), recordWith = row.recordWith, textAction = QString::fromLatin1(row.textAction)](
               const RecordedRequest& request, const ScriptedReply& records) {
        if (!recordAction.isEmpty() && request.action == recordAction)
            return sweepRecordWith(recordWith);
        return !textAction.isEmpty() && request.action == textAction ? sweepText() : records;
    };
}

// The first session's reads answered after another login: as `readsAnswered`, each record and
// text holding kSweepOldSessionText.
std::function<ScriptedReply(const RecordedRequest&)> oldSessionReadsAnswered(const SweepScreen& row)
{
    return [recordAction = QString::fromLatin1(row.recordAction), textAction = QString::fromLatin1(row.textAction)](const RecordedRequest& request) {
        if (!recordAction.isEmpty() && request.action == recordAction)
            return sweepOldSessionRecord();
        return !textAction.isEmpty() && request.action == textAction ? sweepOldSessionText() : sweepOldSessionSuccess();
    };
}

ViewController* SweepCase::openAnswered(const SweepScreen& row)
{
    server.setFallbackResponder([answer = readsAnswered(row), pageWith = row.pageWith](const RecordedRequest& request) {
        if (pageWith.first && request.action == QLatin1String(pageWith.first))
            return sweepFullPageWith(pageWith.second);
        return answer(request, sweepFullPage());
    });
    const QPointer<ViewController> screen = openAsItsOpenerDoes(row, *frame, server.baseUrl());
    if (screen.isNull()) {
        ADD_FAILURE() << row.name << " did not open";
        return nullptr;
    }
    stay(kStayMs, true);
    if (screen.isNull())
        ADD_FAILURE() << "gone before the tap";
    return HasFailure() ? nullptr : screen.data();
}

void SweepCase::endsAtOnce(const SweepScreen& row, const SweepTap& pull)
{
    if (!ScreenRegistry::hasFactory(row.destination)) {
        GTEST_SKIP() << "not registered: " << row.name;
    }
    if (row.loggedOut)
        LoginInfo::exitLogin();
    const QPointer<ViewController> screen = openAnswered(row);
    if (HasFailure())
        return;
    const int madeBefore = apiRequestsMade();
    if (!pull.perform(screen)) {
        leaveAsItCame(row, *frame, screen);
        FAIL() << row.name << " shows no list to " << pull.name << ": its row is not to say it ends at once";
    }
    ASSERT_TRUE(waitForQueuedCalls());
    EXPECT_EQ(apiRequestsMade() - madeBefore, 0) << row.name << " sends as it is given a " << pull.name << ": its row is to take it";
    EXPECT_EQ(SweepEndState::controlsRunning(screen->view()), QStringList()) << "the pull did not end at once";
    // The room polls on as the clock moves on: only what the pull itself sent counts.
    stay(kStayMs, true);
    leaveAsItCame(row, *frame, screen);
    ManualClock::advance(1000);
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
}

void SweepCase::findsNothingTo(const SweepScreen& row, const QList<SweepTap>& pulls)
{
    if (!ScreenRegistry::hasFactory(row.destination)) {
        GTEST_SKIP() << "not registered: " << row.name;
    }
    if (row.loggedOut)
        LoginInfo::exitLogin();
    const QPointer<ViewController> screen = openAnswered(row);
    if (HasFailure())
        return;
    for (const SweepTap& pull : pulls)
        EXPECT_FALSE(pull.canBeMade(screen)) << row.name << " shows a list to " << pull.name << ": its row is to take it";
    leaveAsItCame(row, *frame, screen);
    ManualClock::advance(1000);
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
}

QStringList SweepCase::actionsSentBy(const SweepScreen& row)
{
    QStringList actions;
    const QList<SweepTap> taps = tapsOf(row);
    // -1: the opening alone.
    for (qsizetype index = -1; index < taps.size(); ++index) {
        // A tap before (the log-out) may have ended the session, and brought the login screen up.
        if (row.loggedOut)
            LoginInfo::exitLogin();
        else if (!LoginInfo::isLogin())
            logIn(QString::fromLatin1(kSweepSession), QStringLiteral("1"));
        const qsizetype from = server.requests().size();
        const QPointer<ViewController> screen = openAnswered(row);
        if (HasFailure())
            return actions;
        if (index >= 0) {
            const SweepTap& tap = taps.at(index);
            if (tap.before) {
                EXPECT_TRUE(tap.before(screen)) << row.name << " shows nothing to " << tap.name;
                stay(kStayMs, true);
            }
            EXPECT_TRUE(screen && tap.perform(screen)) << row.name << " shows nothing to " << tap.name;
            stay(kStayMs, true);
        }
        for (const RecordedRequest& request : server.requests().mid(from)) {
            if (request.path.endsWith(QLatin1String("/index.do")) && !actions.contains(request.action))
                actions << request.action;
        }
        leaveAsItCame(row, *frame, screen);
        if (ViewController* login = frame->presentedLoginStack(); login && !row.loggedOut)
            login->dismissViewController(false);
        ManualClock::advance(1000);
        EXPECT_TRUE(waitForIdleNetwork(networkWaitMs()));
        static_cast<LocalShareService*>(ShareService::shared())->reset();
        static_cast<LocalPaymentClient*>(PaymentClient::shared())->reset();
        if (HasFailure())
            return actions;
    }
    actions.sort();
    return actions;
}

void SweepCase::weather(const SweepScreen& row, const SweepFault& fault, const SweepTap* tap)
{
    if (!ScreenRegistry::hasFactory(row.destination)) {
        GTEST_SKIP() << "not registered: " << row.name;
    }
    if (row.loggedOut)
        LoginInfo::exitLogin();
    const bool afterAnotherLogin = fault.timing == SweepFault::Timing::AfterAnotherLogin;
    // A send by POST hands its reply over as it comes: an expired one is a refusal with the
    // server's word, and the session goes on.
    const bool refusal = fault.expired && tap && tap->byPost;
    const bool expired = fault.expired && !refusal;
    const bool inTimeExpiry = expired && fault.timing == SweepFault::Timing::InTime;
    // The first session's success, after another login: nothing of it may reach a screen.
    const bool oldSuccess = afterAnotherLogin && !fault.expired;
    const auto answer = readsAnswered(row);
    const auto answerOfTheOldSession = oldSessionReadsAnswered(row);
    QPointer<ViewController> screen;
    if (tap) {
        screen = openAnswered(row);
        if (HasFailure())
            return;
        if (tap->before) {
            ASSERT_TRUE(tap->before(screen)) << row.name << " shows nothing to " << tap->name;
            stay(kStayMs, true);
            if (HasFatalFailure())
                return;
            ASSERT_FALSE(screen.isNull()) << "gone before the tap";
        }
    }
    // What the screen asked for before the fault plays.
    const int madeBefore = apiRequestsMade();
    madeRequests->watchExpiry();
    const int sentBefore = apiRequestsSent();
    const qsizetype receivedBefore = server.requests().size();
    // After another login, the requests made before it (the first session's, with its token or
    // with none) are answered "expired", late; those made since, as they come. Until the login
    // every request is the first session's; then as many more arrivals as were still on their way
    // (none once they have all come in).
    auto firstSessionLeft = std::make_shared<int>(std::numeric_limits<int>::max());
    // With the first request answered: how many got the fault, and what holds their replies at the
    // server until the answer has been drawn (after another login, until the login).
    auto faulted = std::make_shared<int>(0);
    ReplyGate faultedHeld;
    // The notices shown when the first request to get the fault came: those before are not its
    // reply's (a share's own word, an answered request's).
    auto noticesAtFault = std::make_shared<qsizetype>(-1);
    auto notices = std::make_shared<NoticeLog>();
    const auto firstFaultCame = [noticesAtFault, log = std::weak_ptr<NoticeLog>(notices)] {
        if (*noticesAtFault < 0 && !log.expired())
            *noticesAtFault = log.lock()->texts().size();
    };
    // After another login: the actions answered "expired", and those of them answered again in the
    // next session.
    auto expiredActions = std::make_shared<QSet<QString>>();
    // Whether a request of the first session carried no session: its reply is anybody's (a login's,
    // a code's), and its success may change who is logged in.
    auto anybodys = std::make_shared<bool>(false);
    auto askedAgain = std::make_shared<QStringList>();
    if (afterAnotherLogin) {
        // Held until the next user has logged in: a busy machine may take longer than the fault's
        // own delay to get there, and an expiry that came before the login would be the session's.
        ScriptedReply late = fault.reply;
        late.gate = &faultedHeld;
        server.setFallbackResponder([late, oldSuccess, firstSessionLeft, answer, answerOfTheOldSession, expiredActions, askedAgain, firstFaultCame,
                                        anybodys, gate = &faultedHeld](const RecordedRequest& request) {
            // A request that carries the next session's token is the next session's, however late
            // a request of the first came in.
            const bool nextSessions = request.params.value(QStringLiteral("se")) == QLatin1String(kSweepNextSession);
            if (!request.path.endsWith(QLatin1String("/index.do")) || *firstSessionLeft <= 0 || nextSessions) {
                if (expiredActions->contains(request.action))
                    *askedAgain << request.action;
                return answer(request, sweepSuccess());
            }
            firstFaultCame();
            --*firstSessionLeft;
            if (oldSuccess) {
                // What carried the first session's token is its own; what carried none is anybody's.
                const bool own = request.params.value(QStringLiteral("se")) == QLatin1String(kSweepSession);
                *anybodys = *anybodys || !own;
                ScriptedReply success = own ? answerOfTheOldSession(request) : answer(request, sweepSuccess());
                success.delayMs = late.delayMs;
                success.gate = gate;
                return success;
            }
            *expiredActions << request.action;
            return late;
        });
    } else if (fault.firstAnswered) {
        ScriptedReply faulty = fault.reply;
        faulty.gate = &faultedHeld;
        server.setFallbackResponder(
            [faulty, answered = std::make_shared<bool>(false), answer, faulted, firstFaultCame](const RecordedRequest& request) {
                if (!request.path.endsWith(QLatin1String("/index.do")) || *answered) {
                    ++*faulted;
                    firstFaultCame();
                    return faulty;
                }
                *answered = true;
                ScriptedReply first = answer(request, sweepSuccess());
                first.extraHeaders << qMakePair(QByteArray(kSweepAnsweredHeader), QByteArray("1"));
                return first;
            });
    } else {
        server.setFallbackResponder([faulty = fault.reply, firstFaultCame](const RecordedRequest&) {
            firstFaultCame();
            return faulty;
        });
    }
    const bool inTime = fault.timing != SweepFault::Timing::SlowerThanTheStay;
    PlaceholderWatch placeholders;
    // What a tapped screen showed with its reads answered is its own.
    const QList<Placeholder> placeholdersBefore = tap ? placeholders.seen(frame->window()) : QList<Placeholder>();

    // The screen's lists and texts as the user saw them before the fault, and how they differ
    // since: looked at as each expiry is announced (before the client's sequence takes the screen
    // away), once the fault's replies are in and before the clock moves on, and at the end, when
    // of the texts only the labels that came into view since count. With the first request
    // answered, they are taken again once the answer has been drawn, the faulted replies held at
    // the server until then. Dialogs and placeholders are compared always; the rest, but:
    // - on a tap that shows another list in the same view, that view's rows and footer, which are
    //   the other list's however its request ends (with the first request answered, the tap's own,
    //   the other list is drawn before the taking, and they are compared);
    // - after another login on a screen that polls, the rows, the texts in them and the footers:
    //   every list of such a screen is filled by its polls (a room's posts and comments), which
    //   go on for the next user and are answered.
    SweepEndState endStateBefore;
    QStringList endStateChanges;
    const bool nextUserAnswered = afterAnotherLogin && !row.pollChains.isEmpty();
    const bool sameList = !tap || !tap->showsAnotherList || fault.firstAnswered;
    const SweepEndState::Compared compared{ .controls = !nextUserAnswered && sameList,
        .rows = !nextUserAnswered && sameList,
        .texts = true,
        .rowTexts = !nextUserAnswered,
        .textsAllowed = tap ? QStringList() : row.shownOnItsEnd };
    const auto lookAtTheEndState = [&](bool clockMoved) {
        SweepEndState::Compared now = compared;
        now.labelsShownSince = clockMoved;
        // A screen gone has no lists or texts left; the dialogs showing are the window's.
        QWidget gone;
        endStateChanges << endStateBefore.changesIn(screen ? screen->view() : &gone, now);
    };
    // Taken once what the tap or the opening put off to the loop's next turn has run (a pull's
    // refresh drops the rows it replaces), before any reply: a reply comes on a later turn.
    // With the first request answered: taken again once the answer has been drawn, wherever it comes
    // (a request made as the clock moves on is answered then), and only then are the faulted
    // replies let go.
    bool answerDrawn = false;
    const auto takeTheEndState = [&] {
        QObject context;
        QMetaObject::invokeMethod(
            &context,
            [&] {
                if (!answerDrawn)
                    endStateBefore = screen ? SweepEndState::of(screen->view()) : SweepEndState();
            },
            Qt::QueuedConnection);
        return waitForQueuedCalls();
    };
    AnswerDrawn drawn([&] {
        answerDrawn = true;
        endStateBefore = screen ? SweepEndState::of(screen->view()) : SweepEndState();
        faultedHeld.open();
    });
    // Once the screen has asked what it asks at once, the answer is drawn before the clock moves on;
    // a screen that has asked nothing yet is answered as it asks.
    const auto waitForTheAnswerDrawn
        = [&] { return !fault.firstAnswered || waitUntil([&] { return answerDrawn || apiRequestsMade() == madeBefore; }, networkWaitMs()); };

    // What had been asked for when the first expired reply came; nothing may be asked after it.
    int requestsAtExpiry = -1;
    // What the server had received by then.
    qsizetype receivedAtExpiry = -1;
    int expiries = 0;
    const BeforeTheSessionEnds probe(frame->delegate(), [&] {
        ++expiries;
        placeholders.look(frame->window());
        lookAtTheEndState(false);
        if (requestsAtExpiry < 0) {
            requestsAtExpiry = apiRequestsMade();
            receivedAtExpiry = server.requests().size();
        }
    });

    if (!tap) {
        screen = openAsItsOpenerDoes(row, *frame, server.baseUrl());
        ASSERT_FALSE(screen.isNull());
        ASSERT_TRUE(takeTheEndState());
        ASSERT_TRUE(waitForTheAnswerDrawn()) << "the first answer was not drawn";
        if (row.overDiscover) {
            EXPECT_EQ(screen->navigationController(), frame->tabs()->viewControllers().value(2)) << "not pushed over the Discover tab";
        }
    } else if (!tap->perform(screen)) {
        leaveAsItCame(row, *frame, screen);
        FAIL() << row.name << " shows nothing to " << tap->name;
    }
    // The requests the tap made itself, before the clock moved on: on a screen that polls, those
    // made later may be its polls.
    int madeByTheTap = 0;
    if (tap) {
        ASSERT_TRUE(takeTheEndState());
        madeByTheTap = apiRequestsMade() - madeBefore;
        ASSERT_TRUE(waitForTheAnswerDrawn()) << "the first answer was not drawn";
    }
    // Where the screen stands, to see that nothing of it is left there once it has gone.
    const QPointer<NavigationController> stackOfScreen = screen ? screen->navigationController() : nullptr;
    const qsizetype depthOfScreen = stackOfScreen ? stackOfScreen->viewControllers().indexOf(screen.data()) : -1;
    const QList<ViewController*> presentedAtOpen = frame->window()->presentedViewControllers();
    // Another user logs in once the screen has asked what it asks as it opens or as it is tapped
    // (some ask once the loop has turned or the clock has moved on) and before any reply can be in.
    if (afterAnotherLogin) {
        ASSERT_TRUE(waitForQueuedCalls());
        ManualClock::advance(kStepMs);
        ASSERT_TRUE(waitForQueuedCalls());
        // Every request of the first session reaches the server before the login (their replies
        // are held past it), so that no request of the next one is taken for one of them; a
        // request to another address (an upload), which never comes, is waited for a second of a
        // quiet machine, stretched by the load: a request of the first session that came after
        // the login would be taken for one of the next, and answered that its session expired.
        static_cast<void>(
            QTest::qWaitFor([&] { return apiRequestsSent() - sentBefore >= apiRequestsMade() - madeBefore; }, MachineLoad::scaled(1000)));
        const int firstSession = apiRequestsMade();
        *firstSessionLeft = firstSession - madeBefore - (std::numeric_limits<int>::max() - *firstSessionLeft);
        // Whatever is asked from the login on, but the polls that go on for the new user, is asked
        // after the expired replies were due: the login itself asks nothing.
        requestsAtExpiry = firstSession;
        receivedAtExpiry = server.requests().size();
        logIn(QString::fromLatin1(kSweepNextSession), QStringLiteral("2"));
        faultedHeld.open();
    }
    // The login screen row shows a login stack of its own.
    const int loginStacksAtOpen = loginStacksShown(frame->window());
    if (inTime) {
        ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
        lookAtTheEndState(false);
    }
    stay(kStayMs, inTime);
    if (HasFatalFailure())
        return;
    // Past every poll and retry the screen could have scheduled on an expired reply.
    if (expired) {
        stay(2 * kLongestPollMs, true, kLongestPollMs / 10);
        if (HasFatalFailure())
            return;
    }
    const int requestsMade = apiRequestsMade();
    EXPECT_EQ(labelsShowingMarkup(frame->window()), QStringList());
    EXPECT_LE(loginStacksShown(frame->window()), 1);
    const QStringList noticesSinceFault = notices->texts().mid(std::max<qsizetype>(*noticesAtFault, 0));
    // The picture went up first, unless its reply comes later than the stay, and its request with it.
    if (tap && tap->uploadsFirst && inTime) {
        EXPECT_FALSE(pathsFrom(receivedBefore).filter(QStringLiteral("media/upload.do")).isEmpty()) << "the tap uploaded no picture";
    }
    // Once the replies are in, whatever they were, no list control runs on the screen or on any
    // screen that stays.
    if (inTime && !expired) {
        EXPECT_EQ(SweepEndState::controlsRunning(frame->window()), QStringList()) << "refresh controls left running once the replies were in";
        // Nor a spinner: whatever ended a request ends what it began (notices may still fade).
        EXPECT_EQ(hudsLeft(frame->window()).filter(QStringLiteral("spinner")), QStringList()) << "a spinner left once the replies were in";
    }
    if (expired) {
        // The city picker's word on a missing location fix comes from no request.
        const QStringList own = noticesSinceFault.filter(QRegularExpression(QStringLiteral("^(?!请重新登录$|没有找到当前位置$)")));
        // A send whose one request was answered says how it went.
        if (!fault.firstAnswered || *faulted > 0) {
            EXPECT_TRUE(own.isEmpty()) << "notices of the screen's own on an expired reply: " << listed(own);
        }
        QList<Placeholder> shown = placeholders.seen(frame->window());
        for (const Placeholder& before : placeholdersBefore)
            shown.removeAll(before);
        EXPECT_TRUE(shown.isEmpty()) << "placeholders on an expired reply: " << listed(namesOf(shown));
        // The screen while it lives, and every screen that stays (a root its stack went back to, a
        // tab out of sight): none is left refreshing.
        EXPECT_EQ(SweepEndState::controlsRunning(frame->window()), QStringList()) << "refresh controls left running";
        if (!screen) {
            // Gone: taken away by the session's end, or by a flow of its own (a form sent, a payment
            // made on the device). After an expiry the login screen and its notice show; either
            // way nothing of the screen is left.
            if (expiries > 0) {
                EXPECT_EQ(loginStacksShown(frame->window()), 1) << "gone, and the login screen is not up";
                EXPECT_EQ(notices->texts().count(QStringLiteral("请重新登录")), 1)
                    << "gone, and 请重新登录 did not show once: " << listed(notices->texts());
            }
            if (stackOfScreen) {
                EXPECT_LE(stackOfScreen->viewControllers().size(), std::max<qsizetype>(depthOfScreen, 1))
                    << "screens of the one gone are left on its stack";
            }
            QStringList presentedSince;
            for (ViewController* presented : frame->window()->presentedViewControllers()) {
                auto* stack = qobject_cast<NavigationController*>(presented);
                const bool login = stack && !stack->viewControllers().isEmpty()
                                   && stack->viewControllers().first()->objectName() == QLatin1String("LoginViewController");
                if (!login && !presentedAtOpen.contains(presented))
                    presentedSince << QString::fromLatin1(presented->metaObject()->className());
            }
            EXPECT_EQ(presentedSince, QStringList()) << "what the screen presented is left";
        }
        lookAtTheEndState(true);
        endStateChanges.removeDuplicates();
        EXPECT_TRUE(endStateChanges.isEmpty()) << "lists or texts changed on an expired reply: " << listed(endStateChanges);
        // The client asks for a login once, however many replies report the session expired.
        EXPECT_LE(notices->texts().count(QStringLiteral("请重新登录")), 1) << listed(notices->texts());
        // In time the client's sequence took the spinners down; after another login no sequence
        // runs, and what shows is what the screen left. (The final look, once left, holds for
        // every case.)
        if (afterAnotherLogin) {
            EXPECT_TRUE(hudsLeft(frame->window()).isEmpty())
                << "spinners or notices left when the requests ended: " << listed(hudsLeft(frame->window()));
        }
        // In time, what the first expired reply's own callbacks asked for counts as asked after it.
        if (!afterAnotherLogin && madeRequests->madeAtFirstExpired() >= 0)
            requestsAtExpiry = madeRequests->madeAtFirstExpired();
        if (requestsAtExpiry >= 0) {
            const QMap<QString, int> polls = pollsAfter(row, receivedAtExpiry);
            int pollsAsked = 0;
            for (auto poll = polls.cbegin(); poll != polls.cend(); ++poll) {
                pollsAsked += poll.value();
                // In time every reply is expired: a chain asks once more at most, and that ends it.
                if (!afterAnotherLogin) {
                    EXPECT_LE(poll.value(), 1) << poll.key().toStdString() << " asked for after its own expired reply";
                }
            }
            EXPECT_LE(requestsMade - pollsAsked, requestsAtExpiry) << "asked for after an expired reply: " << listed(actionsFrom(receivedAtExpiry));
            // After another login a chain goes on in the next session unless its own request was
            // answered "expired".
            EXPECT_EQ(*askedAgain, QStringList()) << "asked for again after its own expired reply";
        }
    }
    if (inTimeExpiry) {
        // Every screen asks something as it opens, or says why it does not, and every tap asks
        // something; with the first request answered, the others are the expired ones, if any.
        const int sentCount = apiRequestsSent() - sentBefore;
        if (!fault.firstAnswered) {
            if (tap) {
                // On a screen that polls, a request made once the clock moved on may be a poll: the
                // tap's own is made before, or is the one a poll makes for it.
                const bool tapSent = row.pollChains.isEmpty()
                                         ? sentCount > 0
                                         : madeByTheTap > 0 || (tap->asks && actionsFrom(sentBefore).contains(QLatin1String(tap->asks)));
                EXPECT_TRUE(tapSent) << "the tap sent nothing; it said " << listed(notices->texts())
                                     << "; asked: " << listed(actionsFrom(sentBefore));
            } else {
                EXPECT_EQ(sentCount > 0, row.sendsNothing == nullptr)
                    << (sentCount > 0 ? "sends, yet its row says it sends nothing" : "sends nothing as it opens");
                // Such a row meets no other fault as it opens: its screen asks the scripted server
                // nothing at all, the API or another address.
                if (asksNothingAsItOpens(row)) {
                    EXPECT_EQ(server.requests().size() - receivedBefore, 0)
                        << "asks " << listed(pathsFrom(receivedBefore)) << " as it opens: its row is to say so, and meet the faults";
                }
            }
        }
        // With the first request answered, a tap that sends several leaves the others to the
        // fault; one that sends one ends as answered: its one request, and no expiry.
        if (tap && fault.firstAnswered && sendsSeveral(row, *tap)) {
            EXPECT_GT(*faulted, 0) << "the tap sent one request, answered: its row is to say that it sends one";
        } else if (tap && fault.firstAnswered) {
            EXPECT_EQ(sentCount, 1) << "said to send one request; asked: " << listed(actionsFrom(sentBefore));
            EXPECT_EQ(expiries, 0) << "an expiry announced on an answered request";
            EXPECT_EQ(notices->texts().filter(QStringLiteral("请重新登录")), QStringList());
        }
        const bool sent = sentCount > (fault.firstAnswered ? 1 : 0);
        if (sent) {
            EXPECT_GT(expiries, 0) << "the client announced no expiry";
            EXPECT_EQ(notices->texts().count(QStringLiteral("请重新登录")), 1) << listed(notices->texts());
            EXPECT_FALSE(LoginInfo::isLogin()) << "the session did not end";
            EXPECT_EQ(loginStacksShown(frame->window()), 1) << "the login screen is not up";
            // The sequence returns the stack the user sees to its root.
            const bool pushed = row.opener == SweepScreen::Opener::Pushed || row.opener == SweepScreen::Opener::PushedByHand;
            if (pushed && screen && screen->navigationController()) {
                EXPECT_FALSE(screen->navigationController()->viewControllers().contains(screen.data())) << "the screen is still on its stack";
            }
            // What the session presented goes too (search results, the star guide, a form the
            // settings presented), but the login screen of a login under way.
            if (screen && !isLoginStack(screen->navigationController())) {
                EXPECT_FALSE(isPresented(frame->window(), screen)) << "the screen is still presented, under the login screen";
            }
        }
    }
    if (refusal && fault.timing == SweepFault::Timing::InTime) {
        // A POST's reply is handed over as it comes: the form shows the server's word on a
        // refusal, and the session goes on.
        EXPECT_GT(server.requests().size(), receivedBefore) << "the tap sent nothing";
        EXPECT_EQ(expiries, 0) << "an expiry announced on a POST's reply";
        EXPECT_TRUE(LoginInfo::isLogin()) << "the session ended on a POST's reply";
        EXPECT_EQ(notices->texts().count(QStringLiteral("请重新登录")), 0) << listed(notices->texts());
        EXPECT_EQ(loginStacksShown(frame->window()), loginStacksAtOpen) << "the login screen came up on a POST's reply";
        const QJsonObject envelope = QJsonDocument::fromJson(fault.reply.body).object();
        const QString word = envelope.value(QStringLiteral("message")).toString();
        const bool refused = envelope.value(QStringLiteral("errorcode")).toInt() != 0;
        if (refused && !word.isEmpty() && apiRequestsSent() > sentBefore) {
            EXPECT_TRUE(notices->texts().contains(word)) << "the refusal did not show the server's word; it said " << listed(notices->texts());
        }
    }
    // An expired reply of an ended session says nothing at all; its success may say how the send it
    // answers went, but nothing of what it brought.
    if (afterAnotherLogin && !(oldSuccess && *anybodys)) {
        const QStringList said = noticesSinceFault.filter(QRegularExpression(QStringLiteral("^(?!没有找到当前位置$)")));
        if (expired) {
            EXPECT_TRUE(said.isEmpty()) << "an expired reply of an ended session said something: " << listed(said);
        }
        EXPECT_EQ(loginStacksShown(frame->window()), loginStacksAtOpen);
        EXPECT_EQ(LoginInfo::sharedInstance().session(), QString::fromLatin1(kSweepNextSession));
    }
    if (oldSuccess) {
        const QStringList said = noticesSinceFault.filter(QString::fromUtf8(kSweepOldSessionText));
        EXPECT_TRUE(said.isEmpty()) << "the first session's success said what it brought: " << listed(said);
        EXPECT_EQ(textsOfTheOldSession(frame->window()), QStringList()) << "the first session's success reached a screen of the next user";
        EXPECT_EQ(oldSessionInTheAccount(), QStringList()) << "the first session's success was kept for the next user";
    }

    // Nothing the fault holds outlives the case.
    faultedHeld.open();
    leaveAsItCame(row, *frame, screen);
    ManualClock::advance(1000); // the slide out
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
    ManualClock::advance(5000); // notices fade
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(screen.isNull()) << row.name << " outlives its leaving";
    EXPECT_EQ(hudsLeft(frame->window()), QStringList());
    // Every screen that stays is at rest once the replies are in, whatever they were.
    EXPECT_EQ(SweepEndState::controlsRunning(frame->window()), QStringList()) << "refresh controls left running once left";
    if (oldSuccess) {
        EXPECT_EQ(textsOfTheOldSession(frame->window()), QStringList()) << "the first session's success reached a screen of the next user";
    }
}

class FaultSweepTest : public SweepCase, public testing::WithParamInterface<Case>
{
};

// A screen, one of its taps, and an expired fault played on what the tap starts.
using TapCase = std::tuple<int, int, int>;

class TapSweepTest : public SweepCase, public testing::WithParamInterface<TapCase>
{
};

// Whether the tap meets the fault: every expired fault and one fault of each other way a reply can
// fail. A send by POST meets those made in time or later than the stay, and the expired ones in
// time, which are refusals to it; after another login its reply reaches the form it was sent from,
// which judges it for the account it was sent for. A picture uploaded first meets those made in
// time or later than the stay.
bool tapMeets(const SweepTap& tap, const SweepFault& fault)
{
    if (tap.uploadsFirst && !tap.byPost)
        return fault.onTaps && fault.timing != SweepFault::Timing::AfterAnotherLogin;
    if (!tap.byPost)
        return fault.expired || fault.onTaps;
    if (fault.timing == SweepFault::Timing::AfterAnotherLogin)
        return false;
    return fault.onTaps || (fault.expired && !fault.firstAnswered);
}

std::vector<TapCase> tapCases()
{
    std::vector<TapCase> cases;
    for (int row = 0; row < sweepScreens().size(); ++row) {
        const QList<SweepTap> taps = tapsOf(sweepScreens().at(row));
        for (int tap = 0; tap < taps.size(); ++tap) {
            for (int fault = 0; fault < sweepFaults().size(); ++fault) {
                if (tapMeets(taps.at(tap), sweepFaults().at(fault)))
                    cases.emplace_back(row, tap, fault);
            }
        }
    }
    return cases;
}

// The faults a row's opening meets: all of them, but where its screen asks nothing as it opens,
// where the first expired one in time checks that nothing is asked.
std::vector<Case> openingCases()
{
    const QList<SweepFault>& faults = sweepFaults();
    const auto check = std::find_if(faults.cbegin(), faults.cend(), [](const SweepFault& fault) {
        return fault.expired && fault.timing == SweepFault::Timing::InTime && !fault.firstAnswered;
    });
    std::vector<Case> cases;
    for (int row = 0; row < sweepScreens().size(); ++row) {
        for (int fault = 0; fault < faults.size(); ++fault) {
            if (!asksNothingAsItOpens(sweepScreens().at(row)) || fault == int(check - faults.cbegin()))
                cases.emplace_back(row, fault);
        }
    }
    return cases;
}

// A fault's name in a tap's case: with the first request answered, a tap that sends one is left
// with no expired reply, and its case checks the answered tap.
std::string faultNameFor(const SweepScreen& row, const SweepTap& tap, const SweepFault& fault)
{
    return rowName(fault.firstAnswered && !sendsSeveral(row, tap) ? "its one request answered" : fault.name);
}

// A screen, and a pull its row says its first list in view ends at once.
using PullCase = std::tuple<int, int>;

class PullSendingNothingTest : public SweepCase, public testing::WithParamInterface<PullCase>
{
};

std::vector<PullCase> pullCases()
{
    std::vector<PullCase> cases;
    for (int row = 0; row < sweepScreens().size(); ++row) {
        for (int pull = 0; pull < pullTapsIn(sweepScreens().at(row).pullsEndingAtOnce).size(); ++pull)
            cases.emplace_back(row, pull);
    }
    return cases;
}

// The pulls a row neither takes nor says end at once: its screen is to show no list for them.
QList<SweepTap> pullsWithoutAList(const SweepScreen& row)
{
    QList<SweepTap> pulls;
    const QList<SweepTap> endingAtOnce = pullTapsIn(row.pullsEndingAtOnce);
    for (const SweepTap& pull : pullTapsNotIn(row.pulls)) {
        if (std::none_of(endingAtOnce.cbegin(), endingAtOnce.cend(), [&](const SweepTap& other) { return other.name == pull.name; }))
            pulls << pull;
    }
    return pulls;
}

class NothingToPullTest : public SweepCase, public testing::WithParamInterface<int>
{
};

class RowActionsTest : public SweepCase, public testing::WithParamInterface<int>
{
};

std::vector<int> rowsWithoutAListToPull()
{
    std::vector<int> rows;
    for (int row = 0; row < sweepScreens().size(); ++row) {
        if (!pullsWithoutAList(sweepScreens().at(row)).isEmpty())
            rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(SweepTableTest, EveryRegisteredScreenHasARow)
{
    registerApplicationScreens();
    const QStringList unregistered = unregisteredDestinations();
    if (!unregistered.isEmpty())
        std::cout << "not registered, skipped by the sweeps: " << unregistered.join(QStringLiteral(", ")).toStdString() << std::endl;
    const QStringList missing = destinationsWithoutSweepRow();
    EXPECT_TRUE(missing.isEmpty()) << "registered screens without a sweep row: " << missing.join(QStringLiteral(", ")).toStdString();
}

// Every action the application can ask is sent by a row or is said why none sends it; each row
// names the actions its screen sends (checked by `EveryRowsActions`), and only rows that exist.
TEST(SweepTableTest, EveryActionAScreenCanSendHasARow)
{
    QSet<QString> sent;
    for (auto row = sweepRowActions().cbegin(); row != sweepRowActions().cend(); ++row) {
        const bool exists = std::any_of(
            sweepScreens().cbegin(), sweepScreens().cend(), [&](const SweepScreen& screen) { return QString::fromUtf8(screen.name) == row.key(); });
        EXPECT_TRUE(exists) << "actions named for a row that is not in the table: " << row.key().toStdString();
        for (const QString& action : row.value())
            sent << action;
    }
    for (const SweepScreen& screen : sweepScreens()) {
        EXPECT_TRUE(sweepRowActions().contains(QString::fromUtf8(screen.name))) << "a row that names no actions: " << screen.name;
    }
    const QStringList all = applicationActions();
    QStringList withoutARow;
    for (const QString& action : all) {
        if (!sent.contains(action) && !actionsWithoutARow().contains(action))
            withoutARow << action;
    }
    EXPECT_TRUE(withoutARow.isEmpty()) << "actions no row sends: " << listed(withoutARow);
    QStringList unknown;
    for (const QString& action : sent + QSet<QString>(actionsWithoutARow().keyBegin(), actionsWithoutARow().keyEnd())) {
        if (!all.contains(action))
            unknown << action;
    }
    unknown.sort();
    EXPECT_TRUE(unknown.isEmpty()) << "actions the application does not ask: " << listed(unknown);
    QStringList sentAndExcused;
    for (auto excused = actionsWithoutARow().cbegin(); excused != actionsWithoutARow().cend(); ++excused) {
        if (sent.contains(excused.key()))
            sentAndExcused << excused.key();
    }
    EXPECT_TRUE(sentAndExcused.isEmpty()) << "said to have no row, yet a row sends them: " << listed(sentAndExcused);
}

TEST_P(RowActionsTest, TheRowSendsTheActionsItNames)
{
    const SweepScreen& row = sweepScreens().at(GetParam());
    if (!ScreenRegistry::hasFactory(row.destination)) {
        GTEST_SKIP() << "not registered: " << row.name;
    }
    QStringList named = sweepRowActions().value(QString::fromUtf8(row.name));
    named.sort();
    const qint64 madeBefore = ApiReply::listsMadeOnTheMainThread();
    const QStringList sent = actionsSentBy(row);
    EXPECT_TRUE(sent == named) << row.name << " sends " << listed(sent) << "; its row names " << listed(named);
    // Every list the row's screen takes, answered with a full page, was made into records where
    // its reply was read, off the UI thread.
    EXPECT_EQ(ApiReply::listsMadeOnTheMainThread() - madeBefore, 0) << row.name << " made a list's records on the UI thread";
}

INSTANTIATE_TEST_SUITE_P(EveryRowsActions, RowActionsTest, testing::Range(0, int(sweepScreens().size())),
    [](const testing::TestParamInfo<int>& info) { return rowName(sweepScreens().at(info.param).name); });

TEST_P(FaultSweepTest, TheScreenWeathersTheFault)
{
    weather(sweepScreens().at(std::get<0>(GetParam())), sweepFaults().at(std::get<1>(GetParam())), nullptr);
}

TEST_P(TapSweepTest, TheTapWeathersTheFault)
{
    const SweepScreen& row = sweepScreens().at(std::get<0>(GetParam()));
    const SweepTap tap = tapsOf(row).at(std::get<1>(GetParam()));
    weather(row, sweepFaults().at(std::get<2>(GetParam())), &tap);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, FaultSweepTest, testing::ValuesIn(openingCases()), [](const testing::TestParamInfo<Case>& info) {
    return rowName(sweepScreens().at(std::get<0>(info.param)).name) + "_" + rowName(sweepFaults().at(std::get<1>(info.param)).name);
});

INSTANTIATE_TEST_SUITE_P(EveryTap, TapSweepTest, testing::ValuesIn(tapCases()), [](const testing::TestParamInfo<TapCase>& info) {
    const SweepScreen& row = sweepScreens().at(std::get<0>(info.param));
    const SweepTap tap = tapsOf(row).at(std::get<1>(info.param));
    return rowName(row.name) + "_" + rowName(tap.name) + "_" + faultNameFor(row, tap, sweepFaults().at(std::get<2>(info.param)));
});

TEST_P(PullSendingNothingTest, ThePullSendsNothing)
{
    const SweepScreen& row = sweepScreens().at(std::get<0>(GetParam()));
    endsAtOnce(row, pullTapsIn(row.pullsEndingAtOnce).at(std::get<1>(GetParam())));
}

// A pull that ends at once (a footer with nothing more to load) is not swept with the faults: its
// case makes it and checks that it sends nothing.
INSTANTIATE_TEST_SUITE_P(NoPull, PullSendingNothingTest, testing::ValuesIn(pullCases()), [](const testing::TestParamInfo<PullCase>& info) {
    const SweepScreen& row = sweepScreens().at(std::get<0>(info.param));
    return rowName(row.name) + "_" + rowName(pullTapsIn(row.pullsEndingAtOnce).at(std::get<1>(info.param)).name) + "_SendsNothing";
});

TEST_P(NothingToPullTest, ItShowsNoListToPull)
{
    const SweepScreen& row = sweepScreens().at(GetParam());
    findsNothingTo(row, pullsWithoutAList(row));
}

// A pull a row neither takes nor says ends at once finds no list on its screen: a list that came
// later is then swept, or said to end at once.
INSTANTIATE_TEST_SUITE_P(NothingToPull, NothingToPullTest, testing::ValuesIn(rowsWithoutAListToPull()),
    [](const testing::TestParamInfo<int>& info) { return rowName(sweepScreens().at(info.param).name); });
