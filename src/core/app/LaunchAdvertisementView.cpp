/*
 * Runs the launch advertisement: start() begins a five-second countdown and asks for the
 * recommendation of position "0". A failed reply, a record without a picture address, or the
 * countdown reaching zero starts the leave. When the picture loads, the skip button appears and
 * the countdown starts again from five, its title updated each second. Every way out goes through
 * removeAdvertisingView, which stops the timer, cancels the request and the image load, then runs
 * the zoom-out that ends in whenGone. The leaving flag turns later calls and late callbacks into
 * no-ops.
 */
#include "core/app/LaunchAdvertisementView.h"

#include "core/navigation/RecommendationRoute.h"
#include "core/navigation/Router.h"
#include "core/network/NetworkManager.h"
#include "core/style/Palette.h"
#include "platform/foundation/GuardedCallback.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/images/ImageLibrary.h"
#include "platform/ui/widgets/Button.h"

namespace {
// The name the request is kept under in m_requests; renew and cancel both use it.
const QString kAdvertisementRequest = QStringLiteral("advertisement");
const QString kPositionId = QStringLiteral("0");
} // namespace

LaunchAdvertisementView::LaunchAdvertisementView(QWidget* parent, std::function<void()> whenGone)
    : ImageView(QRectF(QPointF(0, 0), Screen::size()), parent)
    , m_whenGone(std::move(whenGone))
{
    setObjectName(QStringLiteral("advertisingImgView"));
    setBackgroundColor(Qt::transparent);
    // Interaction is on so the full-screen tap button inside the view gets its taps.
    setUserInteractionEnabled(true);
    // The launch image shows until the advertisement's picture replaces it: painted where it
    // shows, it costs no screenful of pixels to fill before the first frame.
    setDrawing(ImageLibrary::drawingNamed(launchImageName()));

    // Made before any picture exists; advertisingBtnClick ignores its taps until a record with a
    // type has arrived.
    auto* tapArea = new Button(bounds(), this);
    tapArea->setObjectName(QStringLiteral("advertisingButton"));
    tapArea->setBackgroundColor(Qt::transparent);
    tapArea->onTouchUpInside([this](Button* tapped) { advertisingBtnClick(tapped); });
    m_advertisingButton = tapArea;
}

LaunchAdvertisementView::~LaunchAdvertisementView() = default;

QString LaunchAdvertisementView::launchImageName()
{
    // Pixels, not points: a 375 by 667 screen at scale 2 gives 750x1334.
    return QString::asprintf("%.0fx%.0f", Screen::width() * Screen::scale(), Screen::height() * Screen::scale());
}

void LaunchAdvertisementView::start()
{
    // Before any picture, the same countdown limits the wait: after five ticks without a picture
    // the view leaves.
    m_advertDuration = kSeconds;
    startAdvertTimer();

    // renew gives a ticket for this name; the reply and failure handlers are wrapped by it, and
    // the request it keeps is the one cancel stops later.
    const RequestTicket advertisement = m_requests.renew(kAdvertisementRequest);
    advertisement.keep(NetworkManager::getRequestForRecommendPositionWithPositionID(kPositionId,
        advertisement.guard([this](const ApiReply& reply) { recommendationArrived(reply); }),
        // An expired session is no answer to report: the countdown closes the advertisement then.
        advertisement.guardFailure({}, [this](const HttpError&) { removeAdvertisingView(); })));
}

void LaunchAdvertisementView::recommendationArrived(const ApiReply& reply)
{
    // A reply that arrives after leaving began is dropped.
    if (m_leaving)
        return;
    if (!reply.isSuccess()) {
        removeAdvertisingView();
        return;
    }
    // The record is kept here because advertisingBtnClick reads it later.
    m_adImgModel = RecommendModel::instanceFromDict(reply.data());
    const QString address = m_adImgModel->currentAdImgModel ? m_adImgModel->currentAdImgModel->imgURL : QString();
    if (address.isEmpty()) {
        removeAdvertisingView();
        return;
    }
    // The launch image stays until the picture is there: the view shows its drawing while it has
    // no picture.
    setImageWithURL(address, QImage(), guardedCallback(this, [this](const QImage& image, bool, const QString&) {
        if (!image.isNull() && !m_leaving)
            createSkipBtn();
    }));
}

