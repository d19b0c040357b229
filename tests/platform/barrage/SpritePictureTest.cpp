// Sprites are drawn once into pictures, and again only when their content changes: a head
// picture that arrives from the scripted server after the sprite has entered.
#include "BarrageFixture.h"

#include "../net/image/TestPictures.h"

#include "platform/net/image/ImageCache.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace {

// Each test gets a local scripted server holding one PNG at /img/head.png. Both image caches are
// emptied before and after the test, so a head picture is never found already cached by an earlier
// test and has to come over the network.
class SpritePictureTest : public BarrageFixture
{
protected:
    void SetUp() override
    {
        // Every image address below is built from the server's base URL, so the test stops here if
        // the server cannot listen.
        ASSERT_TRUE(server.listen());
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
        server.setFile(QStringLiteral("/img/head.png"), TestPictures::encoded(Qt::blue, "PNG", 27), "image/png");
        // The canvas is started only after the server and caches are ready.
        canvas.start();
    }
    void TearDown() override
    {
        ImageCache::shared()->clearMemory();
        ImageCache::shared()->clearDisk();
    }

    TestServer server;
};

TEST_F(SpritePictureTest, ASpriteIsDrawnOnceWhileItFlies)
{
    canvas.receive(descriptorOf(TextSprite::kKind));
    ASSERT_NE(only(), nullptr);
    // 3000 ms of flight on the manual clock moves the sprite but must not redraw it, so the render
    // count is still 1 afterwards.
    clock.advance(3000);
    ASSERT_NE(only(), nullptr);
    EXPECT_EQ(only()->pictureRenderCount(), 1);
    const QPixmap picture = only()->picture();
    // The picture has the view's logical size and the canvas's pixel ratio, so it is drawn at
    // screen resolution rather than scaled.
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(only()->view()->size()));
    EXPECT_EQ(picture.devicePixelRatio(), canvas.view()->devicePixelRatioF());
}

TEST_F(SpritePictureTest, APictureArrivingAfterTheSpriteEnteredRedrawsItOnce)
{
    SpriteDescriptor descriptor = descriptorOf(HeadSprite::kKind);
    descriptor.imageAddress = server.baseUrl() + QStringLiteral("img/head.png");
    // The head picture is fetched asynchronously, so the sprite is drawn once right away with an
    // empty image.
    canvas.receive(descriptor);
    auto* sprite = dynamic_cast<HeadSprite*>(only());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pictureRenderCount(), 1);
    EXPECT_TRUE(sprite->image().isNull());

    // waitUntil spins real time until the download lands; the manual clock has not moved, so no
    // frame has run yet.
    ASSERT_TRUE(waitUntil([&] { return !sprite->image().isNull(); }));
    EXPECT_EQ(sprite->pictureRenderCount(), 1) << "drawn again at the next frame, not at once";
    clock.advance(Clock::kFrameMs);
    EXPECT_EQ(sprite->pictureRenderCount(), 2);
    // A further 1000 ms of flight after that one redraw brings no more redraws.
    clock.advance(1000);
    EXPECT_EQ(sprite->pictureRenderCount(), 2);
    EXPECT_FALSE(sprite->head->image().isNull());
}

TEST_F(SpritePictureTest, ASpriteWithoutImageAddressFliesWithAnEmptyHead)
{
    canvas.receive(descriptorOf(HeadSprite::kKind));
    auto* sprite = dynamic_cast<HeadSprite*>(only());
    ASSERT_NE(sprite, nullptr);
    clock.advance(1000);
    EXPECT_EQ(canvas.spriteCount(), 1);
    EXPECT_EQ(sprite->pictureRenderCount(), 1);
    EXPECT_TRUE(sprite->head->image().isNull());
    // With no image address, the server receives no request at all.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
