// A frame of the barrage over a live room's post list, offscreen: the clock moves on by 16 ms and
// the canvas is painted again, through the window's own repaint, over a 375 × 600 area holding a
// table of realistic rows, so that what lies beneath the transparent canvas is painted again as
// on a screen. With 200 sprites in flight and, in the same run, with the canvas empty. Beside it,
// the cost of making one sprite and of drawing its view into its picture.
//
// The sprites are shaped like the room's comments: a pill 27 points high of a random colour
// with a round 27 × 27 picture at its left end and 4 to 20 Chinese characters of 15-point text.
// A further case flies the room's own comment sprite, MRImageTextSprite, without head pictures
// to load.
#include "live/room/MRImageTextSprite.h"
#include "platform/barrage/BarrageCanvas.h"
#include "platform/barrage/FlyingSprite.h"
#include "platform/barrage/SpriteKinds.h"
#include "platform/barrage/TextSprite.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemFont.h"
#include "platform/ui/scroll/TableView.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kAreaWidth = 375;
constexpr int kAreaHeight = 600;
constexpr int kTracks = 12; // a post list 500 points high
constexpr int kSprites = 200;
constexpr double kRowHeight = 110;
constexpr float kSpeed = 80;
const QString kPillKind = QStringLiteral("BenchPill");
const QString kRowID = QStringLiteral("PostRow");

QPixmap gradientPicture(int width, int height, const QColor& from, const QColor& to)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return QPixmap::fromImage(image);
}

// A commenter's head picture as the image cache would hand it out, decoded at twice its size.
const QPixmap& headPicture()
{
    static const QPixmap picture = gradientPicture(54, 54, QColor(250, 200, 120), QColor(90, 60, 40));
    return picture;
}

// The comment pill: a clear, round-ended view, the text label behind the round head.
class PillSprite : public TextSprite
{
protected:
    View* buildView() override
    {
        auto* pill = new View(QRectF(0, 0, 27, 27));
        pill->setCornerRadius(13.5);
        pill->setClipsToBounds(true);
        m_head = new ImageView(QRectF(0, 0, 27, 27));
        m_head->setCornerRadius(13.5);
        m_head->setClipsToBounds(true);
        m_head->setImage(headPicture());
        m_label = new Label(QRectF(13.5, 0, 0, 27));
        m_label->setTextColor(QColor(20, 20, 20));
        m_label->setTextAlignment(Qt::AlignHCenter);
        m_label->setFontSize(15);
        m_label->setBackgroundColor(backgroundColor());
        m_label->setText(text());
        pill->addSubview(m_head);
        pill->insertSubviewBelow(m_label, m_head);
        return pill;
    }
    QSizeF spriteSize() override
    {
        const qreal width = QFontMetricsF(m_label->font()).horizontalAdvance(m_label->text());
        m_label->setWidth(width + 30);
        return QSizeF(m_label->right(), m_label->frameHeight());
    }

private:
    ImageView* m_head = nullptr;
    Label* m_label = nullptr;
};

const QString kCharacters = QStringLiteral("我们今天真的好开心主播加油太棒了喜欢你唱歌好听明星演唱会现场支持永远爱哈哈来了晚上好看");

SpriteDescriptor randomComment(QRandomGenerator& random, const QString& kind = kPillKind)
{
    SpriteDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.trackCount = kTracks;
    descriptor.speed = kSpeed;
    const int length = 4 + int(random.bounded(17));
    for (int i = 0; i < length; ++i)
        descriptor.text += kCharacters.at(int(random.bounded(kCharacters.size())));
    descriptor.backgroundColor = QColor(int(random.bounded(255)), int(random.bounded(255)), int(random.bounded(255)));
    return descriptor;
}

// A row of the post list: a picture, the poster's name, a two-line text and the time.
class PostRow : public TableViewCell
{
public:
    explicit PostRow(const QString& identifier)
        : TableViewCell(identifier)
    {
        setSelectionStyle(SelectionStyle::None);
        m_picture = new ImageView(QRectF(10, 10, 90, 90), contentView());
        m_picture->setContentMode(ContentMode::AspectFill);
        m_picture->setClipsToBounds(true);
        m_picture->setImage(gradientPicture(180, 180, QColor(255, 165, 7), QColor(60, 90, 160)));
        m_name = label(QRectF(110, 10, 255, 18), 14, QColor(255, 97, 2));
        m_text = label(QRectF(110, 32, 255, 44), 15, QColor(20, 20, 20));
        m_text->setNumberOfLines(2);
        m_time = label(QRectF(110, 82, 255, 16), 12, QColor(150, 150, 150));
        auto* line = new View(QRectF(0, kRowHeight - 1, kAreaWidth, 1), contentView());
        line->setBackgroundColor(QColor(221, 221, 221));
    }

