#include "platform/ui/ProgressHUD.h"

#include "platform/foundation/ClockTimer.h"
#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"
#include "platform/ui/HUDNotices.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>

namespace {
// A light panel, nearly opaque so that the content stays readable over any screen; the phone
// blurs what lies beneath, which a widget cannot do cheaply, so the translucency is kept light.
const QColor kPanelColor(242, 242, 242, 235);
constexpr int kSpinnerSpokes = 12;
constexpr int kSpinnerStepMs = 1000 / kSpinnerSpokes; // one turn a second
constexpr qreal kStartScale = 0.1;
constexpr qreal kOvershootScale = 1.1;
} // namespace

ProgressHUD::ProgressHUD(QWidget* host)
    : View(nullptr)
    , m_animation(new QVariantAnimation(this))
    , m_spinnerTimer(new ClockTimer(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kFadeMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { applyProgress(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &ProgressHUD::animationFinished);

    m_spinnerTimer->setInterval(kSpinnerStepMs);
    connect(m_spinnerTimer, &ClockTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % kSpinnerSpokes;
        update();
    });

    // Explicitly hidden, so that the panel does not appear when its host is shown.
    QWidget::hide();
    if (host)
        setHost(host);
}

ProgressHUD::~ProgressHUD()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

QWidget* ProgressHUD::host() const { return m_host; }

void ProgressHUD::setHost(QWidget* host)
{
    if (host == m_host)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!host) {
        // Without a host there is nowhere to show: end any animation as if hidden.
        m_animation->stop();
        m_hidePending = false;
        m_spinnerTimer->stop();
        setParent(nullptr);
        setState(State::Hidden);
        return;
    }
    setParent(host); // hides the panel; it comes back if it was on screen
    host->installEventFilter(this);
    relayout();
    if (m_state != State::Hidden) {
        raise();
        QWidget::show();
    }
}

void ProgressHUD::setMode(Mode mode)
{
    m_mode = mode;
    if (m_mode == Mode::Spinner && m_state != State::Hidden)
        m_spinnerTimer->start();
    else
        m_spinnerTimer->stop();
    relayout();
    update();
}

void ProgressHUD::setLabelText(const QString& text)
{
    m_labelText = text;
    relayout();
    update();
}

void ProgressHUD::setPosition(Position position)
{
    m_position = position;
    relayout();
}

void ProgressHUD::showAnimated(bool animated)
{
    if (!m_host)
        return;
    if (m_mode == Mode::Text)
        emit HUDNotices::shared()->textShown(m_labelText);
    m_hidePending = false;
    switch (m_state) {
    case State::FadingIn:
    case State::Shown:
        return;
    case State::Hidden:
        setState(State::FadingIn);
        if (m_mode == Mode::Spinner)
            m_spinnerTimer->start();
        m_animation->stop();
        m_animation->setDirection(QAbstractAnimation::Forward);
        applyProgress(animated ? 0.0 : 1.0);
        raise();
        QWidget::show();
        break;
    case State::FadingOut:
        // Turn round from wherever the fade-out has got to.
        setState(State::FadingIn);
        m_animation->setDirection(QAbstractAnimation::Forward);
        break;
    }
    if (!animated) {
        m_animation->stop();
        applyProgress(1.0);
        finishShowing();
    } else if (m_animation->state() != QAbstractAnimation::Running) {
        m_animation->start();
    }
}

void ProgressHUD::hideAnimated(bool animated)
{
    switch (m_state) {
    case State::Hidden:
    case State::FadingOut:
        return;
    case State::FadingIn:
        m_hidePending = true;
        m_pendingHideAnimated = animated;
        return;
    case State::Shown:
        break;
    }
    setState(State::FadingOut);
    m_animation->stop();
    if (animated) {
        m_animation->setDirection(QAbstractAnimation::Backward);
        m_animation->start();
    } else {
        applyProgress(0.0);
        finishHiding();
    }
}

void ProgressHUD::hideAfterDelay(double seconds)
{
    if (!m_hideTimer) {
        m_hideTimer = new ClockTimer(this);
        m_hideTimer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the notice's time on screen is part of its design.
        m_hideTimer->setTimerType(Qt::PreciseTimer);
        connect(m_hideTimer, &ClockTimer::timeout, this, [this] {
            if (m_state == State::Hidden && m_removeFromSuperViewOnHide)
                deleteLater();
            else
                hideAnimated(true);
        });
    }
    m_hideTimer->start(qMax(0, qRound(seconds * 1000)));
}

