/*
 * Tests the page dots, switch, segmented control, picker wheels and date picker. Each test drives
 * a control with taps and drags on a TouchScreen, and expects user gestures to be reported through
 * signals or callbacks. Values set in code are expected to be clamped to range and never reported.
 * Picker tests own a ManualAnimationClock, so a wheel settles only when clock.run advances it
 * after a gesture.
 */
#include "TouchScreen.h"

#include "platform/ui/widgets/DatePicker.h"
#include "platform/ui/widgets/PageControl.h"
#include "platform/ui/widgets/PickerView.h"
#include "platform/ui/widgets/SegmentedControl.h"
#include "platform/ui/widgets/Switch.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

TEST(PageControlTest, TapsStepOnePageTowardThemAndOnlyTapsReport)
{
    TouchScreen screen(QSizeF(200, 100));
    auto* dots = new PageControl(QRectF(50, 40, 100, 10), screen.root.get());
    dots->setNumberOfPages(3);
    QList<int> reported;
    QObject::connect(dots, &PageControl::valueChanged, [&](int page) { reported << page; });

    // With 3 pages, page 7 clamps to 2. Neither this call nor the next reports anything.
    dots->setCurrentPage(7);
    EXPECT_EQ(dots->currentPage(), 2) << "clamped to the last page";
    dots->setCurrentPage(0);
    EXPECT_TRUE(reported.isEmpty());

    const struct
    {
        qreal x;
        int page;
    } taps[] = { { 140, 1 }, { 140, 2 }, { 140, 2 }, { 55, 1 } };
    for (const auto& tap : taps) {
        screen.tap(QPointF(tap.x, 45));
        EXPECT_EQ(dots->currentPage(), tap.page) << tap.x;
    }
    EXPECT_EQ(reported, QList<int>({ 1, 2, 1 })) << "no report when already at the end";

    // Shrinking to one page pulls the current page down to 0.
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST(SwitchTest, ATapTogglesAndReportsButSettingInCodeDoesNot)
{
    TouchScreen screen(QSizeF(100, 100));
    // Built from a point, the switch takes its fixed 51 × 31 size.
    auto* toggle = new Switch(QPointF(10, 10), screen.root.get());
    EXPECT_EQ(toggle->frame(), QRectF(10, 10, 51, 31));
    QList<bool> reported;
    toggle->onValueChanged([&](Switch* s) { reported << s->isOn(); });

    toggle->setOn(true, true);
    EXPECT_TRUE(toggle->isOn());
    screen.tap(QPointF(30, 25));
    screen.tap(QPointF(30, 25));
    EXPECT_EQ(reported, QList<bool>({ false, true }));
    toggle->setFrame(QRectF(0, 0, 200, 200));
    EXPECT_EQ(toggle->frameSizeF(), QSizeF(51, 31)) << "the switch keeps its own size";
}

TEST(SegmentedControlTest, ATapOnAnotherSegmentSelectsAndReportsIt)
{
    TouchScreen screen(QSizeF(300, 100));
    // In the 300-wide frame each segment is 100 wide, so x 150 hits segment 1 and x 290 hits
    // segment 2.
    auto* segments = new SegmentedControl({ "新闻", "星踪", "活动" }, screen.root.get());
    segments->setFrame(QRectF(0, 0, 300, 29));
    segments->setSelectedSegmentIndex(0);
    QList<int> reported;
    QObject::connect(segments, &SegmentedControl::valueChanged, [&](int index) { reported << index; });

    screen.tap(QPointF(150, 15));
    screen.tap(QPointF(150, 15)); // already selected
    screen.tap(QPointF(290, 15));
    EXPECT_EQ(reported, QList<int>({ 1, 2 }));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    // An out-of-range index leaves no segment selected, reported as −1.
    segments->setSelectedSegmentIndex(9);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
}

namespace {
// Provinces and their cities, the way a two-wheel place picker shows them.
struct Places
{
    QStringList provinces{ "北京", "广东", "四川" };
    QList<QStringList> cities{ { "北京" }, { "广州", "深圳", "珠海", "汕头" }, { "成都", "绵阳" } };
    // Index into provinces that picks which list in cities the second wheel shows. cities[i]
    // belongs to provinces[i].
    int province = 0;
};
} // namespace

TEST(PickerViewTest, RowsComeFromTheDataSourceAndUserChoicesAreReported)
{
    ManualAnimationClock clock;
    TouchScreen screen(QSizeF(300, 200));
    Places places;
    auto* picker = new PickerView(QRectF(0, 0, 300, 160), screen.root.get());
    // The second wheel's row count and titles read places.province, so it only changes after that
    // value is updated and component 1 is reloaded.
    picker->setDataSource({
        [] { return 2; },
        [&](int component) { return int(component == 0 ? places.provinces.size() : places.cities[places.province].size()); },
        [&](int row, int component) { return component == 0 ? places.provinces.value(row) : places.cities[places.province].value(row); },
        {},
    });
    QList<QPair<int, int>> reported;
    // Choosing a province stores it and reloads the city wheel, so the city rows follow the
    // province.
    picker->setOnDidSelectRow([&](int row, int component) {
        reported.append({ row, component });
        if (component == 0) {
            places.province = row;
            picker->reloadComponent(1);
        }
    });
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);

    picker->selectRow(1, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_TRUE(reported.isEmpty()) << "selecting in code reports nothing";

    // A tap one row below the band on the first wheel turns it to the next province.
    const QPointF below = picker->rowCenter(2, 0);
    screen.tap(below);
    clock.run(400);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), qMakePair(2, 0));
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 2);

    // Dragging the city wheel up by two rows settles two rows on; the selection then shrinks
    // with a reload that has fewer rows.
    picker->selectRow(0, 1, false);
    // Province 1 has four cities, so a two-row drag from row 0 can settle on row 2. Switching back
    // to province 0, with one city, clamps the selection to 0.
    places.province = 1;
    picker->reloadComponent(1);
    const QPointF start = picker->rowCenter(0, 1);
    screen.drag(start, start - QPointF(0, 2 * picker->rowHeight()), 4, 30);
    clock.run(400);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    places.province = 0;
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
}

