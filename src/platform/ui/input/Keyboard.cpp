/*
 * An on-screen keyboard, at most one per window as the window's direct child, that slides up from
 * the window's bottom edge when a text input begins editing and back down when editing ends. Each
 * open, close or refit posts will-notifications, then slides the frame with one shared animation,
 * then posts did-notifications when the slide finishes. The key layout is rebuilt from the current
 * size and keyboard type on every paint, hit test and release. A tapped key reaches the
 * responder's editor as a synthetic key press and release. A process-wide prediction-bar flag and
 * a list of live keyboards let one setting change refit every open keyboard.
 */
#include "platform/ui/input/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/input/KeyboardNotifications.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// Process-wide: heightFor and hasPredictionBar read it, and only setShowsPredictionBar changes it,
// refitting open keyboards as it does.
bool& predictionBarSetting()
{
    static bool shows = false;
    return shows;
}

// Each keyboard adds itself in the constructor and removes itself in the destructor;
// setShowsPredictionBar walks this list.
QList<Keyboard*>& keyboards()
{
    static QList<Keyboard*> all;
    return all;
}

// Every type other than the two pads gets the letter layout, EmailAddress included.
bool isLetterKeyboard(TextInput::KeyboardType type)
{
    return type != TextInput::KeyboardType::NumberPad && type != TextInput::KeyboardType::PhonePad;
}

// Proportions of the phone's letter keyboard at its 216-point height.
constexpr double kLetterTop = 11;
constexpr double kLetterKeyHeight = 42;
constexpr double kLetterRowGap = 12;
constexpr double kLetterSideMargin = 3;
constexpr double kLetterKeyGap = 6;
// 11 + 4 * 42 + 3 * 12 = 215; letterKeys divides the area height by this, so a 215-point area
// gives scale 1 and every proportion keeps its listed size.
constexpr double kLetterBaseHeight = kLetterTop + 4 * kLetterKeyHeight + 3 * kLetterRowGap;

const QColor kBackgroundColor(209, 212, 217);
const QColor kKeyColor(Qt::white);
const QColor kFunctionKeyColor(172, 179, 188);
const QColor kPressedKeyColor(188, 192, 199);
const QColor kShadowColor(137, 139, 143);
const QColor kPredictionBarColor(236, 238, 240);

// Labels are lowercase, so only 'a'–'z' map to letter codes; any other character gives
// Key_unknown, and the event's text still carries it.
int qtKeyFor(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return Qt::Key_A + (c.unicode() - u'a');
    if (c >= u'0' && c <= u'9')
        return Qt::Key_0 + (c.unicode() - u'0');
    switch (c.unicode()) {
    case u'+':
        return Qt::Key_Plus;
    case u'@':
        return Qt::Key_At;
    case u'.':
        return Qt::Key_Period;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

// Starts hidden at the frame below the window, so the first open slides in from below; the host
// filter catches resizes and added children.
Keyboard::Keyboard(QWidget* host)
    : View(host)
    , m_host(host)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("keyboard"));
    setFocusPolicy(Qt::NoFocus);
    setBackgroundColor(kBackgroundColor);
    m_endFrame = hiddenFrame();
    setFrame(m_endFrame);
    hide();
    host->installEventFilter(this);

    // kAnimationDuration is in seconds, and the animation takes milliseconds.
    m_animation->setDuration(qRound(kAnimationDuration * 1000));
    m_animation->setEasingCurve(kAnimationCurve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setFrame(value.toRectF()); });
    // The frame snaps to the exact end value. The completion is taken out before it runs, so a
    // completion that starts a new slide keeps that slide's completion.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setFrame(m_animation->endValue().toRectF());
        if (auto completion = std::exchange(m_slideCompletion, {}))
            completion();
    });
    keyboards().append(this);
}

Keyboard::~Keyboard() { keyboards().removeAll(this); }

// Any widget in a window resolves to its top-level window, so all of them share the one keyboard,
// which is created on first request.
Keyboard* Keyboard::forWindow(QWidget* window)
{
    if (!window)
        return nullptr;
    window = window->window();
    if (Keyboard* existing = existingForWindow(window))
        return existing;
    return new Keyboard(window);
}

Keyboard* Keyboard::existingForWindow(const QWidget* window)
{
    if (!window)
        return nullptr;
    // Direct children only, which matches the constructor parenting the keyboard to its host.
    return window->window()->findChild<Keyboard*>(QString(), Qt::FindDirectChildrenOnly);
}

bool Keyboard::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

