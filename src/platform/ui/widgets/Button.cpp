/*
 * Draws a tappable button that keeps its title, attributed title, title colour, image and
 * background separately for each state. Each of these is looked up for the current combination of
 * state flags and falls back to the Normal entry. Press, move and release events track the press
 * and toggle the highlight; a release inside runs the registered actions and then emits
 * touchUpInside. Layout places the image and title side by side within their insets. The measured
 * title size is cached for one state until changed() clears it.
 */
#include "platform/ui/widgets/Button.h"

#include "platform/foundation/SystemFont.h"
#include "platform/foundation/TextMetrics.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStaticText>
#include <QTextLayout>
#include <QUrl>
#include <QtMath>

#include <algorithm>

namespace {
constexpr qreal kDefaultFontSize = 15;
// Pictures without a picture of their own for the pressed or disabled state are drawn fainter.
constexpr qreal kHighlightedImageOpacity = 0.6;
constexpr qreal kDisabledImageOpacity = 0.45;
// Radius, in points, of the white glow drawn at the centre while highlighted when
// showsTouchWhenHighlighted is set.
constexpr qreal kGlowRadius = 20;

// Example: a 40x20 image in a 20x30 room gives scale min(1, 0.5, 1.5) = 0.5, so 20x10. A room with
// zero width gives scale 0 and an empty size.
QSizeF fitted(const QSizeF& size, const QSizeF& room)
{
    // An image larger than its room shrinks to fit, keeping its proportions.
    if (size.isEmpty())
        return QSizeF(0, 0);
    const qreal scale
        = std::min<qreal>({ 1.0, room.width() > 0 ? room.width() / size.width() : 0, room.height() > 0 ? room.height() / size.height() : 0 });
    return size * qMax<qreal>(scale, 0);
}
} // namespace

Button::Button(QWidget* parent)
    : View(parent)
{
    setDrawsContent(true);
    setFont(SystemFont::ofSize(kDefaultFontSize));
}

Button::Button(const QRectF& frame, QWidget* parent)
    : Button(parent)
{
    // Delegates to the parent-only constructor, so the font and drawing setup happen before the
    // frame is set.
    setFrame(frame);
}

template<typename T>
const T* Button::lookup(const std::array<std::optional<T>, kStates>& values, int state)
{
    // Masking with kStates - 1 drops any bits above the stored states, so the index stays inside
    // the array when kStates is a power of two.
    const int index = state & (kStates - 1);
    // An entry for the exact combined state wins; otherwise the Normal entry stands in, and null
    // means neither was set.
    if (values[size_t(index)])
        return &*values[size_t(index)];
    if (values[Normal])
        return &*values[Normal];
    return nullptr;
}

QString Button::title(int state) const
{
    // Attributed titles are searched first, so an attributed Normal title wins even over a plain
    // title set for this exact state.
    if (const AttributedString* attributed = lookup(m_attributedTitles, state))
        return attributed->text();
    const QString* value = lookup(m_titles, state);
    return value ? *value : QString();
}

void Button::setTitle(const QString& title, int state)
{
    // changed() is used rather than update(), because a new title can change the cached measured
    // size.
    m_titles[size_t(state & (kStates - 1))] = title;
    changed();
}

QColor Button::titleColor(int state) const
{
    const QColor* value = lookup(m_titleColors, state);
    // A custom button's titles are white until coloured.
    return value ? *value : SystemColors::kButtonTitle;
}

void Button::setTitleColor(const QColor& color, int state)
{
    m_titleColors[size_t(state & (kStates - 1))] = color;
    // A colour does not change the title's size, so a repaint is enough and the measurement cache
    // stays.
    update();
}

std::optional<AttributedString> Button::attributedTitle(int state) const
{
    const AttributedString* value = lookup(m_attributedTitles, state);
    return value ? std::optional<AttributedString>(*value) : std::nullopt;
}

void Button::setAttributedTitle(const AttributedString& title, int state)
{
    m_attributedTitles[size_t(state & (kStates - 1))] = title;
    changed();
}

QPixmap Button::image(int state) const
{
    const QPixmap* value = lookup(m_images, state);
    return value ? *value : QPixmap();
}

void Button::setImage(const QPixmap& image, int state)
{
    m_images[size_t(state & (kStates - 1))] = image;
    changed();
}

void Button::setImage(const QImage& image, int state) { setImage(QPixmap::fromImage(image), state); }

QPixmap Button::backgroundImage(int state) const
{
    const Background* value = lookup(m_backgrounds, state);
    return value ? value->image : QPixmap();
}

void Button::setBackgroundImage(const QPixmap& image, int state, const EdgeInsets& capInsets)
{
    m_backgrounds[size_t(state & (kStates - 1))] = Background{ image, capInsets };
    // The background plays no part in the title measurement, so only a repaint is requested.
    update();
}

