/*
 * Stacks up to three layers filling the cell: background, selected background and content view.
 * The selected background shows whenever the cell is selected or highlighted.
 */
#include "platform/ui/scroll/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : CollectionReusableView(reuseIdentifier, parent)
{
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("cellContent"));
    layoutLayers();
}

void CollectionViewCell::setBackgroundView(QWidget* view)
{
    if (view == m_backgroundView)
        return;
    // QPointer reads null if the old view was already deleted, and deleting null does nothing.
    delete m_backgroundView.data();
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        // The plain background shows at once. The selected one is left to
        // updateSelectedBackground.
        view->show();
    }
    layoutLayers();
}

void CollectionViewCell::setSelectedBackgroundView(QWidget* view)
{
    if (view == m_selectedBackgroundView)
        return;
    delete m_selectedBackgroundView.data();
    m_selectedBackgroundView = view;
    if (view)
        view->setParent(this);
    layoutLayers();
    updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    updateSelectedBackground();
}

void CollectionViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::updateSelectedBackground()
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setVisible(m_selected || m_highlighted);
}

void CollectionViewCell::layoutLayers()
{
    // Back to front: background, selected background, content.
    for (QWidget* layer : { m_backgroundView.data(), m_selectedBackgroundView.data(), static_cast<QWidget*>(m_contentView) }) {
        if (!layer)
            continue;
        // View layers take the bounds as their frame; plain widgets take the rectangle as their
        // geometry.
        if (auto* view = qobject_cast<View*>(layer))
            view->setFrame(bounds());
        else
            layer->setGeometry(rect());
        layer->raise();
    }
}

void CollectionViewCell::resizeEvent(QResizeEvent* event)
{
    // Layers are refitted before the base handles the resize.
    layoutLayers();
    CollectionReusableView::resizeEvent(event);
}