// Moving a running animation to its full duration ends it at the end frame and runs the pending
// completion, so its did-notifications are posted.
void Keyboard::finishAnimation()
{
    if (isAnimating())
        m_animation->setCurrentTime(m_animation->duration());
}

// The responder counts only while m_responderView is set.
TextInput* Keyboard::responder() const { return m_responderView ? m_responder : nullptr; }

QString Keyboard::returnKeyTitle() const { return TextInput::returnKeyTitle(m_returnKeyType); }

// Empty for layouts with no Return key, that is, both pads.
QRectF Keyboard::returnKeyRect() const
{
    for (const Key& key : keys()) {
        if (key.role == KeyRole::Return)
            return key.rect;
    }
    return {};
}

// At or above kWideScreenWidth the wide heights apply; the prediction bar adds height only to
// letter keyboards.
double Keyboard::heightFor(TextInput::KeyboardType type, double windowWidth)
{
    const bool wide = windowWidth >= kWideScreenWidth;
    double height = wide ? kWideScreenHeight : kHeight;
    if (predictionBarSetting() && isLetterKeyboard(type))
        height += wide ? kWidePredictionBarHeight : kPredictionBarHeight;
    return height;
}

bool Keyboard::showsPredictionBar() { return predictionBarSetting(); }

// Refit posts notifications whose observers may delete keyboards and so change keyboards(); the
// loop therefore walks guarded copies.
void Keyboard::setShowsPredictionBar(bool shows)
{
    if (predictionBarSetting() == shows)
        return;
    predictionBarSetting() = shows;
    QList<QPointer<Keyboard>> all;
    for (Keyboard* keyboard : keyboards())
        all.append(keyboard);
    for (const QPointer<Keyboard>& keyboard : all) {
        if (keyboard && keyboard->m_open)
            keyboard->refit();
        if (keyboard)
            keyboard->update();
    }
}

void Keyboard::setResponder(TextInput* input)
{
    m_responder = input;
    m_responderView = input ? input->inputView() : nullptr;
}

// A new input may change the keyboard type and with it the height, so an open keyboard refits
// instead of opening again.
void Keyboard::responderBegan(TextInput* input)
{
    m_keyboardType = input->keyboardType();
    m_returnKeyType = input->returnKeyType();
    update();
    if (m_open)
        refit();
    else
        open();
}

// Close posts notifications synchronously, and an observer may delete the keyboard; hence the
// guard.
void Keyboard::responderEnding(TextInput* input)
{
    QPointer<Keyboard> alive(this);
    close();
    // An observer may have begun editing another input meanwhile; then that one is the responder.
    if (alive && m_responder == input)
        setResponder(nullptr);
}

void Keyboard::responderDestroyed(TextInput* input)
{
    if (m_responder != input)
        return;
    setResponder(nullptr);
    // Not from inside the destructor: the screen around the input may be going too. If nothing
    // has taken over once control is back in the run loop, the keyboard goes down.
    QTimer::singleShot(0, this, [this] {
        if (!responder())
            close();
    });
}

// Begins at the current frame when the keyboard is already visible, so a close can be reversed
// mid-slide. After each post, the sequence stops if an observer deleted the keyboard or started
// another open, close or refit, which bumps m_generation; the newer sequence then owns the frame.
void Keyboard::open()
{
    const QRectF begin = isHidden() ? hiddenFrame() : frame();
    const QRectF end = shownFrame();
    m_open = true;
    m_endFrame = end;
    setFrame(begin);
    show();
    raiseAboveContent();

    const int generation = ++m_generation;
    QPointer<Keyboard> alive(this);
    post(KeyboardNotifications::keyboardWillChangeFrame, begin, end);
    if (!alive || generation != m_generation)
        return;
    post(KeyboardNotifications::keyboardWillShow, begin, end);
    if (!alive || generation != m_generation)
        return;
    slide(end, [this, alive, begin, end] {
        post(KeyboardNotifications::keyboardDidChangeFrame, begin, end);
        // The did-change observer may delete the keyboard, so it is checked before did-show is
        // posted.
        if (alive)
            post(KeyboardNotifications::keyboardDidShow, begin, end);
    });
}

