#pragma once

#include "platform/ui/View.h"
#include "platform/ui/scroll/CollectionViewLayoutAttributes.h"

// A view a collection reuses: an item's cell or a supplementary view (section header or
// footer). Registered by class under an identifier, dequeued for an element, and handed back
// once the element leaves the screen; prepareForReuse() runs before it is handed out again.
class CollectionReusableView : public View
{
    Q_OBJECT
public:
    explicit CollectionReusableView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    virtual void prepareForReuse() {}
    // Called with the element's attributes before it shows; the base takes the frame.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

private:
    friend class CollectionView;
    QString m_reuseIdentifier;
    // The collection's bookkeeping: true while the view shows an element.
    bool m_inUse = false;
};
