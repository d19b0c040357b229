#pragma once

#include "platform/ui/View.h"

class QLabel;

// A section header or footer that a table reuses, like its cells: registered under an
// identifier, dequeued for a section, and handed back for another section once off screen.
// Subviews go into contentView(). It starts with the light grey of plain section headers.
class TableViewHeaderFooterView : public View
{
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    View* contentView() const { return m_contentView; }
    // A left-aligned title, made on first use (the table uses it for section titles).
    QLabel* textLabel();

    // Called before the view is handed out again for another section.
    virtual void prepareForReuse() {}

    static constexpr double kTextMargin = 15;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TableView;
    void layoutContent();

    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
};