void Button::setBackgroundImage(const QImage& image, int state, const EdgeInsets& capInsets)
{
    setBackgroundImage(QPixmap::fromImage(image), state, capInsets);
}

// The key includes the state, so loads for different states are kept apart, and the result is
// stored with setImage for the same state.
void Button::setImageWithURL(const QString& address, int state, const QImage& placeholder, ImageLoader::Completion completion)
{
    // Drawn within the room its insets leave, never larger: a picture covering that room is all
    // the button ever shows.
    ImageLoader::load(
        this, QStringLiteral("image.%1").arg(state), QUrl(address), placeholder, [this, state](const QImage& image) { setImage(image, state); },
        std::move(completion), m_imageInsets.inset(m_contentInsets.inset(bounds())).size());
}

void Button::setBackgroundImageWithURL(const QString& address, int state, const QImage& placeholder, ImageLoader::Completion completion)
{
    // Backgrounds load at the button's full bounds and are stretched to them, ignoring the insets
    // that images use.
    ImageLoader::load(
        this, QStringLiteral("backgroundImage.%1").arg(state), QUrl(address), placeholder,
        [this, state](const QImage& image) { setBackgroundImage(image, state); }, std::move(completion), bounds().size(), ImageFit::Stretch);
}

int Button::currentState() const
{
    // States combine as bit flags; a selected button held down gives Highlighted | Selected, which
    // lookup tries exactly before falling back to Normal.
    int state = Normal;
    if (m_highlighted)
        state |= Highlighted;
    if (!isEnabled())
        state |= Disabled;
    if (m_selected)
        state |= Selected;
    return state;
}

void Button::setSelected(bool selected)
{
    // An unchanged value returns early, so there is no repaint and the measured title is not
    // thrown away.
    if (m_selected == selected)
        return;
    m_selected = selected;
    changed();
}

void Button::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    changed();
}

// Goes through setFont, so the FontChange handling in changeEvent resets the measured title.
void Button::setTitleFontSize(qreal points, bool bold) { setFont(bold ? SystemFont::boldOfSize(points) : SystemFont::ofSize(points)); }

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    m_contentInsets = insets;
    update();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    m_imageInsets = insets;
    update();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    m_titleInsets = insets;
    update();
}

void Button::setContentHorizontalAlignment(ContentAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsWhenHighlighted = adjusts;
    update();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    update();
}

void Button::setShowsTouchWhenHighlighted(bool shows)
{
    m_showsTouch = shows;
    update();
}

void Button::changed()
{
    // -1 matches no state, so the next titleSize call measures again.
    m_measuredState = -1;
    update();
}

QSizeF Button::titleSize(int state) const
{
    // Only the last measured state is cached; drawing a different state measures again and
    // replaces it.
    if (m_measuredState == state)
        return m_measuredTitle;
    QSizeF size(0, 0);
    if (const AttributedString* attributed = lookup(m_attributedTitles, state)) {
        if (!attributed->text().isEmpty()) {
            // No wrapping and a practically unbounded box, so the measured size is the text's
            // natural extent.
            QTextLayout layout(TextMetrics::withLineSeparators(attributed->text()), font());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.setFormats(attributed->formatRanges());
            size = TextMetrics::layoutInBox(layout, QSizeF(1e6, 1e6));
        }
    } else if (const QString* title = lookup(m_titles, state); title && !title->isEmpty()) {
        // A title with line breaks is as wide as its widest line and as high as its lines.
        const QFontMetricsF metrics(font());
        const QStringList lines = title->split(QLatin1Char('\n'));
        qreal width = 0;
        for (const QString& line : lines)
            width = qMax(width, metrics.horizontalAdvance(line));
        // Example: the lines "OK" and "Cancel" give the width of "Cancel" and twice the font's
        // line spacing.
        size = QSizeF(width, metrics.lineSpacing() * qreal(lines.size()));
    }
    m_measuredState = state;
    // Rounded up to whole points so the title box is never a fraction narrower than its text.
    m_measuredTitle = QSizeF(std::ceil(size.width()), std::ceil(size.height()));
    return m_measuredTitle;
}

QSizeF Button::imageSize(int state) const
{
    const QPixmap* value = lookup(m_images, state);
    // A null pixmap counts as no image, with zero size, so layout gives all the room to the title.
    return value && !value->isNull() ? ImageDrawing::pointSize(*value) : QSizeF(0, 0);
}

qreal Button::pairStart(const QRectF& room, qreal pairWidth) const
{
    switch (m_alignment) {
    case ContentAlignment::Left:
        return room.x();
    case ContentAlignment::Right:
        return room.right() - pairWidth;
    case ContentAlignment::Center:
        break;
    }
    // Center lands here: a room at x 10 and 100 wide with a 40-wide pair starts at 10 + 60 / 2 =
    // 40.
    return room.x() + (room.width() - pairWidth) / 2;
}