// Begins from m_endFrame, the target of the last move, not the frame now on screen; m_open is
// cleared before posting, so a nested close returns at once.
void Keyboard::close()
{
    if (!m_open)
        return;
    const QRectF begin = m_endFrame;
    const QRectF end = hiddenFrame();
    m_open = false;
    m_endFrame = end;

    const int generation = ++m_generation;
    QPointer<Keyboard> alive(this);
    post(KeyboardNotifications::keyboardWillChangeFrame, begin, end);
    if (!alive || generation != m_generation)
        return;
    post(KeyboardNotifications::keyboardWillHide, begin, end);
    if (!alive || generation != m_generation)
        return;
    slide(end, [this, alive, begin, end] {
        // Hidden only after the slide ends, so the keyboard stays visible while it moves down.
        hide();
        post(KeyboardNotifications::keyboardDidChangeFrame, begin, end);
        if (alive)
            post(KeyboardNotifications::keyboardDidHide, begin, end);
    });
}

// Posts nothing when the height and host size give the same frame, for example a new responder of
// the same type; a refit posts only change-frame notices, never show or hide.
void Keyboard::refit()
{
    const QRectF end = shownFrame();
    if (end == m_endFrame)
        return;
    const QRectF begin = m_endFrame;
    m_endFrame = end;
    const int generation = ++m_generation;
    QPointer<Keyboard> alive(this);
    post(KeyboardNotifications::keyboardWillChangeFrame, begin, end);
    if (!alive || generation != m_generation)
        return;
    slide(end, [this, begin, end] { post(KeyboardNotifications::keyboardDidChangeFrame, begin, end); });
}

// For host resizes: a running slide is finished first so that its completion cannot later set the
// old size's frame, then the keyboard jumps to the new frame without notice.
void Keyboard::placeWithoutNotice()
{
    finishAnimation();
    m_endFrame = m_open ? shownFrame() : hiddenFrame();
    setFrame(m_endFrame);
}

void Keyboard::slide(const QRectF& to, std::function<void()> completion)
{
    // A slide that is overtaken never completes: its did-notifications are not posted.
    m_animation->stop();
    m_slideCompletion = std::move(completion);
    // Starting from the current frame keeps a reversed or overtaken slide continuous.
    m_animation->setStartValue(frame());
    m_animation->setEndValue(to);
    m_animation->start();
}

void Keyboard::post(const QString& name, const QRectF& begin, const QRectF& end)
{
    // The duration goes out in seconds and the curve as the integer value of the easing type.
    const QVariantMap userInfo{
        { KeyboardNotifications::frameBeginUserInfoKey, begin },
        { KeyboardNotifications::frameEndUserInfoKey, end },
        { KeyboardNotifications::animationDurationUserInfoKey, kAnimationDuration },
        { KeyboardNotifications::animationCurveUserInfoKey, int(kAnimationCurve) },
        { KeyboardNotifications::isLocalUserInfoKey, true },
    };
    NotificationCenter::defaultCenter()->postNotification(name, this, userInfo);
}

double Keyboard::currentHeight() const { return heightFor(m_keyboardType, m_host ? m_host->width() : Screen::width()); }

// Full width, bottom-aligned: a 375 x 667 host and a 216-point height give y = 451.
QRectF Keyboard::shownFrame() const
{
    const QSizeF host = m_host ? QSizeF(m_host->size()) : Screen::size();
    const double height = currentHeight();
    return QRectF(0, host.height() - height, host.width(), height);
}

QRectF Keyboard::hiddenFrame() const
{
    const QSizeF host = m_host ? QSizeF(m_host->size()) : Screen::size();
    return QRectF(0, host.height(), host.width(), currentHeight());
}

bool Keyboard::hasPredictionBar() const { return predictionBarSetting() && isLetterKeyboard(m_keyboardType); }

// Raises the keyboard, then every other window child flagged kAboveKeyboardProperty, so those stay
// above it.
void Keyboard::raiseAboveContent()
{
    m_raisePending = false;
    if (!m_host)
        return;
    raise();
    // Children of the window are stacked in the order of the list, bottom first.
    for (QObject* child : m_host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != this && widget->property(kAboveKeyboardProperty).toBool())
            widget->raise();
    }
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Resize) {
            placeWithoutNotice();
        } else if (event->type() == QEvent::ChildAdded && m_open && !m_raisePending) {
            // A view added to the window while the keyboard is up goes beneath it, once it is placed.
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && child->isWidgetType()) {
                m_raisePending = true;
                QTimer::singleShot(0, this, [this] {
                    if (m_open)
                        raiseAboveContent();
                    m_raisePending = false;
                });
            }
        }
    }
    // Events are passed on, never consumed here.
    return View::eventFilter(watched, event);
}

