#pragma once

#include "platform/ui/View.h"

class CollectionView;
class Label;
class TableView;

// The search page's body: one scrolling history list whose header holds the hot-keyword cloud
// ("热门搜索") and the hot-trail list ("热搜星踪").
class SearchRecordView : public View
{
    Q_OBJECT
public:
    explicit SearchRecordView(const QRectF& frame, QWidget* parent = nullptr);

    static constexpr double kHeaderHeight = 45;
    static constexpr double kKeyWordBlockHeight = 143;
    static constexpr double kHotTrailTop = 153;
    static constexpr double kHotTrailHeight = 249;

    CollectionView* hotKeyWordCollectionView() const { return m_hotKeyWordCollectionView; }
    TableView* hotStarTrailTabView() const { return m_hotStarTrailTabView; }
    TableView* searchRecordTabView() const { return m_searchRecordTabView; }
    // The empty texts "暂无数据" and "暂无相关星踪" (the lists' background views).
    QWidget* hotKeyWordEmptyView() const { return m_hotKeyWordEmptyView; }
    QWidget* hotStarTrailEmptyView() const { return m_hotStarTrailEmptyView; }

    // A white section header of the page's lists: the title and a line along its bottom.
    static View* sectionHeader(double width, const QString& title);

private:
    CollectionView* m_hotKeyWordCollectionView = nullptr;
    TableView* m_hotStarTrailTabView = nullptr;
    TableView* m_searchRecordTabView = nullptr;
    QWidget* m_hotKeyWordEmptyView = nullptr;
    QWidget* m_hotStarTrailEmptyView = nullptr;
};
