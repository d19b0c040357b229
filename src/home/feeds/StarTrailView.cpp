/*
 * Builds the star-trail page: a table filling the page, whose header view stacks the looping
 * banner and the latest-trip card. The header's height is taken from the card's bottom once both
 * are placed, and then the header is handed to the table. The owner fills the banner, the card and
 * the table through the accessors.
 */
#include "home/feeds/StarTrailView.h"

#include "core/style/Palette.h"
#include "home/banner/POILoopScrollView.h"
#include "home/cards/RecommendStarTrailView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/scroll/TableView.h"

// The screen height minus the navigation bar and the tab bar.
double StarTrailView::pageHeight() { return Screen::height() - NavigationController::barHeight - TabBarController::tabBarHeight; }

StarTrailView::StarTrailView(const QRectF& frame, QWidget* parent)
    : View(QRectF(frame.topLeft(), QSizeF(Screen::width(), pageHeight())), parent)
{
    const double W = Screen::width();
    setBackgroundColor(Palette::kGreyPageBackground);

    // Created without a parent; setTableHeaderView attaches it to the table below.
    m_headView = new View(QRectF(0, 0, W, 0));
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setBackgroundColor(Qt::transparent);
    // The banner keeps a 356:750 ratio to the width: 390 wide gives 185.12.
    m_headScrollerView = new POILoopScrollView(QRectF(0, 0, W, W * 356 / 750), m_headView);
    m_headScrollerView->setObjectName(QStringLiteral("headScrollerView"));
    m_headScrollerView->setAnimated(true);
    // Only the origin matters, 10 points in from the left and 10 points under the banner. The
    // header then ends 10 points under the card: 185.12 + 10 + 103 + 10 = 308.12.
    m_recStarTrailView = new RecommendStarTrailView(QRectF(10, m_headScrollerView->bottom() + 10, 0, 0), m_headView);
    m_recStarTrailView->setObjectName(QStringLiteral("recStarTrailView"));
    m_headView->setHeight(m_recStarTrailView->bottom() + 10);

    // The table is 10 points taller than the page.
    m_starTrailTabView = new TableView(QRectF(0, 0, W, frameHeight() + 10), TableView::Style::Plain, this);
    m_starTrailTabView->setObjectName(QStringLiteral("starTrailTabView"));
    m_starTrailTabView->setSectionFooterHeight(10);
    m_starTrailTabView->setTableHeaderView(m_headView);
    // The table footer is an empty view of zero height.
    m_starTrailTabView->setTableFooterView(new View(QRectF(0, 0, W, 0)));
    m_starTrailTabView->setBackgroundColor(Qt::transparent);
    m_starTrailTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
}
