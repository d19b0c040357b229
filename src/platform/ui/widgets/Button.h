#pragma once

#include "platform/foundation/AttributedString.h"
#include "platform/net/image/ImageLoader.h"
#include "platform/ui/View.h"
#include "platform/ui/images/ImageDrawing.h"
#include "platform/ui/widgets/EdgeInsets.h"

#include <QPixmap>
#include <QStaticText>
#include <array>

// A tappable button drawn the way the phone draws a custom button: a background image (stretched
// over the bounds, with fixed caps when given), and an image and a title side by side, centred
// (or aligned left or right) in the bounds less the content insets. The image and title insets
// move each of them by half their difference and shrink the room each has, as on the phone, so
// that the usual inset recipes (icon above title, icon left and title centred) give the same
// picture.
//
// Titles, title colours, images and background images are kept per state; a state without a
// value of its own shows the normal state's. A press highlights the button; a release inside it
// is a touch-up-inside, reported to the actions added with onTouchUpInside() (in order) and by
// the touchUpInside() signal. A disabled button (QWidget::setEnabled) shows the disabled state
// and takes no touches.
class Button : public View
{
    Q_OBJECT
public:
    // Bit flags, combined as on the phone (selected and highlighted = 5).
    enum State : int { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
    enum class ContentAlignment { Center, Left, Right };

    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QRectF& frame, QWidget* parent = nullptr);

    QString title(int state = Normal) const;
    void setTitle(const QString& title, int state = Normal);
    QColor titleColor(int state = Normal) const;
    void setTitleColor(const QColor& color, int state = Normal);
    std::optional<AttributedString> attributedTitle(int state = Normal) const;
    void setAttributedTitle(const AttributedString& title, int state = Normal);
    QPixmap image(int state = Normal) const;
    void setImage(const QPixmap& image, int state = Normal);
    void setImage(const QImage& image, int state = Normal);
    QPixmap backgroundImage(int state = Normal) const;
    // `capInsets` (points) keep the picture's edges unstretched.
    void setBackgroundImage(const QPixmap& image, int state = Normal, const EdgeInsets& capInsets = {});
    void setBackgroundImage(const QImage& image, int state = Normal, const EdgeInsets& capInsets = {});
    // The state's image / background image from an address: the placeholder now, the picture once
    // it arrives (ImageLoader slots "image.<state>" and "backgroundImage.<state>", so each state
    // loads on its own and a newer call for the same state wins). An empty or non-http(s)
    // address keeps the placeholder and reports the error to the completion.
    void setImageWithURL(const QString& address, int state = Normal, const QImage& placeholder = {}, ImageLoader::Completion completion = {});
    void setBackgroundImageWithURL(
        const QString& address, int state = Normal, const QImage& placeholder = {}, ImageLoader::Completion completion = {});

    // What the button shows in its current state.
    int currentState() const;
    QString currentTitle() const { return title(currentState()); }
    QColor currentTitleColor() const { return titleColor(currentState()); }
    QPixmap currentImage() const { return image(currentState()); }
    QPixmap currentBackgroundImage() const { return backgroundImage(currentState()); }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    QFont titleFont() const { return font(); }
    void setTitleFont(const QFont& font) { setFont(font); }
    void setTitleFontSize(qreal points, bool bold = false);

    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    ContentAlignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(ContentAlignment alignment);

    // Images without a highlighted (disabled) picture of their own are drawn dimmed then.
    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    // A soft glow in the middle while pressed.
    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool shows);

    // Where the image and the title go in the current state, in bounds coordinates.
    QRectF imageRect() const;
    QRectF titleRect() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;

    // Adds an action run on every touch-up-inside, after those added before.
    void onTouchUpInside(std::function<void(Button*)> action);
    void removeAllActions();
    // What a tap does: the touch-up-inside actions and signal (nothing while disabled).
    void sendTouchUpInside();

Q_SIGNALS:
    void touchDown();
    void touchUpInside();

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Background
    {
        QPixmap image;
        EdgeInsets caps;
    };
    static constexpr int kStates = 8;

    template<typename T>
    static const T* lookup(const std::array<std::optional<T>, kStates>& values, int state);
    QSizeF titleSize(int state) const;
    QSizeF imageSize(int state) const;
    QRectF imageRectFor(int state) const;
    QRectF titleRectFor(int state) const;
    qreal pairStart(const QRectF& room, qreal pairWidth) const;
    // The title as drawn (shortened to `width`), laid out once and kept between paints.
    const QStaticText& titleText(int state, qreal width) const;
    void changed();

    std::array<std::optional<QString>, kStates> m_titles;
    std::array<std::optional<QColor>, kStates> m_titleColors;
    std::array<std::optional<AttributedString>, kStates> m_attributedTitles;
    std::array<std::optional<QPixmap>, kStates> m_images;
    std::array<std::optional<Background>, kStates> m_backgrounds;
    QList<std::function<void(Button*)>> m_actions;
    EdgeInsets m_contentInsets;
    EdgeInsets m_imageInsets;
    EdgeInsets m_titleInsets;
    ContentAlignment m_alignment = ContentAlignment::Center;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
    bool m_showsTouch = false;

    // Measuring a title costs a text layout: the last answer is kept for the state it was for.
    mutable int m_measuredState = -1;
    mutable QSizeF m_measuredTitle;
    mutable QStaticText m_titleText;
    mutable QFont m_titleTextFont;
    ImageDrawing::ScaledCache m_imageCache;
    ImageDrawing::ScaledCache m_backgroundCache;
};
