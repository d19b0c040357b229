/*
 * Tests View's geometry and behaviour: tag search, fractional frames and the whole-pixel widget
 * geometry derived from them, decorations that paint like subviews, geometry setters, transforms,
 * alpha, hidden state, touch pass-through and change signals. Most tests build views without
 * showing them and compare frame() with geometry(). Tests that touch or compare pixels put the
 * views on a TouchScreen or grab the root. CountingView counts layoutSubviews calls, so a test can
 * tell whether a change reached the bounds.
 */
#include "TouchScreen.h"

#include "platform/ui/Decorated.h"
#include "platform/ui/View.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "platform/ui/widgets/Label.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The view is owned by its parent widget, so tests create views with new and never delete them.
View* namedView(const QString& name, int tag, QWidget* parent, const QRectF& frame = QRectF(0, 0, 10, 10))
{
    auto* view = new View(frame, parent);
    view->setObjectName(name);
    view->setTag(tag);
    return view;
}

// Counts the layouts it is asked for.
class CountingView : public View
{
public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

// A picture of our own whose left half is red and right half blue, so that a shift or a
// stretch shows.
QPixmap twoTonePicture(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // Paints a red left half over the blue fill; size.width() / 2 rounds down, so the 8-wide icon
    // has 4 red and 4 blue columns.
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

TEST(ViewTest, ViewWithTagSearchesItselfThenItsSubviewsDepthFirst)
{
    View root;
    root.setObjectName("root");
    root.setTag(1);
    View* a = namedView("a", 2, &root);
    namedView("a1", 7, a);
    auto* plain = new QWidget(&root); // not a view, but views inside it count
    namedView("deep", 9, plain);
    namedView("b", 7, &root);

    const struct
    {
        int tag;
        const char* expected;
    } cases[] = { { 1, "root" }, { 2, "a" }, { 7, "a1" }, { 9, "deep" }, { 42, nullptr } };
    for (const auto& c : cases) {
        View* found = root.viewWithTag(c.tag);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.tag;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.tag;
        EXPECT_EQ(found->objectName(), c.expected) << c.tag;
    }
}

TEST(ViewTest, FrameKeepsFractionsAndHairlinesCoverAPixel)
{
    View view(QRectF(10, 7.5, 120, 35.5));
    EXPECT_EQ(view.frame(), QRectF(10, 7.5, 120, 35.5));
    // Bottom is 7.5 + 35.5 = 43. The widget's whole-pixel geometry rounds the top 7.5 to 8 and
    // keeps that bottom, so its height is 43 − 8 = 35.
    EXPECT_EQ(view.bottom(), 43);
    EXPECT_EQ(view.geometry(), QRect(10, 8, 120, 35));

    view.setFrame(QRectF(0, 40.6, 375, 0.5));
    EXPECT_EQ(view.frameHeight(), 0.5);
    EXPECT_EQ(view.height(), 1) << "a half-point line still shows";

    // Moved directly as a container does: the widget's pixels are the frame then.
    view.move(5, 6);
    EXPECT_EQ(view.origin(), QPointF(5, 6));
}

// A row's bottom hairline (y = h - 0.5) must stay inside the row, which clips its subviews; so
// must one at the right edge, and one at the top.
TEST(ViewTest, HairlinesAtTheEdgesOfTheirSuperviewStayInsideIt)
{
    View row(QRectF(0, 0, 375, 80));
    View* bottom = new View(QRectF(0, 79.5, 375, 0.5), &row);
    View* right = new View(QRectF(374.5, 0, 0.5, 80), &row);
    View* top = new View(QRectF(0, 0, 375, 0.5), &row);
    // Worked numbers: the bottom hairline ends at 79.5 + 0.5 = 80 and its height is raised to one
    // pixel, so it takes row 79, the last row inside the 80-high row; the right one likewise takes
    // column 374, and the top one stays on row 0.
    EXPECT_EQ(bottom->geometry(), QRect(0, 79, 375, 1));
    EXPECT_EQ(right->geometry(), QRect(374, 0, 1, 80));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 375, 1));
}

