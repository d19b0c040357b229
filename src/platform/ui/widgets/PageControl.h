#pragma once

#include "platform/ui/View.h"

// A row of dots, one per page, the current one highlighted, centred in the bounds. A tap left of
// the current dot goes back a page, right of it forward; that change is reported as valueChanged
// (setting the page in code is not).
class PageControl : public View
{
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    explicit PageControl(const QRectF& frame, QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    QColor pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return m_currentDotColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    // The width and height the dots of `pages` pages take.
    static QSizeF sizeForNumberOfPages(int pages);
    QSizeF sizeThatFits(const QSizeF& size) const override;
    // The centre of dot `page`, in bounds coordinates.
    QPointF dotCenter(int page) const;

    void onValueChanged(std::function<void(PageControl*)> action);

    static constexpr qreal kDotDiameter = 7;
    static constexpr qreal kDotSpacing = 9;

Q_SIGNALS:
    void valueChanged(int page);

protected:
    void drawContent(QPainter& painter) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<std::function<void(PageControl*)>> m_actions;
    QColor m_dotColor = SystemColors::kPageIndicator;
    QColor m_currentDotColor = SystemColors::kCurrentPageIndicator;
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
};