// Built from rect() each time, so keys follow resizes; with the prediction bar, the keys start
// below its strip.
QList<Keyboard::Key> Keyboard::keys() const
{
    QRectF area = rect();
    if (hasPredictionBar()) {
        const double bar = width() >= kWideScreenWidth ? kWidePredictionBarHeight : kPredictionBarHeight;
        area.setTop(bar);
    }
    return isLetterKeyboard(m_keyboardType) ? letterKeys(area) : padKeys(area);
}

// Width 375: keyWidth = (375 - 6 - 54) / 10 = 31.5, pitch = 37.5, so ten keys and nine gaps fill
// the row between the margins.
QList<Keyboard::Key> Keyboard::letterKeys(const QRectF& area) const
{
    const double scale = area.height() / kLetterBaseHeight;
    const double keyHeight = kLetterKeyHeight * scale;
    const double keyWidth = (area.width() - 2 * kLetterSideMargin - 9 * kLetterKeyGap) / 10;
    const double pitch = keyWidth + kLetterKeyGap;
    const auto rowTop = [&](int row) { return area.top() + (kLetterTop + row * (kLetterKeyHeight + kLetterRowGap)) * scale; };

    QList<Key> keys;
    const auto addRow = [&](const QString& letters, int row, double left) {
        for (qsizetype i = 0; i < letters.size(); ++i)
            keys.append({ QRectF(left + i * pitch, rowTop(row), keyWidth, keyHeight), letters.mid(i, 1), KeyRole::Character });
    };
    addRow(QStringLiteral("qwertyuiop"), 0, kLetterSideMargin);
    // The second row is indented half a pitch; the third row is indented a pitch and a half,
    // leaving room for shift and delete.
    addRow(QStringLiteral("asdfghjkl"), 1, kLetterSideMargin + pitch / 2);
    addRow(QStringLiteral("zxcvbnm"), 2, kLetterSideMargin + pitch * 1.5);

    // At width 375 this is 37.5 * 1.5 - 6 = 50.25, filling the third row's indent up to one gap.
    const double wideKey = pitch * 1.5 - kLetterKeyGap;
    keys.append({ QRectF(kLetterSideMargin, rowTop(2), wideKey, keyHeight), QStringLiteral("⇧"), KeyRole::Inert });
    keys.append({ QRectF(area.width() - kLetterSideMargin - wideKey, rowTop(2), wideKey, keyHeight), QStringLiteral("⌫"), KeyRole::Delete });

    // Bottom row: the symbols switch (inert here), the e-mail keys, space and return.
    double left = kLetterSideMargin;
    const double switchWidth = pitch * 2 - kLetterKeyGap;
    keys.append({ QRectF(left, rowTop(3), switchWidth, keyHeight), QStringLiteral("123"), KeyRole::Inert });
    left += switchWidth + kLetterKeyGap;
    // Return spans two and a half pitches at the right edge; space fills what lies between the
    // switch key and return.
    const double returnWidth = pitch * 2.5 - kLetterKeyGap;
    const double right = area.width() - kLetterSideMargin - returnWidth;
    // E-mail adds "@" after the switch key and "." before return, and space shrinks by a pitch at
    // each end.
    if (m_keyboardType == TextInput::KeyboardType::EmailAddress) {
        keys.append({ QRectF(left, rowTop(3), keyWidth, keyHeight), QStringLiteral("@"), KeyRole::Character });
        left += pitch;
        keys.append({ QRectF(right - pitch, rowTop(3), keyWidth, keyHeight), QStringLiteral("."), KeyRole::Character });
        keys.append({ QRectF(left, rowTop(3), right - pitch - kLetterKeyGap - left, keyHeight), QStringLiteral("space"), KeyRole::Space });
    } else {
        keys.append({ QRectF(left, rowTop(3), right - kLetterKeyGap - left, keyHeight), QStringLiteral("space"), KeyRole::Space });
    }
    keys.append({ QRectF(right, rowTop(3), returnWidth, keyHeight), returnKeyTitle(), KeyRole::Return });
    return keys;
}