void LaunchAdvertisementView::startAdvertTimer()
{
    // Both start() and createSkipBtn() come through here, and each call stops the old timer first,
    // so at most one repeating timer runs.
    stopAdvertTimer();
    m_advertTimer = Timer::scheduledTimer(this, 1.0, true, [this](Timer* timer) { advertisingTimerFire(timer); });
}

void LaunchAdvertisementView::stopAdvertTimer()
{
    if (m_advertTimer)
        m_advertTimer->invalidate();
    // Cleared so that a later stop, or a stop before any timer was made, does nothing.
    m_advertTimer = nullptr;
}

void LaunchAdvertisementView::createSkipBtn()
{
    // A second picture callback adds no second button.
    if (m_skipBtn || m_leaving)
        return;
    stopAdvertTimer();
    // An 80 by 30 button, 10 points in from the right edge and 20 down from the top.
    auto* skip = new Button(QRectF(frameWidth() - 90, 20, 80, 30), this);
    skip->setObjectName(QStringLiteral("skipButton"));
    skip->setBackgroundColor(Palette::kButtonOnPicture);
    skip->setAlpha(0.8);
    skip->setCornerRadius(6);
    skip->setClipsToBounds(true);
    skip->setTitle(QStringLiteral("5s跳过广告"));
    skip->setTitleFontSize(12);
    skip->setTitleColor(Palette::kAccent);
    skip->onTouchUpInside([this](Button* tapped) { skipBtnClick(tapped); });
    skip->show();
    m_skipBtn = skip;
    // The skip countdown gets a full five seconds however long the picture took: after three ticks
    // of waiting, the view still stays five more seconds.
    m_advertDuration = kSeconds;
    startAdvertTimer();
}

void LaunchAdvertisementView::advertisingTimerFire(Timer* timer)
{
    Q_UNUSED(timer)
    --m_advertDuration;
    if (m_skipBtn)
        m_skipBtn->setTitle(QString::asprintf("%llds跳过广告", static_cast<long long>(m_advertDuration)));
    if (m_advertDuration <= 0)
        removeAdvertisingView();
}

void LaunchAdvertisementView::skipBtnClick(Button* button)
{
    Q_UNUSED(button)
    removeAdvertisingView();
}

void LaunchAdvertisementView::removeAdvertisingView()
{
    // The timer stops even on a repeated call, before the leaving check.
    stopAdvertTimer();
    if (m_leaving)
        return;
    m_leaving = true;
    m_requests.cancel(kAdvertisementRequest);
    // A picture still on its way is no longer wanted.
    ImageLoader::cancel(this, QStringLiteral("image"));
    // On its way out it is no longer there for a finger: a tap during the zoom would otherwise
    // open the advertisement's target after all.
    Animation::animateAway(
        this, kLeaveSeconds,
        [this] {
            setTransform(QTransform::fromScale(2, 2));
            setAlpha(0);
        },
        m_whenGone);
}

void LaunchAdvertisementView::advertisingBtnClick(Button* button)
{
    Q_UNUSED(button)
    if (m_leaving || !m_adImgModel || m_adImgModel->relevanceType.isEmpty())
        return;
    // Copied before leaving begins, so the route is built from a copy of the record rather than
    // from the leaving view.
    const RecommendModel model = *m_adImgModel;
    removeAdvertisingView();
    // A record with no known route gives no route: the advertisement still leaves, and nothing
    // opens.
    if (const std::optional<Route> route = RecommendationRoute::of(model, RecommendationRoute::Place::LaunchAdvertisement))
        Router::open(*route);
}
