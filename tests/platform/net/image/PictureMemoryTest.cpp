// The memory pictures share: a decode waiting for room on its thread comes before the downloads in
// line, so that a stream of small pictures never keeps a large one waiting for ever.
#include "support/WaitUntil.h"

#include <atomic>
#include <thread>

#include "platform/net/image/PictureMemory.h"

#include <gtest/gtest.h>

namespace {

// 60 of 100 held by a download, and a decode of 50 waiting on a thread of its own for room.
class PictureMemoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(memory.tryTake(60));
        decode = std::thread([this] { taken = memory.take(50, &stop); });
        ASSERT_TRUE(waitUntil([this] { return memory.waiting() == 1; }, 60000));
    }

    void TearDown() override
    {
        stop = true;
        if (decode.joinable())
            decode.join();
    }

    PictureMemory memory{ 100 };
    std::atomic<bool> stop{ false };
    std::atomic<bool> taken{ false };
    std::thread decode;
};

TEST_F(PictureMemoryTest, NoDownloadTakesRoomWhileADecodeWaitsForIt)
{
    // Room for a small download beside what is held, none beside what the decode waits for.
    EXPECT_FALSE(memory.tryTake(10));
    memory.give(60);
    decode.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(memory.held(), 50);
    EXPECT_TRUE(memory.tryTake(10)) << "the decode is done waiting";
    EXPECT_FALSE(memory.tryTake(41));
}

TEST_F(PictureMemoryTest, ADecodeStoppedWhileItWaitsTakesNothing)
{
    stop = true;
    decode.join();
    EXPECT_FALSE(taken);
    EXPECT_EQ(memory.held(), 60);
    EXPECT_EQ(memory.waiting(), 0);
}

} // namespace
