#pragma once

#include "platform/ui/View.h"

class Button;
class TableView;

// The content of the all-trails screen, below the navigation bar: the filter bar with its three
// buttons, the trail list under it, and the three drop-down lists that slide open over the list
// (time or category on the full width; provinces and their cities side by side).
class AllStarTrailView : public View
{
    Q_OBJECT
public:
    explicit AllStarTrailView(QWidget* parent = nullptr);

    TableView* starTrailTabView() const { return m_starTrailTabView; }
    TableView* predicateTabView() const { return m_predicateTabView; }
    TableView* provinceTabView() const { return m_provinceTabView; }
    TableView* cityTabView() const { return m_cityTabView; }
    Button* categoryBtn() const { return m_categoryBtn; }
    Button* cityBtn() const { return m_cityBtn; }
    Button* dateBtn() const { return m_dateBtn; }

    // The filter buttons' tags, in bar order.
    static constexpr int kCategoryTag = 100;
    static constexpr int kCityTag = 101;
    static constexpr int kDateTag = 102;

    static constexpr double kBarHeight = 45;
    static constexpr double kListTop = 50;
    static constexpr double kDropDownMaxHeight = 270;

private:
    void buildTrailList();
    Button* makeFilterButton(int index, const QString& title, bool withDivider);
    void buildBarLine();
    void buildDropDowns();

    TableView* m_starTrailTabView = nullptr;
    TableView* m_predicateTabView = nullptr;
    TableView* m_provinceTabView = nullptr;
    TableView* m_cityTabView = nullptr;
    Button* m_categoryBtn = nullptr;
    Button* m_cityBtn = nullptr;
    Button* m_dateBtn = nullptr;
};
