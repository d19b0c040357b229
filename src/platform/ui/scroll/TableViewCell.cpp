/*
 * Builds one table row as a widget: a content view that fills the row except for the accessory,
 * title and detail labels made on first use, a one-pixel separator line, and a selection shade.
 * layoutCell() places the content view, labels and custom accessory view from the current size,
 * style and accessory, and ends by placing the separator. The shade level m_shade is written by
 * updateSelectionShade() or by its fade animation and read by paintEvent(), which also draws the
 * stock accessories. setUp() must run first, since the other methods use the content view,
 * separator and animation it creates.
 */
#include "platform/ui/scroll/TableViewCell.h"

#include "platform/foundation/SystemFont.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// Length of the fade in milliseconds; updateSelectionShade() uses it only when the shade falls.
constexpr int kDeselectFadeMs = 250;
const QColor kAccessoryColor = SystemColors::kAccessory;
const QColor kCheckmarkColor = SystemColors::kTint;
const QColor kDetailColor = SystemColors::kSecondaryLabel;
} // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    setUp();
}

TableViewCell::TableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_cellStyle(style)
{
    setUp();
}

TableViewCell::~TableViewCell() = default;

// The children and the animation are created before the first layoutCell(), which reaches them
// through layoutSeparator().
void TableViewCell::setUp()
{
    setBackgroundColor(SystemColors::kBackground);
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("cellContent"));
    m_separator = new View(this);
    // The line is a child of the cell, so presses on it fall through to the cell.
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->hide();
    m_shadeAnimation = new QVariantAnimation(this);
    // Each animation step writes the shade level that paintEvent() reads, then repaints.
    connect(m_shadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shade = value.toDouble();
        update();
    });
    resize(320, 44);
    layoutCell();
}

QLabel* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setTextFormat(Qt::PlainText); // rows show server and user text
        m_textLabel->setFont(SystemFont::ofSize(17));
        m_textLabel->show();
        // Lays the new label out at once so it gets a frame without waiting for a resize.
        layoutCell();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new QLabel(m_contentView);
        m_detailTextLabel->setTextFormat(Qt::PlainText);
        // Subtitle detail is small and in the primary label colour; the other styles use full size
        // and the secondary colour.
        m_detailTextLabel->setFont(SystemFont::ofSize(m_cellStyle == CellStyle::Subtitle ? 12 : 17));
        QPalette palette = m_detailTextLabel->palette();
        palette.setColor(QPalette::WindowText, m_cellStyle == CellStyle::Subtitle ? SystemColors::kLabel : kDetailColor);
        m_detailTextLabel->setPalette(palette);
        // In Value1 both labels get the same line rectangle in layoutCell(), so right alignment
        // puts the detail at the far end of the title's line.
        if (m_cellStyle == CellStyle::Value1)
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_detailTextLabel->show();
        layoutCell();
    }
    return m_detailTextLabel;
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionShade(false);
}

void TableViewCell::setSelectionColor(const QColor& color)
{
    m_selectionColor = color;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutCell();
    update();
}

void TableViewCell::setAccessoryView(QWidget* view)
{
    // Without this, setting the current view again would delete it and then keep the deleted
    // pointer.
    if (view == m_accessoryView)
        return;
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutCell();
    update();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    updateSelectionShade(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    updateSelectionShade(animated);
}

void TableViewCell::updateSelectionShade(bool animated)
{
    // For example, a selected cell with Gray style gets 1; with style None it gets 0 even while
    // selected or pressed.
    const double target = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None ? 1.0 : 0.0;
    // A new call replaces any fade still running.
    m_shadeAnimation->stop();
    // Only a falling shade animates: 1 to 0 fades over 250 ms, while 0 to 1 shows at once.
    if (animated && target < m_shade) {
        // Deselection fades, as a row does when its screen comes back.
        m_shadeAnimation->setStartValue(m_shade);
        m_shadeAnimation->setEndValue(target);
        m_shadeAnimation->setDuration(kDeselectFadeMs);
        m_shadeAnimation->start();
        return;
    }
    m_shade = target;
    update();
}

void TableViewCell::setSeparatorInset(const QMarginsF& inset)
{
    m_separatorInset = inset;
    layoutSeparator();
}

void TableViewCell::setSeparatorHidden(bool hidden)
{
    m_separatorHidden = hidden;
    layoutSeparator();
}

void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    // Resets the shade without animating, so a recycled cell shows nothing of its previous row.
    m_shadeAnimation->stop();
    m_shade = 0;
    update();
}