TEST(DatePickerTest, DatesStayInRangeAndInTheMonth)
{
    ManualAnimationClock clock;
    TouchScreen screen(QSizeF(300, 200));
    auto* picker = new DatePicker(QRectF(0, 0, 300, 150), screen.root.get());
    picker->setMode(DatePicker::Mode::Date);
    QList<QDate> reported;
    picker->onValueChanged([&](DatePicker* p) { reported << p->date().date(); });

    // For January the day wheel, component 2, has 31 rows.
    picker->setDate(QDateTime(QDate(2000, 1, 31), QTime(0, 0)));
    EXPECT_EQ(picker->pickerView()->numberOfComponents(), 3);
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 31);

    // The user turns the month wheel one row down: 31 January becomes 29 February 2000.
    screen.tap(picker->pickerView()->rowCenter(1, 1));
    clock.run(400);
    EXPECT_EQ(picker->date().date(), QDate(2000, 2, 29));
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(2), 29);
    EXPECT_EQ(reported, QList<QDate>({ QDate(2000, 2, 29) }));

    // A minimum later than the current date pulls the date up to it. Earlier dates set afterwards
    // clamp to it as well.
    picker->setMinimumDate(QDateTime(QDate(2010, 5, 1), QTime(0, 0)));
    EXPECT_EQ(picker->date().date(), QDate(2010, 5, 1));
    picker->setDate(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    EXPECT_EQ(picker->date().date(), QDate(2010, 5, 1));
    EXPECT_EQ(picker->pickerView()->selectedRowInComponent(0), 0) << "the first year offered is the minimum's";
    EXPECT_EQ(reported.size(), 1) << "dates set in code are not reported";
}