// A decoration shows exactly what a subview of its frame showed: over the view's background and
// picture, under its subviews, on the same whole pixels, cut to its frame.
TEST(ViewTest, DecorationsCoverThePixelsASubviewOfTheirFrameCovered)
{
    const QPixmap icon = twoTonePicture(QSize(8, 12));
    const QPixmap wide = twoTonePicture(QSize(40, 10));
    const struct
    {
        const char* name;
        QRectF frame;
        QColor color;
        QPixmap picture;
        ContentMode mode;
    } cases[] = {
        { "hairline at the bottom edge", QRectF(10, 40.5, 355, 0.5), Qt::darkGray, {}, ContentMode::ScaleToFill },
        { "half-transparent shade over the picture", QRectF(0, 0, 375, 41), QColor(0, 0, 0, 77), {}, ContentMode::ScaleToFill },
        { "icon at its own size", QRectF(357, 0, 8, 41), {}, icon, ContentMode::Center },
        { "icon fitted to a fractional frame", QRectF(10.25, 0.5, 15, 42), {}, icon, ContentMode::AspectFit },
        { "picture cut to its frame", QRectF(20.5, 5.25, 10, 10), {}, wide, ContentMode::AspectFill },
        { "under a subview", QRectF(295, 0, 30, 30), Qt::green, {}, ContentMode::ScaleToFill },
    };
    enum class Mark { None, Subview, Decoration };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shot = [&](Mark mark) {
            View root(QRectF(0, 0, 375, 100));
            root.setBackgroundColor(Qt::white);
            // A block at a fractional origin, drawing a picture of its own.
            Decorated<ImageView> block(QRectF(0, 30.5, 375, 41), &root);
            block.setBackgroundColor(Qt::yellow);
            block.setImage(wide);
            block.setContentMode(ContentMode::AspectFit);
            // Each case is painted three ways: as a real subview, as a decoration with the same
            // frame and colour or picture and mode, and with neither; the first two must match
            // pixel for pixel.
            if (mark == Mark::Subview && c.picture.isNull()) {
                (new View(c.frame, &block))->setBackgroundColor(c.color);
            } else if (mark == Mark::Subview) {
                auto* image = new ImageView(c.frame, &block);
                image->setImage(c.picture);
                image->setContentMode(c.mode);
            } else if (mark == Mark::Decoration && c.picture.isNull()) {
                block.addDecoration(c.frame, c.color);
            } else if (mark == Mark::Decoration) {
                block.addDecoration(c.frame, c.picture, c.mode);
            }
            // A subview made afterwards lies above.
            (new View(QRectF(300, 10, 20, 20), &block))->setBackgroundColor(Qt::magenta);
            return root.grab().toImage();
        };
        const QImage decorated = shot(Mark::Decoration);
        // QImage equality compares every pixel, so any difference in rounding or layering fails
        // the case.
        EXPECT_TRUE(decorated == shot(Mark::Subview));
        EXPECT_FALSE(decorated == shot(Mark::None)) << "the mark shows";
    }
}

TEST(ViewTest, GeometryAccessorsMoveOrResizeTheFrame)
{
    const QRectF start(10, 20, 100, 50);
    const struct
    {
        const char* name;
        std::function<void(View&)> change;
        QRectF expected;
    } cases[] = {
        { "left", [](View& v) { v.setLeft(30); }, QRectF(30, 20, 100, 50) },
        { "top", [](View& v) { v.setTop(5); }, QRectF(10, 5, 100, 50) },
        { "right", [](View& v) { v.setRight(200); }, QRectF(100, 20, 100, 50) },
        { "bottom", [](View& v) { v.setBottom(100); }, QRectF(10, 50, 100, 50) },
        { "width", [](View& v) { v.setWidth(40); }, QRectF(10, 20, 40, 50) },
        { "height", [](View& v) { v.setHeight(8.5); }, QRectF(10, 20, 100, 8.5) },
        { "origin", [](View& v) { v.setOrigin(QPointF(1, 2)); }, QRectF(1, 2, 100, 50) },
        { "size", [](View& v) { v.setSize(QSizeF(3, 4)); }, QRectF(10, 20, 3, 4) },
        { "center", [](View& v) { v.setCenter(QPointF(0, 0)); }, QRectF(-50, -25, 100, 50) },
    };
    // Worked numbers from (10, 20, 100, 50): setRight(200) keeps the width, so x = 100;
    // setBottom(100) gives y = 50; setCenter(0, 0) gives (−50, −25).
    for (const auto& c : cases) {
        View view(start);
        c.change(view);
        EXPECT_EQ(view.frame(), c.expected) << c.name;
    }
}

TEST(ViewTest, TransformScalesTheFrameAroundTheCentreAndKeepsTheBounds)
{
    View parent(QRectF(0, 0, 300, 300));
    auto* view = new CountingView(QRectF(100, 100, 40, 20), &parent);
    parent.show();
    const int layoutsBefore = view->layouts;

    view->setTransform(QTransform::fromScale(2, 2));
    // Scaled by 2 about the centre (120, 110), the 40×20 frame becomes 80×40 with its corner at
    // (120 − 40, 110 − 20) = (80, 90).
    EXPECT_EQ(view->frame(), QRectF(80, 90, 80, 40));
    EXPECT_EQ(view->bounds(), QRectF(0, 0, 40, 20));
    EXPECT_EQ(view->center(), QPointF(120, 110));
    EXPECT_EQ(view->layouts, layoutsBefore) << "a transform does not change the bounds";

    view->setTransform(QTransform());
    EXPECT_EQ(view->frame(), QRectF(100, 100, 40, 20));

    // Changing the size changes the bounds, so exactly one more layout is counted.
    view->setSize(QSizeF(60, 20));
    EXPECT_EQ(view->layouts, layoutsBefore + 1);
}

