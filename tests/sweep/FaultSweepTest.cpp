// Every registered screen, opened logged in the way its opener opens it, against every fault the
// scripted server can play on all of its actions: a few seconds on the clock, then it is left the
// way it came. Nothing may crash, no spinner may stay, nothing may be sent after an expired session,
// the screen must be gone once left and its replies in, and server text must show as typed. An
// expired reply ends what its request began and nothing more: the only notice is the client's
// 请重新登录 (none at all when the session had ended already), no placeholder or no-network view
// shows and no refresh control is left running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>

#include "SweepFaults.h"
#include "SweepScreens.h"
#include "app/ApplicationScreens.h"
#include "core/chrome/NoNetworkView.h"
#include "core/navigation/BaseNavigationController.h"
#include "core/navigation/Router.h"
#include "core/navigation/ScreenRegistry.h"
#include "core/network/ApiEvents.h"
#include "core/network/NetworkManager.h"
#include "core/session/LoginInfo.h"
#include "core/session/LoginPresenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "platform/ui/scroll/RefreshComponent.h"
#include "support/ApiTestFixture.h"
#include "support/MachineLoad.h"
#include "support/ManualClock.h"
#include "support/NetworkManagerTestDoor.h"
#include "support/NoticeLog.h"
#include "support/RowName.h"

namespace {

// How long a screen stays on the clock before it is left.
constexpr int kStayMs = 3000;
constexpr int kStepMs = 100;
// Real time allowed for the replies still on their way (the slow ones take 300 ms; a screen sending
// six requests whose records hold 10,000-character texts in every key takes several seconds under
// the sanitizers), stretched on a busy machine.
int networkWaitMs() { return MachineLoad::scaled(15000); }

using Case = std::tuple<int, int>;

int liveReplies() { return int(NetworkManagerTestDoor::sharedHttpManager()->networkAccessManager()->findChildren<QNetworkReply*>().size()); }

// A text shown as markup would let the server format the screen, link or load pictures.
QStringList labelsShowingMarkup(QWidget* window)
{
    QStringList found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const Qt::TextFormat format = label->textFormat();
        const bool rich = format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich && label->text().contains(QLatin1String("<b>粗体</b>")))
            found << label->objectName() + QLatin1Char('/') + QString::fromLatin1(label->parent()->metaObject()->className());
    }
    return found;
}

QStringList hudsLeft(QWidget* window)
{
    QStringList left;
    for (ProgressHUD* hud : window->findChildren<ProgressHUD*>()) {
        if (hud->state() != ProgressHUD::State::Hidden)
            left << (hud->mode() == ProgressHUD::Mode::Spinner ? QStringLiteral("spinner") : hud->labelText());
    }
    return left;
}

// An empty-state text ("暂无相关数据", "暂无评论"...) or a no-network view: what a screen shows when it
// has nothing, which an expired reply must not make it show.
bool isPlaceholder(QObject* object)
{
    if (qobject_cast<NoNetworkView*>(object))
        return true;
    const auto* label = qobject_cast<QLabel*>(object);
    return label && label->text().contains(QStringLiteral("暂无"));
}

QString placeholderName(QObject* object)
{
    const auto* label = qobject_cast<QLabel*>(object);
    return label ? label->text() : QString::fromLatin1(object->metaObject()->className());
}

// Every placeholder that comes into view while it lives, and those in view when asked.
class PlaceholderWatch : public QObject
{
public:
    PlaceholderWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PlaceholderWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList seen(QWidget* window) const
    {
        QStringList all = m_shown;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisible() && isPlaceholder(widget))
                all << placeholderName(widget);
        }
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && isPlaceholder(watched))
            m_shown << placeholderName(watched);
        return false;
    }

private:
    QStringList m_shown;
};

QStringList refreshingControls(QWidget* root)
{
    QStringList running;
    for (RefreshComponent* control : root->findChildren<RefreshComponent*>()) {
        if (control->isRefreshing())
            running << QString::fromLatin1(control->metaObject()->className());
    }
    return running;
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

class FaultSweepTest : public ApiTestFixture, public testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        registerApplicationScreens();
        frame = std::make_unique<AppFrame>();
        logIn(QString::fromLatin1(kSweepSession), QStringLiteral("1"));
    }

    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    const SweepScreen& row() const { return sweepScreens().at(std::get<0>(GetParam())); }
    const SweepFault& fault() const { return sweepFaults().at(std::get<1>(GetParam())); }

    ViewController* open() { return openAsItsOpenerDoes(row(), *frame, server.baseUrl()); }
    void leave(ViewController* screen) { leaveAsItCame(row(), *frame, screen); }

    // Moves the clock on in steps, letting the replies that are due come in between (unless they
    // are meant to come later than the stay).
    void stay(int ms, bool waitForReplies)
    {
        const int waitMs = networkWaitMs();
        for (int passed = 0; passed < ms; passed += kStepMs) {
            if (waitForReplies) {
                ASSERT_TRUE(waitForIdleNetwork(waitMs));
            }
            ManualClock::advance(kStepMs);
        }
    }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
};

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

