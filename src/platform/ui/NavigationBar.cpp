/*
 * Draws a top bar the width of the screen, with a status band above a content band, and lays out
 * widgets in the content band. The bar owns a text title and a back button, and it adopts the
 * current NavigationItem's title view and its left and right bar buttons as child widgets.
 * refresh() runs on every change the item signals. It decides which widgets show and then calls
 * layoutItems(), which places them. The background is the bar's own image, else an image shared by
 * all bars, else the background colour, with a one-pixel shadow line along the bottom.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/foundation/SystemFont.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemColors.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The bar's own title and back button, as the phone's bar draws them.
constexpr qreal kTitleFontSize = 17;

// The size a bar widget asks for: the size the screen gave it, else its own hint, never taller
// than the bar.
QSize barItemSize(const QWidget* widget)
{
    QSize size = widget->testAttribute(Qt::WA_Resized) ? widget->size() : widget->sizeHint();
    // A size with a negative side, such as the -1 hint some widgets give, falls back to the
    // widget's current size.
    if (!size.isValid())
        size = widget->size();
    // A widget asking for more height than the content band is cut to it, and a negative width
    // becomes 0.
    return QSize(qMax(0, size.width()), qBound(0, size.height(), int(NavigationBar::contentHeight)));
}

QImage& sharedBackgroundImage()
{
    static QImage image;
    return image;
}

// This centres the widget in the content band, rounding down. With a status band of 20 and a
// content band of 44, a 29-high widget gets top 20 + (44 − 29) / 2 = 27.
int centredTop(int height) { return int(NavigationBar::statusBarHeight) + (int(NavigationBar::contentHeight) - height) / 2; }

} // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : View(QRectF(0, 0, Screen::width(), totalHeight), parent)
{
    setBackgroundColor(SystemColors::kBarBackground);

    // The label stays hidden until refresh() finds an item that has no title view of its own.
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText); // titles carry star names and other server text
    m_titleLabel->setObjectName(QStringLiteral("navigationTitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(SystemFont::boldOfSize(kTitleFontSize));
    setTitleColor(SystemColors::kLabel);
    m_titleLabel->hide();

    m_backButton = new QPushButton(QStringLiteral("‹ 返回"), this);
    m_backButton->setObjectName(QStringLiteral("navigationBackButton"));
    m_backButton->setFlat(true);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setFont(SystemFont::ofSize(kTitleFontSize));
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; padding: 0 4px; }").arg(SystemColors::kTint.name()));
    // Shown only once backButtonShown() allows it; clicks go out through backButtonClicked.
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this, &NavigationBar::backButtonClicked);
}

NavigationBar::~NavigationBar() = default;

NavigationItem* NavigationBar::item() const { return m_item.data(); }

void NavigationBar::setItem(NavigationItem* item)
{
    // The connection is swapped only for a different item, but refresh() always runs, so setting
    // the same item again redraws it.
    if (m_item != item) {
        disconnect(m_itemConnection);
        m_item = item;
        if (item)
            m_itemConnection = connect(item, &NavigationItem::changed, this, &NavigationBar::refresh);
    }
    refresh();
}

void NavigationBar::setBackButtonAvailable(bool available)
{
    if (m_backButtonAvailable == available)
        return;
    m_backButtonAvailable = available;
    refresh();
}

QPushButton* NavigationBar::backButton() const { return m_backButton; }

QLabel* NavigationBar::titleLabel() const { return m_titleLabel; }

QImage NavigationBar::backgroundImage() const { return m_backgroundImage; }

void NavigationBar::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    update();
}

QImage NavigationBar::defaultBackgroundImage() { return sharedBackgroundImage(); }

void NavigationBar::setDefaultBackgroundImage(const QImage& image)
{
    sharedBackgroundImage() = image;
    // Repaints every bar that exists now; a bar with its own image still draws that image.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* bar = qobject_cast<NavigationBar*>(widget))
            bar->update();
    }
}

bool NavigationBar::isShadowHidden() const { return m_shadowHidden; }

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

QColor NavigationBar::shadowColor() const { return m_shadowColor; }

void NavigationBar::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

bool NavigationBar::isTranslucent() const { return m_translucent; }

void NavigationBar::setTranslucent(bool translucent) { m_translucent = translucent; }

QColor NavigationBar::titleColor() const { return m_titleLabel->palette().color(QPalette::WindowText); }

void NavigationBar::setTitleColor(const QColor& color)
{
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(palette);
}

QFont NavigationBar::titleFont() const { return m_titleLabel->font(); }

void NavigationBar::setTitleFont(const QFont& font)
{
    m_titleLabel->setFont(font);
    layoutItems();
}

void NavigationBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The bar's own image wins over the shared one, and either is stretched over the whole bar. A
    // fully transparent colour paints nothing, which lets whatever lies under the bar show
    // through.
    const QImage& background = m_backgroundImage.isNull() ? sharedBackgroundImage() : m_backgroundImage;
    if (!background.isNull())
        painter.drawImage(rect(), background);
    else if (backgroundColor().alpha() > 0)
        painter.fillRect(event->rect(), backgroundColor());
    if (!m_shadowHidden)
        painter.fillRect(QRect(0, height() - 1, width(), 1), m_shadowColor);
}

void NavigationBar::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutItems();
}

bool NavigationBar::backButtonShown() const
{
    // An item's left buttons take the back button's place.
    return m_backButtonAvailable && m_item && !m_item->hidesBackButton() && m_item->leftBarButtonItems().isEmpty();
}

void NavigationBar::refresh()
{
    QList<QWidget*> widgets;
    QWidget* titleView = m_item ? m_item->titleView() : nullptr;
    if (m_item) {
        if (titleView)
            widgets.append(titleView);
        widgets += m_item->leftBarButtonItems();
        widgets += m_item->rightBarButtonItems();
    }
    // The previous item's widgets stay with the bar, hidden, until their item is released.
    for (const QPointer<QWidget>& shown : std::as_const(m_shown)) {
        // A widget that has since moved to another parent is left as it is; only the bar's own
        // children are hidden.
        if (shown && !widgets.contains(shown.data()) && shown->parentWidget() == this)
            shown->hide();
    }
    m_shown.clear();
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->parentWidget() != this)
            widget->setParent(this);
        // Raised so the adopted widgets sit above the bar's own label and button.
        widget->show();
        widget->raise();
        m_shown.append(widget);
    }
    m_titleLabel->setVisible(m_item && !titleView);
    m_backButton->setVisible(backButtonShown());
    layoutItems();
}

void NavigationBar::layoutItems()
{
    // left moves rightwards past the back button and then each left button, adding its width plus
    // spacing each time. right moves leftwards in the same way past each right button, so the
    // space between them is what the title may use.
    int left = margin;
    if (backButtonShown()) {
        const QSize size = barItemSize(m_backButton);
        m_backButton->setGeometry(left, centredTop(size.height()), size.width(), size.height());
        left += size.width() + spacing;
    }
    int right = width() - margin;
    if (m_item) {
        for (QWidget* widget : m_item->leftBarButtonItems()) {
            const QSize size = barItemSize(widget);
            widget->setGeometry(left, centredTop(size.height()), size.width(), size.height());
            left += size.width() + spacing;
        }
        for (QWidget* widget : m_item->rightBarButtonItems()) {
            const QSize size = barItemSize(widget);
            right -= size.width();
            widget->setGeometry(right, centredTop(size.height()), size.width(), size.height());
            right -= spacing;
        }
    }

    QWidget* titleView = m_item ? m_item->titleView() : nullptr;
    if (titleView) {
        // Centred on the bar, unless that would cover a button: then pushed into the free space.
        const QSize size = barItemSize(titleView);
        // Width is limited to the free gap, then the bar-centred x is pushed into [left, right −
        // width]. With a bar 375 wide and a 100-wide view, left 60 and right 300 keep x = 137;
        // left 200 and right 300 move it to 200.
        const int width = qMin(size.width(), qMax(0, right - left));
        int x = (this->width() - width) / 2;
        x = qBound(left, x, qMax(left, right - width));
        titleView->setGeometry(x, centredTop(size.height()), width, size.height());
        return;
    }
    // The text title stays centred on the bar, as wide as the wider side's buttons allow.
    const int inset = qMax(left, this->width() - right);
    const int width = qMax(0, this->width() - 2 * inset);
    const QString title = m_item ? m_item->title() : QString();
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(title, Qt::ElideRight, width));
    m_titleLabel->setGeometry(inset, int(statusBarHeight), width, int(contentHeight));
}
