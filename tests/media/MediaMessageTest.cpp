// A media program's message as the application decodes it: a text whose declared length runs
// past the message's bytes is refused without a byte past them read.
#include "RowName.h"
#include "platform/media/MediaMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/mman.h>
#include <unistd.h>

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

// `bytes` laid at the very end of a readable page, a page that cannot be read right after them:
// a read past the message ends the test process (the text is read by Qt, which no sanitizer of
// the test build watches).
class BeforeAGuardPage
{
public:
    explicit BeforeAGuardPage(const QByteArray& bytes)
    {
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        m_size = 2 * page;
        void* mapped = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED || size_t(bytes.size()) > page)
            return;
        m_pages = static_cast<char*>(mapped);
        ::mprotect(m_pages + page, page, PROT_NONE);
        char* at = m_pages + page - bytes.size();
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        m_bytes = QByteArray::fromRawData(at, bytes.size());
    }
    ~BeforeAGuardPage()
    {
        if (m_pages)
            ::munmap(m_pages, m_size);
    }
    BeforeAGuardPage(const BeforeAGuardPage&) = delete;
    BeforeAGuardPage& operator=(const BeforeAGuardPage&) = delete;

    bool ready() const { return m_pages != nullptr; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    char* m_pages = nullptr;
    size_t m_size = 0;
    QByteArray m_bytes;
};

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
    const BeforeAGuardPage message(GetParam().bytes());
    ASSERT_TRUE(message.ready());
    EXPECT_FALSE(MediaMessage::decode(message.bytes()).has_value());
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
