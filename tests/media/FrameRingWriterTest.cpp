// The media program's side of the picture ring against the application's view of it: a slot the
// application holds is never written, whatever ring a slot given back belonged to.
#include "platform/media/MediaFrameRing.h"
#include "plugins/ffmpeg/FrameRingWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unistd.h>

namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

constexpr std::chrono::milliseconds kNoWait{ 0 };

// Pictures of another size make a new ring; the application lets go of a picture of the old
// one afterwards. That slot's number in the new ring holds the picture on screen: it stays.
TEST(FrameRingWriterTest, ASlotOfAnOlderRingGivenBackFreesNothingInTheRingInUse)
{
    FrameRingWriter writer;
    int first = -1;
    ASSERT_TRUE(writer.remake(filled(16, 8, qRgb(255, 0, 0)), &first));
    ::close(first);
    ASSERT_EQ(writer.write(filled(16, 8, qRgb(255, 0, 0)), kNoWait), 0);
    const uint32_t olderRing = writer.ring();

    const QImage blue = filled(8, 8, qRgb(0, 0, 255));
    int memory = -1;
    ASSERT_TRUE(writer.remake(blue, &memory));
    ASSERT_NE(writer.ring(), olderRing);
    QString error;
    const std::unique_ptr<MediaFrameRing> mapped = MediaFrameRing::map(memory, writer.width(), writer.height(), writer.slotCount(), &error);
    ::close(memory);
    ASSERT_TRUE(mapped) << error.toStdString();
    ASSERT_EQ(writer.write(blue, kNoWait), 0);
    const QImage shown = mapped->picture(0, {});
    ASSERT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));

    writer.release(olderRing, 0);
    // Every other slot takes a picture, and then none is free: the one on screen is not taken.
    const QImage green = filled(8, 8, qRgb(0, 255, 0));
    for (uint32_t slot = 1; slot < writer.slotCount(); ++slot)
        EXPECT_GT(writer.write(green, kNoWait), 0);
    EXPECT_EQ(writer.write(green, kNoWait), -1);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));

    // Given back in the ring in use, the slot is written again.
    writer.release(writer.ring(), 0);
    EXPECT_EQ(writer.write(green, kNoWait), 0);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 255, 0));
}

} // namespace
