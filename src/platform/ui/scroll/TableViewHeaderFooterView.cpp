/*
 * Builds a reusable section header or footer. The constructor sets the grey background and creates
 * the content view, textLabel() creates the label only when it is first asked for, and
 * layoutContent() sizes both to the view's bounds whenever the view resizes or gains its label.
 */
#include "platform/ui/scroll/TableViewHeaderFooterView.h"

#include "platform/foundation/SystemFont.h"

#include <QLabel>

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(SystemColors::kSectionHeaderBackground);
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("headerFooterContent"));
    // Sizes the content view to whatever size the view already has, without waiting for a resize
    // event.
    layoutContent();
}

QLabel* TableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setTextFormat(Qt::PlainText); // section titles may come from the server
        m_textLabel->setFont(SystemFont::ofSize(14));
        QPalette palette = m_textLabel->palette();
        palette.setColor(QPalette::WindowText, SystemColors::kSectionHeaderText);
        m_textLabel->setPalette(palette);
        m_textLabel->show();
        // The label has just been created, so it needs its geometry now; otherwise it would keep
        // its default size until the next resize.
        layoutContent();
    }
    return m_textLabel;
}

void TableViewHeaderFooterView::layoutContent()
{
    m_contentView->setFrame(QRectF(0, 0, width(), height()));
    // The label is inset by kTextMargin on each side and its width is clamped at 0: a 20-wide view
    // gives a label 0 wide, not -10.
    if (m_textLabel)
        m_textLabel->setGeometry(QRectF(kTextMargin, 0, std::max(0.0, width() - 2 * kTextMargin), height()).toRect());
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent* event)
{
    layoutContent();
    View::resizeEvent(event);
}
