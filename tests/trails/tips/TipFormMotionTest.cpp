// The tip form's page and its removed picture: a touch on the page ends editing, and the copy of
// a removed picture flies off shrinking and spinning, on the clock.
#include "support/ApiTestFixture.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include "core/navigation/BaseNavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/PhotoPicker.h"
#include "platform/ui/input/TextView.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ImageView.h"
#include "trails/tips/BrokeNewsStarTraceVC.h"

#include <QEvent>
#include <QTest>
#include <QtMath>

#include <memory>

namespace {

// The centre and transform of a view each time its geometry changed, up to its last frame.
class GeometryRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            if (auto* view = qobject_cast<View*>(watched)) {
                center = view->center();
                transform = view->transform();
            }
        }
        return false;
    }
    QPointF center;
    QTransform transform;
};

class TipFormMotionTest : public ApiTestFixture
{
protected:
    void SetUp() override
    {
        ApiTestFixture::SetUp();
        frame = std::make_unique<AppFrame>();
        logIn();
    }
    void TearDown() override
    {
        frame.reset();
        ApiTestFixture::TearDown();
    }

    BrokeNewsStarTraceVC* openForm()
    {
        auto* form = new BrokeNewsStarTraceVC;
        frame->stack(0)->pushViewController(form, false);
        form->view();
        return form;
    }

    static qreal scaleOf(const QTransform& t) { return std::hypot(t.m11(), t.m12()); }
    static qreal turnOf(const QTransform& t) { return std::atan2(t.m12(), t.m11()); }

    ManualClock clock;
    std::unique_ptr<AppFrame> frame;
};

} // namespace

TEST_F(TipFormMotionTest, ATouchEndingOnThePageEndsEditing)
{
    BrokeNewsStarTraceVC* form = openForm();
    ASSERT_TRUE(form->textView()->becomeFirstResponder());
    // Beside the picture button, where the page itself lies.
    const QPoint blank(int(Screen::width()) - 40, int(form->pictureInputBtn()->top()) + 25);
    ASSERT_EQ(form->view()->childAt(blank), nullptr);
    QTest::mouseClick(form->view(), Qt::LeftButton, {}, blank);
    EXPECT_FALSE(form->textView()->isFirstResponder());
}

TEST_F(TipFormMotionTest, ARemovedPictureShrinksAndSpinsFromTheButtonsOriginToTheBottomAndGoes)
{
    BrokeNewsStarTraceVC* form = openForm();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    PhotoPickerResult chosen;
    chosen.originalImage.image = picture;
    form->photoPickerDidFinishPicking(new PhotoPicker(form), chosen);
    ASSERT_FALSE(form->subtractPicBtn()->isHidden());
    const QRectF button = form->pictureInputBtn()->frame();

    QTest::mouseClick(form->subtractPicBtn(), Qt::LeftButton);
    QPointer<ImageView> copy = form->view()->findChild<ImageView*>(QStringLiteral("throwImgView"));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy->image().toImage().pixelColor(5, 5), QColor(Qt::darkRed));
    GeometryRecorder last;
    copy->installEventFilter(&last);

    // The flight starts with the copy's centre on the button's origin.
    clock.advance(1);
    ASSERT_FALSE(copy.isNull());
    EXPECT_NEAR(copy->center().x(), button.left(), 1.0);
    EXPECT_NEAR(copy->center().y(), button.top(), 1.0);

    // Half way it is smaller and turned by about a quarter.
    clock.advance(449);
    ASSERT_FALSE(copy.isNull());
    EXPECT_LT(scaleOf(copy->transform()), 0.55);
    EXPECT_GT(scaleOf(copy->transform()), 0.1);
    EXPECT_NEAR(turnOf(copy->transform()), M_PI / 2, 0.1);
    EXPECT_LT(copy->frame().width(), button.width());

    // It ends on (0.7 W, H), a tenth of its size and turned by half, and then goes.
    ASSERT_TRUE(clock.advanceUntil([&] { return copy.isNull(); }, 600));
    EXPECT_NEAR(last.center.x(), 0.7 * Screen::width(), 0.5);
    EXPECT_NEAR(last.center.y(), Screen::height(), 0.5);
    EXPECT_NEAR(scaleOf(last.transform), 0.1, 0.01);
    EXPECT_NEAR(std::abs(turnOf(last.transform)), M_PI, 0.02);
}
