#pragma once

#include "core/network/RequestScope.h"
#include "core/records/RecommendModel.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"

#include <QPointer>

#include <functional>
#include <optional>

class ApiReply;

// The launch advertisement of a later run: the local launch picture over the whole screen at once,
// then the advertisement's picture from the recommendation record of position "0". It waits up to
// five seconds for its picture; once the picture shows, a skip button counts five seconds down.
// A tap on it opens what the record leads to. It leaves by growing to twice its size while fading
// out over half a second, removes itself and tells its owner through `whenGone`. From the moment
// it starts to leave it takes no touches: neither skip nor a tap on the picture acts on an
// advertisement that is going.
class LaunchAdvertisementView : public ImageView
{
    Q_OBJECT
public:
    static constexpr qint64 kSeconds = 5;
    static constexpr double kLeaveSeconds = 0.5;

    // An advertisement the size of the screen at the top left of `parent`, showing the launch
    // picture. Nothing runs before start().
    explicit LaunchAdvertisementView(QWidget* parent, std::function<void()> whenGone = {});
    ~LaunchAdvertisementView() override;

    // The local launch picture for the screen's size in pixels.
    static QString launchImageName();

    // Starts the first countdown and asks the server for the advertisement.
    void start();

    // A tap on the picture: leaves and opens the record's target when the record names a type.
    void advertisingBtnClick(Button* button);
    // The skip button, counting from five; the countdown starts again with it.
    void createSkipBtn();
    void advertisingTimerFire(Timer* timer);
    void skipBtnClick(Button* button);
    // Starts leaving; once leaving, a further call does nothing.
    void removeAdvertisingView();

    // The clear button over the whole picture that takes its taps.
    Button* advertisingButton() const { return m_advertisingButton; }
    // Present once the picture has shown.
    Button* skipBtn() const { return m_skipBtn; }
    const std::optional<RecommendModel>& adImgModel() const { return m_adImgModel; }
    qint64 advertDuration() const { return m_advertDuration; }
    bool isLeaving() const { return m_leaving; }

private:
    void startAdvertTimer();
    void stopAdvertTimer();
    void recommendationArrived(const ApiReply& reply);

    QPointer<Button> m_advertisingButton;
    QPointer<Button> m_skipBtn;
    QPointer<Timer> m_advertTimer;
    std::optional<RecommendModel> m_adImgModel;
    qint64 m_advertDuration = kSeconds;
    std::function<void()> m_whenGone;
    RequestScope m_requests;
    bool m_leaving = false;
};
