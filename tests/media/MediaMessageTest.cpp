// A media program's message as the application decodes it: a text whose declared length runs
// past the message's bytes is refused without a byte past them read (the sanitizers of the test
// build see such a read); what follows the header decides nothing until it fits.
#include "RowName.h"
#include "platform/media/MediaMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray le32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray le64(uint64_t value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 8);
}

// A message of `type` whose fields are `fields`, the header's length theirs.
QByteArray messageOf(MediaMessage::Type type, const QByteArray& fields) { return le32(type) + le32(uint32_t(fields.size())) + fields; }

struct ShortTextRow
{
    const char* name;
    std::function<QByteArray()> bytes;
};

class MediaMessageShortTextTest : public ::testing::TestWithParam<ShortTextRow>
{
};

TEST_P(MediaMessageShortTextTest, IsRefusedWithoutReadingPastItsBytes)
{
    // A block of exactly the message's size: a read past its end leaves the block.
    const QByteArray generated = GetParam().bytes();
    const QByteArray exact(generated.constData(), generated.size());
    EXPECT_FALSE(MediaMessage::decode(exact).has_value());
}

INSTANTIATE_TEST_SUITE_P(Messages, MediaMessageShortTextTest,
    ::testing::Values(
        // The longest text a message may carry, declared, and four bytes of it there.
        ShortTextRow{ "a finish whose detail says it is longer than what follows",
            [] { return messageOf(MediaMessage::Finished, le64(1) + le32(MediaMessage::kMaxTextBytes) + "abcd"); } },
        ShortTextRow{ "an open whose address says it is longer than what follows",
            [] { return messageOf(MediaMessage::Open, le32(MediaMessage::kMaxTextBytes) + le32(0)); } },
        ShortTextRow{ "an option whose name says it is longer than what follows",
            [] { return messageOf(MediaMessage::Open, le32(0) + le32(1) + le32(MediaMessage::kMaxTextBytes) + "name"); } }),
    RowNamed());

TEST(MediaMessageTest, AViewSizeGoesAndComesBackWhole)
{
    MediaMessage sent(MediaMessage::ViewSize);
    sent.width = 1080;
    sent.height = 1920;
    const std::optional<MediaMessage> read = MediaMessage::decode(sent.encode());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->type, MediaMessage::ViewSize);
    EXPECT_EQ(read->width, 1080u);
    EXPECT_EQ(read->height, 1920u);
    // Fields short of their message: refused.
    EXPECT_FALSE(MediaMessage::decode(sent.encode().chopped(1)).has_value());
}

} // namespace
