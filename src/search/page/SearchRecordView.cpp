/*
 * Builds the search page's body in one constructor. A history table fills the view, and its table
 * header stacks a white keyword block (a title, a line and the chip cloud) above the fixed
 * hot-trail table. Each inner list gets a grey empty text as its background view. sectionHeader
 * builds the white title headers for these lists and returns them without a parent.
 */
#include "search/page/SearchRecordView.h"

#include "platform/ui/scroll/CollectionView.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/Label.h"
#include "search/page/HotKeyWordLayout.h"

namespace {
const QColor kTitleColour(66, 66, 66);
const QColor kLineColour(214, 214, 214);
const QColor kEmptyColour(128, 128, 128);

Label* emptyLabel(const QRectF& frame, const QString& text, QWidget* parent)
{
    auto* label = new Label(frame, parent);
    label->setTextColor(kEmptyColour);
    label->setFontSize(12);
    label->setTextAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}
} // namespace

View* SearchRecordView::sectionHeader(double width, const QString& title)
{
    // The header has no parent; the caller decides where it goes.
    auto* header = new View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(Qt::white);
    auto* label = new Label(QRectF(10, 0, width - 20, kHeaderHeight), header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setTextColor(kTitleColour);
    label->setFontSize(15);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(title);
    // The half-point line fills the header's last half point, at y 44.5 of 45.
    auto* line = new View(QRectF(0, kHeaderHeight - 0.5, width, 0.5), header);
    line->setBackgroundColor(kLineColour);
    return header;
}

SearchRecordView::SearchRecordView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    setObjectName(QStringLiteral("searchRecordView"));
    setBackgroundColor(Qt::transparent);
    const double w = frameWidth();

    m_searchRecordTabView = new TableView(bounds(), TableView::Style::Plain, this);
    m_searchRecordTabView->setObjectName(QStringLiteral("searchRecordTabView"));
    m_searchRecordTabView->setSectionHeaderHeight(kHeaderHeight);
    // History rows are 45 high, the same as SearchRecordCell::kRowHeight.
    m_searchRecordTabView->setRowHeight(45);
    m_searchRecordTabView->setBackgroundColor(Qt::transparent);
    m_searchRecordTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_searchRecordTabView->setShowsVerticalScrollIndicator(false);
    m_searchRecordTabView->setTableFooterView(new View);

    // The header is 153 + 249 + 10 = 412 high: the 143-point keyword block, a 10-point gap, the
    // trail table and 10 points below it.
    auto* header = new View(QRectF(0, 0, w, kHotTrailTop + kHotTrailHeight + 10));
    header->setBackgroundColor(Qt::transparent);

    auto* keyWordBlock = new View(QRectF(0, 0, w, kKeyWordBlockHeight), header);
    keyWordBlock->setBackgroundColor(Qt::white);
    auto* title = new Label(QRectF(10, 0, w - 20, kHeaderHeight), keyWordBlock);
    title->setTextColor(kTitleColour);
    title->setFontSize(15);
    title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setText(QStringLiteral("热门搜索"));
    // The title line starts 10 points in and runs to the right edge.
    auto* titleLine = new View(QRectF(10, kHeaderHeight - 0.5, w - 10, 0.5), keyWordBlock);
    titleLine->setBackgroundColor(kLineColour);

    // The cloud is 98 high under the 45-point title, which fills the 143-point block. With
    // 34-point chips and 10-point spacing it shows two lines, at y 10 and 54; a third line, at y
    // 98, falls outside.
    m_hotKeyWordCollectionView = new CollectionView(QRectF(0, kHeaderHeight, w, 98), new HotKeyWordLayout, keyWordBlock);
    m_hotKeyWordCollectionView->setObjectName(QStringLiteral("hotKeyWordCollectionView"));
    m_hotKeyWordCollectionView->setBackgroundColor(Qt::transparent);
    m_hotKeyWordCollectionView->setAllowsSelection(true);
    m_hotKeyWordCollectionView->setShowsVerticalScrollIndicator(false);
    // The empty text is made without a parent and is sized to the cloud's own bounds.
    m_hotKeyWordEmptyView = emptyLabel(m_hotKeyWordCollectionView->bounds(), QStringLiteral("暂无数据"), nullptr);
    m_hotKeyWordEmptyView->setObjectName(QStringLiteral("hotKeyWordEmptyView"));
    m_hotKeyWordCollectionView->setBackgroundView(m_hotKeyWordEmptyView);

    m_hotStarTrailTabView = new TableView(QRectF(0, kHotTrailTop, w, kHotTrailHeight), TableView::Style::Plain, header);
    m_hotStarTrailTabView->setObjectName(QStringLiteral("hotStarTrailTabView"));
    m_hotStarTrailTabView->setSectionHeaderHeight(kHeaderHeight);
    // The trail table does not scroll: its 249 points hold the 45-point section header and two
    // 102-point rows.
    m_hotStarTrailTabView->setRowHeight(102);
    m_hotStarTrailTabView->setBackgroundColor(Qt::white);
    m_hotStarTrailTabView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_hotStarTrailTabView->setShowsVerticalScrollIndicator(false);
    m_hotStarTrailTabView->setScrollEnabled(false);
    m_hotStarTrailTabView->setTableFooterView(new View);
    auto* trailEmpty = new View(QRectF(0, 0, w, kHotTrailHeight));
    trailEmpty->setObjectName(QStringLiteral("hotStarTrailEmptyView"));
    trailEmpty->setBackgroundColor(Qt::transparent);
    // The empty text sits below the 45-point section header, in the 204 points the two rows would
    // take.
    emptyLabel(QRectF(0, kHeaderHeight, w, kHotTrailHeight - kHeaderHeight), QStringLiteral("暂无相关星踪"), trailEmpty);
    m_hotStarTrailEmptyView = trailEmpty;
    m_hotStarTrailTabView->setBackgroundView(trailEmpty);

    m_searchRecordTabView->setTableHeaderView(header);
}