TEST(ViewTest, AlphaFadesWithAnEffectOnlyWhileTranslucentAndNearZeroTakesNoTouches)
{
    View view;
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    view.setAlpha(0.5);
    EXPECT_NE(view.graphicsEffect(), nullptr);
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Alpha 0 also sets WA_TransparentForMouseEvents, so a fully faded view lets touches through
    // to whatever lies beneath it.
    view.setAlpha(0);
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    view.setAlpha(1);
    EXPECT_EQ(view.graphicsEffect(), nullptr) << "opaque views carry no effect";
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(ViewTest, AHiddenViewStaysHiddenWhenAddedAndAViewMadeOnScreenShows)
{
    TouchScreen screen;
    auto* hidden = new View(QRectF(0, 0, 10, 10));
    hidden->setHidden(true);
    screen.root->addSubview(hidden);
    EXPECT_TRUE(hidden->isHidden());

    auto* made = new View(QRectF(0, 0, 10, 10), screen.root.get());
    // A view created with a parent already on screen is visible without calling show().
    EXPECT_TRUE(made->isVisible());
}

// What a tap at the middle of the screen reaches when a cover lies over a button.
TEST(ViewTest, TouchesPassThroughViewsWithoutUserInteraction)
{
    struct Cover
    {
        const char* name;
        std::function<View*(View* parent)> make;
        bool buttonTapped;
    };
    // Each case builds a fresh 200×200 screen with a full-size button and lays the cover over it,
    // so the cover alone decides whether the tap at (100, 100) reaches the button. Labels and
    // image views let it through with no setting; a plain View takes it.
    const Cover cases[] = {
        { "plain view", [](View* p) { return new View(QRectF(0, 0, 200, 200), p); }, false },
        { "view without interaction",
            [](View* p) {
                auto* v = new View(QRectF(0, 0, 200, 200), p);
                v->setUserInteractionEnabled(false);
                return v;
            },
            true },
        { "parent of the touched view without interaction",
            [](View* p) {
                auto* v = new View(QRectF(0, 0, 200, 200), p);
                // The inner view keeps interaction but its parent does not, so disabling a view
                // also lets touches through its subviews.
                new View(QRectF(0, 0, 200, 200), v);
                v->setUserInteractionEnabled(false);
                return v;
            },
            true },
        { "label", [](View* p) { return new Label(QRectF(0, 0, 200, 200), p); }, true },
        { "image view", [](View* p) { return new ImageView(QRectF(0, 0, 200, 200), p); }, true },
        { "hidden view",
            [](View* p) {
                auto* v = new View(QRectF(0, 0, 200, 200), p);
                v->setHidden(true);
                return v;
            },
            true },
    };
    for (const Cover& c : cases) {
        TouchScreen screen(QSizeF(200, 200));
        auto* button = new Button(QRectF(0, 0, 200, 200), screen.root.get());
        int taps = 0;
        button->onTouchUpInside([&](Button*) { ++taps; });
        c.make(screen.root.get());
        screen.tap(QPointF(100, 100));
        EXPECT_EQ(taps, c.buttonTapped ? 1 : 0) << c.name;
    }
}

TEST(ViewTest, SizeToFitTakesTheContentSizeAndKeepsTheOrigin)
{
    ImageView view(QRectF(5, 6, 100, 100));
    QPixmap image(30, 12);
    image.fill(Qt::red);
    view.setImage(image);
    // The view shrinks to the 30×12 picture's size while the origin (5, 6) stays.
    view.sizeToFit();
    EXPECT_EQ(view.frame(), QRectF(5, 6, 30, 12));
}

// Views stacked under one another follow its frame and hidden state through these signals, so
// each change is announced once, at once, and only when something changed.
TEST(ViewTest, FrameAndHiddenChangesAreAnnouncedOnceAndOnlyWhenTheyChange)
{
    View root(QRectF(0, 0, 100, 100));
    View* child = namedView("child", 1, &root);
    QList<QRectF> frames;
    QList<bool> hiddenStates;
    QObject::connect(child, &View::frameChanged, [&](const QRectF& frame) { frames << frame; });
    QObject::connect(child, &View::hiddenChanged, [&](bool hidden) { hiddenStates << hidden; });

    child->setHeight(30);
    // Repeating the same height must not announce again, which is why only three frames are
    // recorded.
    child->setHeight(30);
    child->setTop(5);
    // The transform scales the frame about its centre (5, 20): 10×30 becomes 20×60 at (5 − 10, 20
    // − 30) = (−5, −10), announced as a frame change.
    child->setTransform(QTransform::fromScale(2, 2));
    EXPECT_EQ(frames, QList<QRectF>({ QRectF(0, 0, 10, 30), QRectF(0, 5, 10, 30), QRectF(-5, -10, 20, 60) }));

    child->setHidden(true);
    // The repeated true is not announced, so the list holds just one true and one false.
    child->setHidden(true);
    child->setHidden(false);
    root.setHidden(true); // an ancestor's state is not the child's own
    EXPECT_EQ(hiddenStates, QList<bool>({ true, false }));
}
