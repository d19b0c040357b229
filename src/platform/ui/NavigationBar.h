#pragma once

#include "platform/ui/View.h"

#include <QImage>
#include <QPointer>

class NavigationItem;
class QLabel;
class QPushButton;

// The bar along the top of a navigation stack: 20 points of status bar, then 44 points showing the
// top screen's navigation item: its title view centred (or its title as text), its left and right
// bar button widgets, and a back button when the stack is deeper than one screen and the item has
// no left button of its own. A hairline shadow runs along the bottom edge unless hidden.
class NavigationBar : public View
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    static constexpr double statusBarHeight = 20;
    static constexpr double contentHeight = 44;
    static constexpr double totalHeight = statusBarHeight + contentHeight;
    // Gap between the screen edge and the outer bar buttons, and between neighbouring buttons.
    static constexpr int margin = 8;
    static constexpr int spacing = 8;

    NavigationItem* item() const;
    void setItem(NavigationItem* item);

    // Whether the stack below has a screen to go back to; the button shows only when the item
    // neither hides it nor brings left buttons of its own.
    void setBackButtonAvailable(bool available);
    QPushButton* backButton() const;
    // The label showing the item's title while the item has no title view.
    QLabel* titleLabel() const;

    QImage backgroundImage() const;
    // A picture stretched over the whole bar, drawn in place of the background colour.
    void setBackgroundImage(const QImage& image);
    // The look of every bar of the application: the picture a bar without one of its own shows,
    // bars made before the call included.
    static QImage defaultBackgroundImage();
    static void setDefaultBackgroundImage(const QImage& image);

    bool isShadowHidden() const;
    void setShadowHidden(bool hidden);
    QColor shadowColor() const;
    void setShadowColor(const QColor& color);

    // Kept for screens that set it; the content is always laid out below the bar.
    bool isTranslucent() const;
    void setTranslucent(bool translucent);

    QColor titleColor() const;
    void setTitleColor(const QColor& color);
    QFont titleFont() const;
    void setTitleFont(const QFont& font);

Q_SIGNALS:
    void backButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the item's widgets (and hides the ones of the previous item), then lays them out.
    void refresh();
    void layoutItems();
    bool backButtonShown() const;

    QPointer<NavigationItem> m_item;
    QMetaObject::Connection m_itemConnection;
    QList<QPointer<QWidget>> m_shown;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_backButton = nullptr;
    bool m_backButtonAvailable = false;
    QImage m_backgroundImage;
    bool m_shadowHidden = false;
    QColor m_shadowColor = SystemColors::kBarShadow;
    bool m_translucent = true;
};