    void fill(int row)
    {
        m_name->setText(QStringLiteral("现场小编%1").arg(row % 5 + 1));
        m_text->setText(QStringLiteral("第%1条图文直播：明星刚刚抵达现场，和台下的粉丝们挥手致意，全场欢呼声不断。").arg(row + 1));
        m_time->setText(QStringLiteral("19:%1").arg(row % 60, 2, 10, QLatin1Char('0')));
    }

private:
    Label* label(const QRectF& frame, qreal size, const QColor& color)
    {
        auto* label = new Label(frame, contentView());
        label->setFontSize(size);
        label->setTextColor(color);
        return label;
    }

    ImageView* m_picture;
    Label* m_name;
    Label* m_text;
    Label* m_time;
};

class Posts : public TableViewDataSource, public TableViewDelegate
{
public:
    int numberOfRowsInSection(TableView*, int) override { return 50; }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override
    {
        auto* row = static_cast<PostRow*>(table->dequeueReusableCellWithIdentifier(kRowID, path));
        row->fill(path.row);
        return row;
    }
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
};

// The live room's content area on a shown window: the post list, and the canvas over it with the
// room's margins.
struct Room
{
    Room()
        : window(std::make_unique<View>(QRectF(0, 0, kAreaWidth, 667)))
    {
        Clock::setManual(true);
        SpriteKinds::registerKind<PillSprite>(kPillKind);
        window->setBackgroundColor(Qt::white);
        area = new View(QRectF(0, 67, kAreaWidth, kAreaHeight), window.get());
        area->setBackgroundColor(Qt::white);
        table = new TableView(QRectF(0, 0, kAreaWidth, kAreaHeight), TableView::Style::Plain, area);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->registerClass<PostRow>(kRowID);
        table->setDataSource(&posts);
        table->setDelegate(&posts);
        canvas = std::make_unique<BarrageCanvas>();
        canvas->setCanvasMargin({ 51, 0, 49, 0 });
        area->addSubview(canvas->view());
        window->show();
        // Painting reaches the window's backing store only once the window is exposed.
        QElapsedTimer waited;
        waited.start();
        while (!window->windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        table->reloadData();
        canvas->start();
    }
    ~Room()
    {
        canvas.reset();
        window.reset();
        Clock::setManual(false);
    }

    // Places sprites until there are `count`: at a random place on the canvas, or entering at
    // the right edge.
    void fill(int count, bool anywhere)
    {
        while (canvas->spriteCount() < count) {
            const qreal x = anywhere ? random.bounded(double(kAreaWidth)) : kAreaWidth;
            canvas->placeAt(randomComment(random, kind), int(random.bounded(kTracks)), x);
        }
    }

    void frame()
    {
        Clock::advance(Clock::kFrameMs);
        canvas->view()->repaint();
    }

    Posts posts;
    std::unique_ptr<View> window;
    View* area = nullptr;
    TableView* table = nullptr;
    std::unique_ptr<BarrageCanvas> canvas;
    QRandomGenerator random{ 104 };
    QString kind = kPillKind;
};

// state.range(0): the sprites in flight. Sprites that leave are replaced outside the timing.
void runFrames(benchmark::State& state, const QString& kind)
{
    Room room;
    room.kind = kind;
    const int sprites = int(state.range(0));
    room.fill(sprites, true);
    room.frame();
    for (auto _ : state) {
        room.frame();
        if (room.canvas->spriteCount() < sprites) {
            state.PauseTiming();
            room.fill(sprites, false);
            state.ResumeTiming();
        }
    }
    state.counters["sprites"] = double(room.canvas->spriteCount());
}

void BM_BarrageFrame(benchmark::State& state) { runFrames(state, kPillKind); }

// The same frame with the live room's own sprites.
void BM_BarrageFrameImageText(benchmark::State& state)
{
    MRImageTextSprite::registerKind();
    runFrames(state, QLatin1String(MRImageTextSprite::kKind));
}

// Making one comment sprite: its view, its size and its picture.
void BM_BarrageSpriteMake(benchmark::State& state)
{
    SpriteKinds::registerKind<PillSprite>(kPillKind);
    QRandomGenerator random(7);
    for (auto _ : state) {
        std::unique_ptr<FlyingSprite> sprite = SpriteKinds::make(kPillKind);
        sprite->configure(randomComment(random));
        sprite->prepare();
        sprite->renderPicture(1);
        benchmark::DoNotOptimize(sprite->picture().cacheKey());
    }
}

// Drawing one comment sprite's view into its picture, the view already made.
void BM_BarrageSpritePicture(benchmark::State& state)
{
    SpriteKinds::registerKind<PillSprite>(kPillKind);
    QRandomGenerator random(7);
    std::unique_ptr<FlyingSprite> sprite = SpriteKinds::make(kPillKind);
    sprite->configure(randomComment(random));
    sprite->prepare();
    for (auto _ : state) {
        sprite->renderPicture(1);
        benchmark::DoNotOptimize(sprite->picture().cacheKey());
    }
}

BENCHMARK(BM_BarrageFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarrageFrameImageText)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarrageSpriteMake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarrageSpritePicture)->Unit(benchmark::kMicrosecond);

} // namespace
