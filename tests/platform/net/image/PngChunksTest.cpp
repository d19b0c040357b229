// A PNG reaches the reader with its picture's chunks alone, each copied whole.
#include "TestPictures.h"
#include "support/RowName.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/net/image/PngChunks.h"

#include <gtest/gtest.h>

namespace {

// The chunk types of a PNG, in their order.
QList<QByteArray> chunkTypes(const QByteArray& png)
{
    // Starts after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, its data
    // and a 4-byte CRC, so the next one starts 12 + length further on. IHDR at 8 with length 13
    // puts the next chunk at 33. The walk stops once fewer than 8 bytes remain.
    QList<QByteArray> types;
    for (qsizetype at = 8; at + 8 <= png.size(); at += 12 + qFromBigEndian<quint32>(png.constData() + at))
        types << png.mid(at + 4, 4);
    return types;
}

QImage read(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // The format is named so the reader does not have to guess it from the bytes.
    QImageReader reader(&buffer, "png");
    return reader.read();
}

TEST(PngChunksTest, KeepsThePicturesChunksWholeAndDropsTheRest)
{
    QImage palette(4, 2, QImage::Format_Indexed8);
    // The second colour is half transparent, so the written file carries a tRNS chunk beside PLTE.
    // Pixel (0, 0) stays on index 0 and every other pixel is index 1.
    palette.setColorTable({ qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128) });
    palette.fill(1);
    palette.setPixel(0, 0, 0);
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(palette.save(&buffer, "PNG"));
    const QByteArray extra
        = TestPictures::pngChunk("gAMA", QByteArray::fromHex("0000b18f")) + TestPictures::pngChunk("tEXt", QByteArray("Title\0x", 7))
          + TestPictures::pngChunk("iTXt", QByteArray("Comment\0\0\0\0\0text", 16)) + TestPictures::pngChunk("pHYs", QByteArray(9, '\1'));
    // After the header, and bytes after the end.
    const QByteArray png = written.left(33) + extra + written.mid(33) + "trailing";

    const PngChunks::Filtered filtered = PngChunks::pictureOnly(png);
    // The error text is streamed so a refusal says why it happened.
    ASSERT_FALSE(filtered.refused()) << filtered.error.toStdString();
    const QList<QByteArray> types = chunkTypes(filtered.png);
    EXPECT_EQ(types.first(), "IHDR");
    EXPECT_EQ(types.last(), "IEND");
    EXPECT_TRUE(types.contains("PLTE"));
    EXPECT_TRUE(types.contains("tRNS"));
    EXPECT_TRUE(types.contains("gAMA"));
    EXPECT_FALSE(types.contains("tEXt"));
    EXPECT_FALSE(types.contains("iTXt"));
    EXPECT_FALSE(types.contains("pHYs"));
    EXPECT_FALSE(filtered.png.endsWith("trailing"));
    EXPECT_EQ(filtered.size, QSize(4, 2));
    // Copied whole, checksums and all: the same picture.
    const QImage image = read(filtered.png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 128);
}

TEST(PngChunksTest, ReadsTheHeader)
{
    // Colour type 0 is greyscale, and the last flag asks for interlacing, all read back from IHDR
    // alone.
    const PngChunks::Filtered filtered = PngChunks::pictureOnly(TestPictures::pngClaiming(QSize(8192, 4096), 16, 0, true));
    ASSERT_FALSE(filtered.refused());
    EXPECT_EQ(filtered.size, QSize(8192, 4096));
    EXPECT_EQ(filtered.bitDepth, 16);
    EXPECT_EQ(filtered.colourType, 0);
    EXPECT_TRUE(filtered.interlaced);
}

struct RefusedCase
{
    const char* name;
    // A function pointer, so each case builds its bytes only when it runs. Capture-less lambdas
    // convert to it.
    QByteArray (*png)();
    bool refused;
};

class PngChunksRefusalTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(PngChunksRefusalTest, RefusesWhatNoPictureHolds) { EXPECT_EQ(PngChunks::pictureOnly(GetParam().png()).refused(), GetParam().refused); }

// A PNG of `count` chunks in all.
QByteArray manyChunks(int count)
{
    // Subtracts the chunks a plain 1 x 1 PNG already has, so the 7-byte tIME chunks bring the
    // total to exactly count. If count is smaller, the loop adds none.
    count -= int(chunkTypes(TestPictures::encoded(Qt::red, "PNG", QSize(1, 1))).size());
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        chunks += TestPictures::pngChunk("tIME", QByteArray(7, '\0'));
    return TestPictures::pngWithChunks(Qt::red, QSize(1, 1), chunks);
}

// 768 bytes is 256 three-byte entries, while 771 would be 257. Length 0x80000000 is 2^31. The
// header-less case skips IHDR by starting the copy at byte 33.
INSTANTIATE_TEST_SUITE_P(Files, PngChunksRefusalTest,
    ::testing::Values(RefusedCase{ "a plain picture", [] { return TestPictures::encoded(Qt::red); }, false },
        RefusedCase{ "chunks up to the limit", [] { return manyChunks(PngChunks::kMaximumChunks); }, false },
        RefusedCase{ "one chunk beyond the limit", [] { return manyChunks(PngChunks::kMaximumChunks + 1); }, true },
        RefusedCase{ "a palette of 256 colours",
            [] { return TestPictures::pngWithChunks(Qt::red, QSize(1, 1), TestPictures::pngChunk("PLTE", QByteArray(768, '\0'))); }, false },
        RefusedCase{ "a palette longer than any",
            [] { return TestPictures::pngWithChunks(Qt::red, QSize(1, 1), TestPictures::pngChunk("PLTE", QByteArray(771, '\0'))); }, true },
        RefusedCase{ "a length beyond 2^31 - 1",
            [] { return TestPictures::pngWithChunks(Qt::red, QSize(1, 1), QByteArray::fromHex("80000000") + "tEXt"); }, true },
        RefusedCase{ "no header first", [] { return QByteArray("\x89PNG\r\n\x1a\n", 8) + TestPictures::encoded(Qt::red).mid(33); }, true },
        RefusedCase{ "the signature alone", [] { return QByteArray("\x89PNG\r\n\x1a\n", 8); }, true },
        // Left for the reader to judge, as a truncated download is.
        RefusedCase{ "cut short", [] { return TestPictures::encoded(Qt::red).left(40); }, false }),
    RowNamed());

} // namespace