// Width 375 gives 125-point columns; each cell gives up half a point at its top and right, and the
// background showing through forms the hairlines.
QList<Keyboard::Key> Keyboard::padKeys(const QRectF& area) const
{
    // Three columns of four rows, the phone's pads; hairlines between the keys.
    const double keyWidth = area.width() / 3;
    const double keyHeight = area.height() / 4;
    const auto cell = [&](int row, int column) {
        return QRectF(area.left() + column * keyWidth, area.top() + row * keyHeight, keyWidth, keyHeight).adjusted(0, 0.5, -0.5, 0);
    };
    QList<Key> keys;
    for (int digit = 1; digit <= 9; ++digit)
        keys.append({ cell((digit - 1) / 3, (digit - 1) % 3), QString::number(digit), KeyRole::Character });
    // The bottom-left key is "+" on the phone pad and a blank inert key on the number pad.
    if (m_keyboardType == TextInput::KeyboardType::PhonePad)
        keys.append({ cell(3, 0), QStringLiteral("+"), KeyRole::Character });
    else
        keys.append({ cell(3, 0), QString(), KeyRole::Inert });
    keys.append({ cell(3, 1), QStringLiteral("0"), KeyRole::Character });
    keys.append({ cell(3, 2), QStringLiteral("⌫"), KeyRole::Delete });
    return keys;
}

// The first key whose rect holds the point, or -1; the index refers to the order keys() builds.
int Keyboard::keyIndexAt(const QPointF& point) const
{
    const QList<Key> all = keys();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).rect.contains(point))
            return int(i);
    }
    return -1;
}

void Keyboard::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two dividers at the thirds of the width, inset 8 points from the bar's top and bottom.
    if (hasPredictionBar()) {
        const double bar = width() >= kWideScreenWidth ? kWidePredictionBarHeight : kPredictionBarHeight;
        painter.fillRect(QRectF(0, 0, width(), bar), kPredictionBarColor);
        painter.setPen(QPen(kShadowColor, 0.5));
        for (int i = 1; i < 3; ++i)
            painter.drawLine(QPointF(width() * i / 3.0, 8), QPointF(width() * i / 3.0, bar - 8));
    }

    const bool letters = isLetterKeyboard(m_keyboardType);
    const QList<Key> all = keys();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Key& key = all.at(i);
        const bool function = key.role == KeyRole::Delete || key.role == KeyRole::Return || key.role == KeyRole::Inert;
        QColor fill = function ? kFunctionKeyColor : kKeyColor;
        // Inert keys never show as pressed.
        if (i == m_pressedKey && key.role != KeyRole::Inert)
            fill = kPressedKeyColor;
        if (letters) {
            // A rounded face drawn over the same shape shifted one point down leaves a one-point
            // shadow under each letter key.
            QPainterPath shadow;
            shadow.addRoundedRect(key.rect.translated(0, 1), 5, 5);
            painter.fillPath(shadow, kShadowColor);
            QPainterPath face;
            face.addRoundedRect(key.rect, 5, 5);
            painter.fillPath(face, fill);
        } else {
            // Pad keys that are not characters take the background colour and look flat.
            painter.fillRect(key.rect, key.role == KeyRole::Character ? fill : kBackgroundColor);
        }
        // Multi-character labels of non-character keys ("space", "123", the return title) use the
        // small font.
        const bool word = key.label.size() > 1 && key.role != KeyRole::Character;
        painter.setFont(SystemFont::ofSize(word ? 15 : (letters ? 22 : 25)));
        painter.setPen(SystemColors::kLabel);
        painter.drawText(key.rect, Qt::AlignCenter, key.label);
    }
}

// The key is only remembered here; a key is typed on release.
void Keyboard::mousePressEvent(QMouseEvent* event)
{
    m_pressedKey = keyIndexAt(event->position());
    update();
    event->accept();
}

void Keyboard::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressedKey, -1);
    update();
    event->accept();
    const QList<Key> all = keys();
    // A tap counts only when released over the key it began on; the size check covers a layout
    // that shrank between press and release.
    if (pressed < 0 || pressed != keyIndexAt(event->position()) || pressed >= all.size())
        return;
    type(all.at(pressed));
}

// The editor is guarded because the press handler may destroy it, for example when return ends
// editing and the screen goes away; then no release is sent.
void Keyboard::type(const Key& key)
{
    TextInput* input = responder();
    QPointer<QWidget> editor = input ? input->editorWidget() : nullptr;
    if (!editor)
        return;
    int code = Qt::Key_unknown;
    QString text;
    switch (key.role) {
    case KeyRole::Character:
        code = qtKeyFor(key.label.at(0));
        text = key.label;
        break;
    case KeyRole::Space:
        code = Qt::Key_Space;
        text = QStringLiteral(" ");
        break;
    // Delete sends its key code with no text.
    case KeyRole::Delete:
        code = Qt::Key_Backspace;
        break;
    case KeyRole::Return:
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case KeyRole::Inert:
        return;
    }
    // The key goes to the editor as a real key press, through the same paths as a hardware key.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &press);
    if (!editor)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &release);
}