TEST_P(FaultSweepTest, TheScreenWeathersTheFault)
{
    if (!ScreenRegistry::hasFactory(row().destination)) {
        GTEST_SKIP() << "not registered: " << row().name;
    }
    const bool afterAnotherLogin = fault().timing == SweepFault::Timing::AfterAnotherLogin;
    if (afterAnotherLogin) {
        // The first session's requests are answered late; the next session's as they come.
        server.setFallbackResponder([expired = fault().reply](const RecordedRequest& request) {
            return request.params.value(QStringLiteral("se")) == QLatin1String(kSweepSession) ? expired : sweepSuccess();
        });
    } else {
        server.setFallbackReply(fault().reply);
    }
    const bool inTime = fault().timing != SweepFault::Timing::SlowerThanTheStay;
    NoticeLog notices;
    PlaceholderWatch placeholders;

    // What had been asked for when the session ended, and what was then on its way.
    int requestsAtExpiry = -1;
    int inFlightAtExpiry = 0;
    QObject probe;
    QObject::connect(NetworkManager::events(), &ApiEvents::sessionExpired, &probe, [&] {
        if (requestsAtExpiry < 0) {
            requestsAtExpiry = int(server.requests().size());
            inFlightAtExpiry = liveReplies();
        }
    });

    QPointer<ViewController> screen = open();
    ASSERT_FALSE(screen.isNull());
    // Another user logs in before the loop turns: what the screen asked so far was asked in the
    // first session.
    if (afterAnotherLogin)
        logIn(QString::fromLatin1(kSweepNextSession), QStringLiteral("2"));
    // The login screen row shows a login stack of its own.
    const int loginStacksAtOpen = loginStacksShown(frame->window());
    stay(kStayMs, inTime);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(labelsShowingMarkup(frame->window()), QStringList());
    EXPECT_LE(loginStacksShown(frame->window()), 1);
    if (fault().expired) {
        // The city picker's word on a missing location fix comes from no request.
        const QStringList own = notices.texts().filter(QRegularExpression(QStringLiteral("^(?!请重新登录$|没有找到当前位置$)")));
        EXPECT_EQ(own, QStringList()) << "notices of the screen's own on an expired reply";
        EXPECT_EQ(placeholders.seen(frame->window()), QStringList()) << "placeholders on an expired reply";
        if (screen)
            EXPECT_EQ(refreshingControls(screen->view()), QStringList()) << "refresh controls left running";
    }
    if (afterAnotherLogin) {
        EXPECT_EQ(notices.texts().filter(QRegularExpression(QStringLiteral("^(?!没有找到当前位置$)"))), QStringList())
            << "an expired reply of an ended session said something";
        EXPECT_EQ(loginStacksShown(frame->window()), loginStacksAtOpen);
        EXPECT_EQ(LoginInfo::sharedInstance().session(), QString::fromLatin1(kSweepNextSession));
    }

    leave(screen);
    ManualClock::advance(1000); // the slide out
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
    ManualClock::advance(5000); // notices fade
    ASSERT_TRUE(waitForIdleNetwork(networkWaitMs()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(screen.isNull()) << row().name << " outlives its leaving";
    EXPECT_EQ(hudsLeft(frame->window()), QStringList());
    if (requestsAtExpiry >= 0) {
        EXPECT_LE(server.requests().size(), requestsAtExpiry + inFlightAtExpiry) << "sent after the session expired";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, FaultSweepTest,
    testing::Combine(testing::Range(0, int(sweepScreens().size())), testing::Range(0, int(sweepFaults().size()))),
    [](const testing::TestParamInfo<Case>& info) {
        return rowName(sweepScreens().at(std::get<0>(info.param)).name) + "_" + rowName(sweepFaults().at(std::get<1>(info.param)).name);
    });
