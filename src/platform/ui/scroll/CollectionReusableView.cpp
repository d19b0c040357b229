/*
 * Keeps the reuse identifier given at construction, and by default applies only the layout frame.
 */
#include "platform/ui/scroll/CollectionReusableView.h"

CollectionReusableView::CollectionReusableView(const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
}

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) { setFrame(attributes.frame); }