void ProgressHUD::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void ProgressHUD::applyProgress(qreal progress)
{
    // Opacity follows the whole fade; the zoom overshoots to 1.1 within the first 0.2 s and settles
    // at 1.0 over the last 0.1 s. Hiding runs the same path backwards.
    const qreal ms = qBound<qreal>(0, progress, 1) * kFadeMs;
    m_opacity = ms / kFadeMs;
    if (ms <= kZoomUpMs)
        m_scale = kStartScale + (kOvershootScale - kStartScale) * ms / kZoomUpMs;
    else
        m_scale = kOvershootScale - (kOvershootScale - 1.0) * (ms - kZoomUpMs) / (kFadeMs - kZoomUpMs);
    relayout();
    update();
}

void ProgressHUD::animationFinished()
{
    if (m_state == State::FadingIn)
        finishShowing();
    else if (m_state == State::FadingOut)
        finishHiding();
}

void ProgressHUD::finishShowing()
{
    setState(State::Shown);
    if (m_hidePending) {
        m_hidePending = false;
        hideAnimated(m_pendingHideAnimated);
    }
}

void ProgressHUD::finishHiding()
{
    m_spinnerTimer->stop();
    QWidget::hide();
    setState(State::Hidden);
    if (m_removeFromSuperViewOnHide)
        deleteLater();
}

qreal ProgressHUD::textWidthLimit() const
{
    const qreal hostWidth = m_host ? m_host->width() : 0;
    return qMax<qreal>(hostWidth - 2 * kMargin - 2 * kPadding, 1);
}

void ProgressHUD::layoutText(QTextLayout& layout, qreal width) const
{
    layout.setText(TextMetrics::withLineSeparators(m_labelText));
    layout.setFont(SystemFont::boldOfSize(kFontSize));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // As many lines as the text needs: the measuring box has no practical height limit here.
    TextMetrics::layoutInBox(layout, QSizeF(width, std::numeric_limits<qreal>::max()));
}

QSizeF ProgressHUD::contentSize() const
{
    if (m_mode == Mode::Spinner)
        return QSizeF(kSpinnerSize, kSpinnerSize);
    if (m_labelText.isEmpty())
        return {};
    QTextLayout layout;
    layoutText(layout, textWidthLimit());
    const QRectF bounds = layout.boundingRect();
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = qMax(width, layout.lineAt(i).naturalTextWidth());
    return QSizeF(qCeil(width), qCeil(bounds.height()));
}

QSizeF ProgressHUD::panelSize() const { return contentSize() + QSizeF(2 * kPadding, 2 * kPadding); }

void ProgressHUD::relayout()
{
    if (!m_host)
        return;
    const QSizeF panel = panelSize();
    const QRectF hostBounds(QPointF(0, 0), QSizeF(m_host->size()));
    QPointF centre = hostBounds.center();
    if (m_position == Position::Bottom)
        centre.setY(hostBounds.bottom() - kMargin - panel.height() / 2);
    // The geometry follows the zoom, so that touches land on the panel as it is drawn.
    const QSizeF scaled = panel * m_scale;
    setFrame(QRectF(centre - QPointF(scaled.width() / 2, scaled.height() / 2), scaled));
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        relayout();
    return View::eventFilter(watched, event);
}

void ProgressHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);

    // Everything is drawn at full size and scaled about the centre of the widget.
    const QSizeF panel = panelSize();
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(m_scale, m_scale);
    painter.translate(-panel.width() / 2, -panel.height() / 2);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanelColor);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), panel), kCornerRadius, kCornerRadius);

    const QRectF content(QPointF(kPadding, kPadding), panel - QSizeF(2 * kPadding, 2 * kPadding));
    if (m_mode == Mode::Spinner) {
        paintSpinner(painter, content);
        return;
    }
    QTextLayout layout;
    const qreal limit = textWidthLimit();
    layoutText(layout, limit);
    painter.setPen(SystemColors::kLabel);
    // Lines are centred within the limit width; the content box is centred in the panel.
    layout.draw(&painter, QPointF(content.left() - (limit - content.width()) / 2, content.top()));
}

void ProgressHUD::paintSpinner(QPainter& painter, const QRectF& area) const
{
    const qreal radius = qMin(area.width(), area.height()) / 2;
    const qreal spokeWidth = radius * 0.22;
    painter.save();
    painter.translate(area.center());
    for (int i = 0; i < kSpinnerSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade out.
        const int age = (m_spinnerStep - i + kSpinnerSpokes) % kSpinnerSpokes;
        QColor colour(SystemColors::kLabel);
        colour.setAlphaF(1.0 - 0.8 * age / (kSpinnerSpokes - 1));
        painter.setPen(QPen(colour, spokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius + spokeWidth / 2));
        painter.rotate(360.0 / kSpinnerSpokes);
    }
    painter.restore();
}

void ProgressHUD::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ProgressHUD::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ProgressHUD::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void ProgressHUD::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void ProgressHUD::wheelEvent(QWheelEvent* event) { event->accept(); }
