#pragma once

#include "platform/ui/scroll/CollectionReusableView.h"

#include <QPointer>

// One item of a collection. Subclasses put their subviews into contentView(). Unlike a table
// row it draws no highlight of its own: a selectedBackgroundView, when set, shows while the item
// is highlighted or selected.
class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    View* contentView() const { return m_contentView; }

    // Views behind the content, filling the cell; the cell owns them.
    QWidget* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget* view);
    QWidget* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget* view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Drops the highlight and the selection; subclasses clear what the previous item left.
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLayers();
    void updateSelectedBackground();

    View* m_contentView = nullptr;
    QPointer<QWidget> m_backgroundView;
    QPointer<QWidget> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};