// Image and title are laid out side by side, each within the content rectangle less its own
// insets; each takes the room the other leaves.
QRectF Button::imageRectFor(int state) const
{
    // The image's room is the bounds less the content insets, then less the image insets; the
    // image is fitted inside it.
    const QRectF room = m_imageInsets.inset(m_contentInsets.inset(bounds()));
    const QSizeF image = fitted(imageSize(state), room.size());
    if (image.isEmpty())
        return QRectF();
    // The title width counted in the pair is capped by what the image leaves, so a long title
    // cannot push the pair's start outside the room.
    const qreal title = qMin(titleSize(state).width(), qMax<qreal>(0, room.width() - image.width()));
    const qreal x = pairStart(room, image.width() + title);
    return QRectF(x, room.y() + (room.height() - image.height()) / 2, image.width(), image.height());
}

QRectF Button::titleRectFor(int state) const
{
    const QSizeF text = titleSize(state);
    if (text.isEmpty())
        return QRectF();
    const QRectF room = m_titleInsets.inset(m_contentInsets.inset(bounds()));
    // Uses the same fitted image width as imageRectFor, capped to the title room. With a centred
    // room from 0 to 100, a 20-wide image and a 30-wide title, the pair starts at 25 and the title
    // at 45.
    const qreal image
        = qMin(fitted(imageSize(state), m_imageInsets.inset(m_contentInsets.inset(bounds())).size()).width(), qMax<qreal>(room.width(), 0));
    const qreal width = qMin(text.width(), qMax<qreal>(0, room.width() - image));
    const qreal x = pairStart(room, image + width) + image;
    return QRectF(x, room.y() + (room.height() - text.height()) / 2, width, text.height());
}

QRectF Button::imageRect() const { return imageRectFor(currentState()); }

QRectF Button::titleRect() const { return titleRectFor(currentState()); }

QSizeF Button::sizeThatFits(const QSizeF& size) const
{
    // The proposed size is ignored. Example: a 20x20 image, a 50x18 title and insets of 5 on every
    // side give 80x30.
    Q_UNUSED(size)
    const int state = currentState();
    const QSizeF image = imageSize(state);
    const QSizeF title = titleSize(state);
    QSizeF content(image.width() + title.width(), qMax(image.height(), title.height()));
    // Only when image and title together give an empty size does the background image's own size
    // decide.
    if (const Background* background = lookup(m_backgrounds, state); background && content.isEmpty())
        content = ImageDrawing::pointSize(background->image);
    return QSizeF(content.width() + m_contentInsets.left + m_contentInsets.right, content.height() + m_contentInsets.top + m_contentInsets.bottom);
}

void Button::drawContent(QPainter& painter)
{
    const int state = currentState();
    const QRectF box = bounds();
    // The faded look applies only when the button adjusts for that state and nothing was set for
    // the exact state. A Normal picture standing in is then drawn at 0.6 opacity when pressed or
    // 0.45 when disabled.
    const bool ownHighlight = m_highlighted && m_adjustsWhenHighlighted;
    const bool ownDisabled = !isEnabled() && m_adjustsWhenDisabled;
    const size_t exact = size_t(state);

    if (const Background* background = lookup(m_backgrounds, state); background && !background->image.isNull()) {
        const qreal opacity = (ownHighlight && !m_backgrounds[exact])  ? kHighlightedImageOpacity
                              : (ownDisabled && !m_backgrounds[exact]) ? kDisabledImageOpacity
                                                                       : 1.0;
        painter.setOpacity(opacity);
        // Without cap insets the background fills the box, rounded to cornerRadius only when the
        // view clips to its bounds; with caps it is stretched around them.
        if (background->caps.isNull()) {
            const qreal radius = clipsToBounds() ? cornerRadius() : 0;
            ImageDrawing::drawPixmap(painter, box, background->image, &m_backgroundCache, box, radius);
        } else {
            ImageDrawing::drawStretched(painter, box, background->image, background->caps);
        }
        // Opacity is reset so the drawing that follows is not faded.
        painter.setOpacity(1);
    }

    if (const QPixmap* image = lookup(m_images, state); image && !image->isNull()) {
        const qreal opacity = (ownHighlight && !m_images[exact])  ? kHighlightedImageOpacity
                              : (ownDisabled && !m_images[exact]) ? kDisabledImageOpacity
                                                                  : 1.0;
        painter.setOpacity(opacity);
        ImageDrawing::drawPixmap(painter, imageRectFor(state), *image, &m_imageCache);
        painter.setOpacity(1);
    }

    const QRectF titleBox = titleRectFor(state);
    if (!titleBox.isEmpty()) {
        painter.setPen(titleColor(state));
        painter.setFont(font());
        if (const AttributedString* attributed = lookup(m_attributedTitles, state)) {
            painter.save();
            // The clip is widened by 2 points above and below so glyph parts outside the measured
            // height still show, while anything past the box's width is cut.
            painter.setClipRect(titleBox.adjusted(0, -2, 0, 2), Qt::IntersectClip);
            QTextLayout layout(TextMetrics::withLineSeparators(attributed->text()), font());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.setFormats(attributed->formatRanges());
            TextMetrics::layoutInBox(layout, QSizeF(1e6, 1e6));
            layout.draw(&painter, titleBox.topLeft());
            painter.restore();
        } else if (const QString* title = lookup(m_titles, state); title && title->contains(QLatin1Char('\n'))) {
            // Its lines, each centred under the one before.
            painter.drawText(titleBox, Qt::AlignCenter, *title);
        } else {
            // Single-line plain titles draw from the cached QStaticText, centred vertically in the
            // box.
            const QStaticText& text = titleText(state, titleBox.width());
            const qreal top = titleBox.y() + (titleBox.height() - text.size().height()) / 2;
            painter.drawStaticText(QPointF(titleBox.x(), top), text);
        }
    }

    // The glow is drawn last, so it lies over the background, image and title.
    if (m_showsTouch && m_highlighted) {
        QRadialGradient glow(box.center(), kGlowRadius);
        glow.setColorAt(0, QColor(255, 255, 255, 200));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(box.center(), kGlowRadius, kGlowRadius);
    }
}

