// Scrolling cost of a table of realistic rows (a picture and four labels), offscreen.
//
// A frame is what a phone does sixty times a second during a fling: move the content by one
// frame's worth of the fling, lay out the rows that came into view and paint the table. The
// table of 100 rows and the one of 10,000 rows are scrolled from top to bottom; their cost per
// frame must be the same, since only the rows on screen have cells.
#include "platform/foundation/SystemFont.h"
#include "platform/ui/scroll/TableView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr double kRowHeight = 102;
// A brisk fling: 3000 points a second, 50 points a frame.
constexpr double kFlingPointsPerFrame = 50;
const QString kRowID = QStringLiteral("TrailRow");

QLabel* makeLabel(
    QWidget* parent, const QRect& frame, const QFont& font, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setGeometry(frame);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The picture every row shows, as the image cache would hand out one decoded picture.
const QPixmap& samplePicture()
{
    static const QPixmap picture = [] {
        QImage image(180, 140, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 180, 140);
        gradient.setColorAt(0, QColor(255, 165, 7));
        gradient.setColorAt(1, QColor(60, 90, 160));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QPen(Qt::white, 6));
        painter.drawEllipse(QPointF(90, 70), 40, 40);
        painter.end();
        return QPixmap::fromImage(image);
    }();
    return picture;
}

// A star-trail row: picture on the left, title, place, date and a count on the right.
class TrailRow : public TableViewCell
{
public:
    explicit TrailRow(const QString& identifier)
        : TableViewCell(identifier)
    {
        setSelectionStyle(SelectionStyle::None);
        m_picture = new QLabel(contentView());
        m_picture->setGeometry(10, 10, 110, 82);
        m_picture->setScaledContents(true);
        m_title = makeLabel(contentView(), QRect(130, 10, 235, 20), SystemFont::boldOfSize(16), QColor(20, 20, 20));
        m_place = makeLabel(contentView(), QRect(130, 36, 235, 16), SystemFont::ofSize(13), QColor(123, 123, 123));
        m_date = makeLabel(contentView(), QRect(130, 58, 150, 14), SystemFont::ofSize(12), QColor(123, 123, 123));
        m_count = makeLabel(contentView(), QRect(280, 72, 85, 20), SystemFont::ofSize(12), QColor(255, 97, 2), Qt::AlignRight | Qt::AlignVCenter);
        auto* line = new View(QRectF(0, kRowHeight - 1, kScreenWidth, 1), contentView());
        line->setBackgroundColor(QColor(221, 221, 221));
    }

    void fill(int row)
    {
        m_picture->setPixmap(samplePicture());
        m_title->setText(QStringLiteral("第%1站 · 巡回演唱会现场").arg(row + 1));
        m_place->setText(QStringLiteral("北京市朝阳区工人体育场 %1号门").arg(row % 12 + 1));
        m_date->setText(QStringLiteral("2016-11-%1 19:30").arg(row % 28 + 1, 2, 10, QLatin1Char('0')));
        m_count->setText(QStringLiteral("%1人想去").arg(row * 7 % 9000));
    }

private:
    QLabel* m_picture;
    QLabel* m_title;
    QLabel* m_place;
    QLabel* m_date;
    QLabel* m_count;
};

class Trails : public TableViewDataSource, public TableViewDelegate
{
public:
    explicit Trails(int rows)
        : m_rows(rows)
    {
    }
    int numberOfRowsInSection(TableView*, int) override { return m_rows; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        auto* row = static_cast<TrailRow*>(table->dequeueReusableCellWithIdentifier(kRowID, path));
        row->fill(path.row);
        return row;
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }

private:
    int m_rows;
};

// A phone-sized window with one table of `rows` rows.
struct Screen
{
    explicit Screen(int rows)
        : trails(rows)
        , window(std::make_unique<QWidget>())
        , frame(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied)
    {
        window->resize(kScreenWidth, kScreenHeight);
        table = new TableView(QRectF(0, 0, kScreenWidth, kScreenHeight), TableView::Style::Plain, window.get());
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->registerClass<TrailRow>(kRowID);
        table->setDataSource(&trails);
        table->setDelegate(&trails);
        window->show();
        table->reloadData();
    }

    void paint() { table->render(&frame); }

    Trails trails;
    std::unique_ptr<QWidget> window;
    TableView* table = nullptr;
    QImage frame;
};

// One frame per iteration: the content moves one frame's worth of the fling, down to the bottom
// and back up, never jumping, so every frame brings the same number of new rows whatever the
// table's length.
void BM_FlingFrame(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    const double bottom = screen.table->maximumContentOffset().y();
    double y = 0;
    double step = kFlingPointsPerFrame;
    double travelled = 0;
    for (auto _ : state) {
        if (y + step > bottom || y + step < 0)
            step = -step;
        y += step;
        travelled += kFlingPointsPerFrame;
        screen.table->setContentOffset(QPointF(0, y));
        screen.paint();
        benchmark::DoNotOptimize(screen.frame.constBits());
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["lengths_travelled"] = travelled / std::max(1.0, bottom);
}

// Reload and paint one screenful: rows asked again, cells reused.
void BM_ReloadAndPaintScreenful(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.table->reloadData();
        screen.paint();
        benchmark::DoNotOptimize(screen.frame.constBits());
    }
}

// A new table, its first layout with new cells, and its first paint.
void BM_BuildAndPaintScreenful(benchmark::State& state)
{
    for (auto _ : state) {
        Screen screen(int(state.range(0)));
        screen.paint();
        benchmark::DoNotOptimize(screen.frame.constBits());
    }
}

// Frames from the top of a table to its bottom.
constexpr int framesPerPass(int rows)
{
    const int length = rows * int(kRowHeight) - kScreenHeight;
    const int step = int(kFlingPointsPerFrame);
    return (length + step - 1) / step;
}

// Both tables take the same path: as many frames as twenty lengths of the short table, which the
// short one goes down and up ten times and the long one goes down once, over its first fifth.
BENCHMARK(BM_FlingFrame)->Arg(100)->Arg(10000)->Iterations(framesPerPass(100) * 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReloadAndPaintScreenful)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndPaintScreenful)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // What the screens log (request lines, say) is no part of their cost here.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
