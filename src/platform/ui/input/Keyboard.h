#pragma once

#include "platform/ui/View.h"
#include "platform/ui/input/TextInput.h"

#include <QEasingCurve>
#include <QPointer>
#include <functional>

class QVariantAnimation;

// The soft keyboard of a window: a panel of phone keys that slides up from the bottom edge while
// a text input of the window is being edited and covers the bottom of the screen, as the system
// keyboard of a phone does. It posts the keyboard notifications of KeyboardNotifications (with
// itself as the object) so that screens lift their input bars exactly as on a phone.
//
// Height: 216 points, the phone's keyboard of letters and of digits on screens narrower than 414
// points; 226 points on wider screens. With the prediction bar switched on (off by default) the
// letter keyboards get a bar of suggestions on top, 37 points (45 on wide screens), so 253 on a
// 375-point screen, while the pads keep their height; screens can so be tried against keyboards
// of other heights.
//
// Clicking a key types into the input being edited; the return key of a text field asks the
// field's should-return question, in a text view it starts a new line. The number and phone pads
// have no return key, as on a phone. The keyboard takes no focus, and stays above the window's
// other children (except dialogs, which stay above it).
class Keyboard : public View
{
    Q_OBJECT
public:
    // The keyboard of the window `window` (any top-level widget), made on first use; null for null.
    static Keyboard* forWindow(QWidget* window);
    // The keyboard of `window` if it has one.
    static Keyboard* existingForWindow(const QWidget* window);

    // Up, or on its way up: from its will-show notification to its will-hide notification.
    bool isOpen() const { return m_open; }
    // Where the keyboard is or is sliding to, in the window's coordinates.
    QRectF endFrame() const { return m_endFrame; }
    bool isAnimating() const;
    // Ends the running slide at once (its did-notifications are posted now); tests use it to
    // skip the quarter second.
    void finishAnimation();

    // The input being edited in this window, or null.
    TextInput* responder() const;
    TextInput::KeyboardType keyboardType() const { return m_keyboardType; }
    TextInput::ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    QString returnKeyTitle() const;
    // The return key in the keyboard's own coordinates; empty for the pads, which have none.
    QRectF returnKeyRect() const;

    static double heightFor(TextInput::KeyboardType type, double windowWidth);
    static bool showsPredictionBar();
    // Applies at once to the keyboards that are up (they post will-change-frame).
    static void setShowsPredictionBar(bool shows);

    static constexpr double kAnimationDuration = 0.25; // seconds
    static constexpr QEasingCurve::Type kAnimationCurve = QEasingCurve::OutCubic;
    static constexpr double kHeight = 216;
    static constexpr double kWideScreenHeight = 226;
    static constexpr double kWideScreenWidth = 414;
    static constexpr double kPredictionBarHeight = 37;
    static constexpr double kWidePredictionBarHeight = 45;
    // A child of the window with this dynamic property set to true stays above the keyboard.
    static constexpr const char* kAboveKeyboardProperty = "mireloAboveKeyboard";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TextInput;

    enum class KeyRole { Character, Space, Delete, Return, Inert };
    struct Key
    {
        QRectF rect;
        QString label;
        KeyRole role = KeyRole::Character;
    };

    explicit Keyboard(QWidget* host);
    ~Keyboard() override;

    void setResponder(TextInput* input);
    void responderBegan(TextInput* input);
    void responderEnding(TextInput* input);
    void responderDestroyed(TextInput* input);

    void open();
    void close();
    void refit();
    void placeWithoutNotice();
    void slide(const QRectF& to, std::function<void()> completion);
    void post(const QString& name, const QRectF& begin, const QRectF& end);
    QRectF shownFrame() const;
    QRectF hiddenFrame() const;
    double currentHeight() const;
    bool hasPredictionBar() const;
    void raiseAboveContent();

    QList<Key> keys() const;
    QList<Key> letterKeys(const QRectF& area) const;
    QList<Key> padKeys(const QRectF& area) const;
    int keyIndexAt(const QPointF& point) const;
    void type(const Key& key);

    QPointer<QWidget> m_host;
    TextInput* m_responder = nullptr;
    QPointer<QWidget> m_responderView;
    TextInput::KeyboardType m_keyboardType = TextInput::KeyboardType::Default;
    TextInput::ReturnKeyType m_returnKeyType = TextInput::ReturnKeyType::Default;
    bool m_open = false;
    QRectF m_endFrame;
    int m_generation = 0;
    QVariantAnimation* m_animation;
    std::function<void()> m_slideCompletion;
    bool m_raisePending = false;
    int m_pressedKey = -1;
};
