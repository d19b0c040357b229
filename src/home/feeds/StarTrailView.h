#pragma once

#include "platform/ui/View.h"

class POILoopScrollView;
class RecommendStarTrailView;
class TableView;

// The star-trail page of the home screen: a table whose header holds the looping banner and the
// latest-trip card. The home screen is the table's data source and the banner's delegate.
class StarTrailView : public View
{
    Q_OBJECT
public:
    // Keeps the frame's origin; the page is the screen's width and the height between the bars.
    explicit StarTrailView(const QRectF& frame, QWidget* parent = nullptr);

    View* headView() const { return m_headView; }
    POILoopScrollView* headScrollerView() const { return m_headScrollerView; }
    RecommendStarTrailView* recStarTrailView() const { return m_recStarTrailView; }
    TableView* starTrailTabView() const { return m_starTrailTabView; }

    static double pageHeight();

private:
    View* m_headView = nullptr;
    POILoopScrollView* m_headScrollerView = nullptr;
    RecommendStarTrailView* m_recStarTrailView = nullptr;
    TableView* m_starTrailTabView = nullptr;
};