const QStaticText& Button::titleText(int state, qreal width) const
{
    const QString* title = lookup(m_titles, state);
    // The 0.5 slack absorbs the rounding up in titleSize: a title measured as 100 in a 99.6-wide
    // box is drawn whole.
    const QString full = title ? *title : QString();
    // Titles too wide for their room lose their middle, as on the phone.
    const QString shown = width + 0.5 < titleSize(state).width() ? QFontMetricsF(font()).elidedText(full, Qt::ElideMiddle, width) : full;
    // The static text is prepared again only when the shown string or the font changes, so
    // repaints of the same title skip layout.
    if (shown != m_titleText.text() || font() != m_titleTextFont) {
        m_titleText.setTextFormat(Qt::PlainText);
        m_titleText.setText(shown);
        m_titleText.prepare(QTransform(), font());
        m_titleTextFont = font();
    }
    return m_titleText;
}

void Button::onTouchUpInside(std::function<void(Button*)> action)
{
    // Empty functions are not stored, so every stored action can be called.
    if (action)
        m_actions.append(std::move(action));
}

void Button::removeAllActions() { m_actions.clear(); }

void Button::sendTouchUpInside()
{
    // A disabled button runs no actions and emits nothing.
    if (!isEnabled())
        return;
    QPointer<Button> self(this);
    // An action may release the screen holding this button; stop as soon as it is gone.
    const QList<std::function<void(Button*)>> actions = m_actions;
    // The loop runs over a copy, so actions added or removed by an action take effect only on the
    // next tap.
    for (const std::function<void(Button*)>& action : actions) {
        action(this);
        if (!self)
            return;
    }
    // Emitted after every action has run, and not at all if an action destroyed the button.
    Q_EMIT touchUpInside();
}

void Button::mousePressEvent(QMouseEvent* event)
{
    // Other mouse buttons are ignored so the event passes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Marks that the press began here; moves and releases without it are ignored.
    m_tracking = true;
    setHighlighted(true);
    event->accept();
    Q_EMIT touchDown();
}

void Button::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        event->ignore();
        return;
    }
    // Dragging out of the button drops the highlight, and dragging back in restores it.
    setHighlighted(rect().contains(event->position().toPoint()));
    event->accept();
}

void Button::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = false;
    const bool inside = rect().contains(event->position().toPoint());
    // The highlight is cleared before the actions run, so they see the button in its unpressed
    // state.
    setHighlighted(false);
    event->accept();
    // Only a release inside the bounds counts as a tap; dragging out and letting go cancels it.
    if (inside)
        sendTouchUpInside();
}

void Button::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a quick double tap as a press too; this is only its echo.
    event->accept();
}

void Button::changeEvent(QEvent* event)
{
    View::changeEvent(event);
    // A font change alters the title's measured size, so the cache is cleared.
    if (event->type() == QEvent::FontChange)
        changed();
    else if (event->type() == QEvent::EnabledChange) {
        // Disabling during a press cancels it, so the later release is ignored and the highlight
        // does not stick. The fields are set directly, and changed() then repaints once.
        if (!isEnabled()) {
            m_tracking = false;
            m_highlighted = false;
        }
        changed();
    }
}
