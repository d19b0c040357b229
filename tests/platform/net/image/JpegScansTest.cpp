// What a JPEG's headers say decoding it will cost, read from its markers alone.
#include "TestPictures.h"
#include "support/RowName.h"

#include "platform/net/image/JpegScans.h"

#include <gtest/gtest.h>

namespace {

// Builds a marker segment: 0xFF, the marker, a big-endian 16-bit length, then the body. The length
// counts its own two bytes but not the marker, so a 2-byte body is written with length 00 04.
QByteArray segment(uchar marker, const QByteArray& body)
{
    QByteArray bytes("\xff", 1);
    bytes += char(marker);
    const int length = int(body.size()) + 2;
    bytes += char(length >> 8);
    bytes += char(length & 0xff);
    return bytes + body;
}

// A frame header of three components sampled 2 x 2, 1 x 1, 1 x 1 (ids 1, 2, 3).
QByteArray frame(uchar marker, const QSize& size)
{
    // Precision 8, then height before width, each big-endian. Each component triple is its id, a
    // sampling byte (horizontal in the high nibble, vertical in the low) and a quantisation table,
    // so 0x22 samples luma 2 x 2.
    QByteArray body(1, 8);
    body += char(size.height() >> 8);
    body += char(size.height() & 0xff);
    body += char(size.width() >> 8);
    body += char(size.width() & 0xff);
    body += QByteArray::fromHex("03"
                                "012200"
                                "021101"
                                "031101");
    return segment(marker, body);
}

// A scan of the components named, then a few bytes of coded data.
QByteArray scan(const QByteArray& components)
{
    // Each named id gets table selector 0, and 003f00 covers coefficients 0 to 63 with no
    // successive approximation. The coded bytes hold a stuffed FF 00, which a reader must not take
    // for a marker.
    QByteArray body(1, char(components.size()));
    for (const char id : components)
        body += QByteArray(1, id) + QByteArray(1, '\0');
    body += QByteArray::fromHex("003f00");
    return segment(0xda, body) + QByteArray::fromHex("12ff0034");
}

// Start and end of image; every case sits between them.
const QByteArray kStart = QByteArray::fromHex("ffd8");
const QByteArray kEnd = QByteArray::fromHex("ffd9");

// The expected scan count, the sum over scans of the blocks of each component in that scan, and
// whether the frame marker is an arithmetic-coded one.
struct CostCase
{
    const char* name;
    QByteArray file;
    int scans;
    qint64 blockScans;
    bool arithmetic;
};

class JpegScansCostTest : public ::testing::TestWithParam<CostCase>
{
};

// Luma is 1024 x 1024 blocks at 8192 x 8192. Each chroma component, sampled 1 x 1 against a
// maximum of 2 x 2, covers 4096 x 4096 pixels and so 512 x 512 blocks. A scan of all three gives
// 1,048,576 + 2 x 262,144 = 1,572,864.
TEST_P(JpegScansCostTest, CostsEachScanByTheBlocksOfItsComponents)
{
    const JpegScans::Cost cost = JpegScans::cost(GetParam().file, 100);
    EXPECT_EQ(cost.scans, GetParam().scans);
    EXPECT_EQ(cost.blockScans, GetParam().blockScans);
    EXPECT_EQ(cost.arithmetic, GetParam().arithmetic);
}

// At 8192 x 8192: 1,048,576 luma blocks and 262,144 of each chroma component.
INSTANTIATE_TEST_SUITE_P(Files, JpegScansCostTest,
    ::testing::Values(CostCase{ "baseline, one scan of all", kStart + frame(0xc0, { 8192, 8192 }) + scan("\1\2\3") + kEnd, 1, 1572864, false },
        CostCase{
            "progressive, a scan of each", kStart + frame(0xc2, { 8192, 8192 }) + scan("\1") + scan("\2") + scan("\3") + kEnd, 3, 1572864, false },
        // Padded to whole units of 16 x 16: 2 x 1 units of four luma blocks and one of each chroma.
        CostCase{ "padded to the sampling unit", kStart + frame(0xc2, { 17, 16 }) + scan("\1\2\3") + kEnd, 1, 12, false },
        CostCase{ "a component no frame names", kStart + frame(0xc2, { 8192, 8192 }) + scan("\7") + kEnd, 1, 0, false },
        CostCase{ "a scan before the frame", kStart + scan("\1") + frame(0xc2, { 8192, 8192 }) + scan("\1") + kEnd, 2, 1048576, false },
        CostCase{ "a second frame is not read", kStart + frame(0xc2, { 16, 16 }) + frame(0xc2, { 8192, 8192 }) + scan("\1") + kEnd, 1, 4, false },
        CostCase{ "arithmetic, progressive (SOF10)", kStart + frame(0xca, { 16, 16 }) + scan("\1") + kEnd, 1, 4, true },
        CostCase{ "arithmetic, sequential (SOF9)", kStart + frame(0xc9, { 16, 16 }) + kEnd, 0, 0, true },
        CostCase{ "arithmetic, lossless (SOF15)", kStart + frame(0xcf, { 16, 16 }) + kEnd, 0, 0, true },
        CostCase{ "Huffman tables are no frame", kStart + segment(0xc4, QByteArray(20, '\0')) + frame(0xc1, { 16, 16 }) + kEnd, 0, 0, false },
        CostCase{ "arithmetic conditioning is no frame", kStart + segment(0xcc, QByteArray(2, '\0')) + frame(0xc3, { 16, 16 }) + kEnd, 0, 0, false },
        CostCase{ "a frame cut short", kStart + frame(0xc2, { 8192, 8192 }).left(9) + kEnd, 0, 0, false }),
    RowNamed());

TEST(JpegScansTest, AnEncodersProgressiveFileCostsItsScans)
{
    // libjpeg's script for colour: ten scans, luma six times, each chroma component four.
    const JpegScans::Cost cost = JpegScans::cost(TestPictures::withFrameSize(TestPictures::progressiveJpeg(10), QSize(8192, 8192)), 100);
    EXPECT_EQ(cost.scans, 10);
    // 6 x 1,048,576 + 8 x 262,144 = 6,291,456 + 2,097,152 = 8,388,608 block-scans.
    EXPECT_EQ(cost.blockScans, 6 * 1048576 + 8 * 262144);
    EXPECT_FALSE(cost.arithmetic);
}


// A restart interval of `units` coding units for the scans after it.
QByteArray restartEvery(int units) { return segment(0xdd, QByteArray(1, char(units >> 8)) + QByteArray(1, char(units & 0xff))); }

struct KeptCase
{
    const char* name;
    QByteArray file;
    // Counts restart intervals across the scans the interval applies to: every four of 262,144
    // units gives 65,536. An interval of 2 over the two chroma scans of 262,144 blocks each gives
    // 131,072 twice, so 262,144.
    qint64 restarts;
    // Zero when one sequential scan carries every component. Otherwise every block of the frame is
    // kept at 128 bytes: 1,572,864 x 128 = 201,326,592, and four full CMYK components give 4 x
    // 1,048,576 x 128.
    qint64 coefficientBytes;
};

class JpegScansKeptTest : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(JpegScansKeptTest, CountsTheRestartsAndTheCoefficientsADecoderKeeps)
{
    // The restart-filled 64 x 64 case has 8 x 8 = 64 blocks, so its 9 restarting scans give 9 x 64
    // restarts and 64 x 128 kept bytes.
    const JpegScans::Cost cost = JpegScans::cost(GetParam().file, 100);
    EXPECT_EQ(cost.restarts, GetParam().restarts);
    EXPECT_EQ(cost.coefficientBytes, GetParam().coefficientBytes);
}

// At 8192 x 8192: 262,144 units of 16 x 16, 1,572,864 blocks in all, 128 bytes each when kept.
INSTANTIATE_TEST_SUITE_P(Files, JpegScansKeptTest,
    ::testing::Values(KeptCase{ "baseline in one scan keeps nothing", kStart + frame(0xc0, { 8192, 8192 }) + scan("\1\2\3") + kEnd, 0, 0 },
        KeptCase{ "baseline restarting every four units",
            kStart + frame(0xc0, { 8192, 8192 }) + restartEvery(4) + scan("\1\2\3") + kEnd, 65536, 0 },
        // A scan of one component codes its blocks one at a time.
        KeptCase{ "a scan of one component restarting after every block",
            kStart + frame(0xc2, { 8192, 8192 }) + restartEvery(1) + scan("\1") + kEnd, 1048576, 201326592 },
        KeptCase{ "an interval set between scans holds from there",
            kStart + frame(0xc2, { 8192, 8192 }) + scan("\1\2\3") + restartEvery(2) + scan("\2") + scan("\3") + kEnd, 262144, 201326592 },
        KeptCase{ "an interval of 0 restarts nowhere", kStart + frame(0xc0, { 8192, 8192 }) + restartEvery(0) + scan("\1\2\3") + kEnd, 0, 0 },
        KeptCase{ "progressive keeps every block", kStart + frame(0xc2, { 8192, 8192 }) + scan("\1\2\3") + kEnd, 0, 201326592 },
        KeptCase{ "sequential in a scan of each component keeps every block",
            kStart + frame(0xc0, { 8192, 8192 }) + scan("\1") + scan("\2\3") + kEnd, 0, 201326592 },
        KeptCase{ "a frame without a scan keeps nothing", kStart + frame(0xc2, { 8192, 8192 }) + kEnd, 0, 0 },
        KeptCase{ "four full components, progressive", TestPictures::progressiveCmykJpeg(), 0, 4LL * 1048576 * 128 },
        KeptCase{ "restart-filled, small", TestPictures::restartFilledJpeg(QSize(64, 64), 9, 55), 9 * 64, 64 * 128 }),
    RowNamed());

} // namespace
