#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

class ClockTimer;
class QVariantAnimation;
class QTextLayout;

// A light, translucent rounded panel shown over a host view: either a rotating spinner or a
// centred text of as many lines as it needs. It comes in by fading in while zooming from a tenth
// of its size past full size and back, and leaves the reverse way. Its geometry is the panel
// alone, so it takes the touches on the panel and leaves the rest of the host usable.
class ProgressHUD : public View
{
    Q_OBJECT
public:
    enum class Mode { Spinner, Text };
    enum class State { Hidden, FadingIn, Shown, FadingOut };
    enum class Position { Center, Bottom };
    Q_ENUM(Mode)
    Q_ENUM(State)
    Q_ENUM(Position)

    // The panel starts hidden; with a host it is placed over it.
    explicit ProgressHUD(QWidget* host = nullptr);
    ~ProgressHUD() override;

    QWidget* host() const;
    // Moves the panel onto another host; a panel on screen stays on screen there.
    void setHost(QWidget* host);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const { return m_labelText; }
    void setLabelText(const QString& text);
    Position position() const { return m_position; }
    void setPosition(Position position);
    State state() const { return m_state; }

    // Deletes the panel once it has hidden (the toasts' behaviour).
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeFromSuperViewOnHide = remove; }

    // Shows the panel on its host. While it fades out it turns round and comes back; while it is
    // shown or fading in, a pending hide is cancelled.
    void showAnimated(bool animated = true);
    // Hides the panel. During the fade-in the request waits for the fade-in to end; when the
    // panel is hidden or already fading out nothing happens.
    void hideAnimated(bool animated = true);
    // A hide asked for during the fade-in waits for it to end.
    bool isHidePending() const { return m_hidePending; }
    // Hides the panel `seconds` from now. A panel that was never shown and should delete itself
    // on hide is deleted at that moment too, so an unused toast does not linger.
    void hideAfterDelay(double seconds);
    // The pending delayed hide, for callers that want to know when it fires; null when none.
    const ClockTimer* hideDelayTimer() const { return m_hideTimer; }

    // The panel's size at full scale for the current content and host.
    QSizeF panelSize() const;

    static constexpr qreal kMargin = 20;  // least distance from the host's edges
    static constexpr qreal kPadding = 20; // space around the content inside the panel
    static constexpr qreal kCornerRadius = 10;
    static constexpr qreal kSpinnerSize = 37;
    static constexpr qreal kFontSize = 15;
    static constexpr int kFadeMs = 300;
    static constexpr int kZoomUpMs = 200; // 0.1 → 1.1, then 1.1 → 1.0 over the rest of the fade

Q_SIGNALS:
    void stateChanged(ProgressHUD::State state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setState(State state);
    void applyProgress(qreal progress);
    void animationFinished();
    void finishShowing();
    void finishHiding();
    void relayout();
    qreal textWidthLimit() const;
    void layoutText(QTextLayout& layout, qreal width) const;
    QSizeF contentSize() const;
    void paintSpinner(QPainter& painter, const QRectF& area) const;

    QPointer<QWidget> m_host;
    Mode m_mode = Mode::Spinner;
    Position m_position = Position::Center;
    State m_state = State::Hidden;
    QString m_labelText;
    bool m_removeFromSuperViewOnHide = false;
    bool m_hidePending = false;
    bool m_pendingHideAnimated = true;
    qreal m_opacity = 0;
    qreal m_scale = 1;
    int m_spinnerStep = 0;
    QVariantAnimation* m_animation;
    ClockTimer* m_spinnerTimer;
    ClockTimer* m_hideTimer = nullptr;
};