void TableViewCell::applyTableSeparator(bool shown, const QMarginsF& inset, const QColor& color)
{
    m_tableSeparatorShown = shown;
    m_tableSeparatorInset = inset;
    if (m_separator->backgroundColor() != color)
        m_separator->setBackgroundColor(color);
    layoutSeparator();
}

void TableViewCell::layoutSeparator()
{
    // The cell's own inset, when set, wins over the one the table applied.
    const QMarginsF inset = m_separatorInset.value_or(m_tableSeparatorInset);
    // For example, width 320 with left inset 15 gives a 305-wide line at y = height − 1; a left
    // inset as wide as the row makes the width zero or less and hides it.
    const double lineWidth = width() - inset.left() - inset.right();
    const bool shown = m_tableSeparatorShown && !m_separatorHidden && lineWidth > 0;
    if (shown) {
        // A hairline: one pixel, the thinnest line the screen draws.
        m_separator->setFrame(QRectF(inset.left(), height() - 1, lineWidth, 1));
        // Keeps the line above its siblings, the content view and the accessory view.
        m_separator->raise();
    }
    m_separator->setVisible(shown);
}

void TableViewCell::layoutCell()
{
    double accessoryWidth = 0;
    if (m_accessoryView) {
        // For example, a 24-wide view in a 320-wide row reserves 39 and sits at x = 281,
        // vertically centred.
        accessoryWidth = m_accessoryView->width() + kDefaultMargin;
        m_accessoryView->move(qRound(width() - accessoryWidth), (height() - m_accessoryView->height()) / 2);
    } else if (m_accessoryType != AccessoryType::None) {
        // A stock accessory is painted, not a widget, so only its fixed width is reserved.
        accessoryWidth = kAccessoryWidth;
    }
    const double contentWidth = std::max(0.0, width() - accessoryWidth);
    m_contentView->setFrame(QRectF(0, 0, contentWidth, height()));

    // For example, 320 wide with a disclosure indicator leaves 287 for content and 257 for labels.
    const double labelWidth = std::max(0.0, contentWidth - 2 * kDefaultMargin);
    if (m_cellStyle == CellStyle::Subtitle && m_detailTextLabel) {
        // With height 44, the title spans y 0 to 22 and the detail y 22 to 40.
        const double half = height() / 2.0;
        if (m_textLabel)
            m_textLabel->setGeometry(QRectF(kDefaultMargin, half - 22, labelWidth, 22).toRect());
        m_detailTextLabel->setGeometry(QRectF(kDefaultMargin, half, labelWidth, 18).toRect());
    } else {
        const QRect line = QRectF(kDefaultMargin, 0, labelWidth, height()).toRect();
        if (m_textLabel)
            m_textLabel->setGeometry(line);
        if (m_detailTextLabel)
            m_detailTextLabel->setGeometry(line);
    }
    layoutSeparator();
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    layoutCell();
    View::resizeEvent(event);
}

void TableViewCell::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    // Nothing to paint: no shade, and either no accessory or a custom view that draws itself.
    if (m_shade <= 0 && (m_accessoryType == AccessoryType::None || m_accessoryView))
        return;
    QPainter painter(this);
    if (m_shade > 0) {
        QColor shade = m_selectionColor;
        // The colour's alpha scales with the shade, so alpha 1 at shade 0.5 paints at 0.5.
        shade.setAlphaF(shade.alphaF() * m_shade);
        painter.fillRect(rect(), shade);
    }
    if (m_accessoryView)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The accessory's centre is 19 from the right edge, at x = 301 for a 320-wide row.
    const QPointF centre(width() - kDefaultMargin - 4, height() / 2.0);
    if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        painter.setPen(QPen(kAccessoryColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath chevron;
        chevron.moveTo(centre + QPointF(-4, -7));
        chevron.lineTo(centre + QPointF(3, 0));
        chevron.lineTo(centre + QPointF(-4, 7));
        painter.drawPath(chevron);
    } else if (m_accessoryType == AccessoryType::Checkmark) {
        painter.setPen(QPen(kCheckmarkColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-8, 0));
        tick.lineTo(centre + QPointF(-3, 5));
        tick.lineTo(centre + QPointF(5, -6));
        painter.drawPath(tick);
    }
}
