#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <memory>

#include "platform/foundation/TextBlock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text that owns a heap block of its own, as a text read from a reply does.
QString owned(const char16_t* text) { return QString::fromUtf16(text); }

// Every QString's data ends with a null character, which utf16() hands out as it is.
void expectEndsWithNull(const QString& text) { EXPECT_EQ(text.utf16()[text.size()], u'\0') << text.toStdString(); }

} // namespace

// Texts gathered keep their values and null-ness; the ones that owned their memory now share one
// block, while literals, empty, null and shared texts are left as they were.
TEST(TextBlockTest, GatheredTextsKeepTheirValuesAndShareOneBlock)
{
    QString id = owned(u"2001");
    QString title = owned(u"林知夏出席「青屿」北京市新品发布会");
    QString time = owned(u"2016-05-01 19:30:00");
    time.truncate(10);
    QString literal = u"1"_s;
    QString empty = QString::fromLatin1("");
    QString null;
    QString shared = owned(u"上海市");
    const QString sharer = shared;

    TextBlock::gather({ &id, &title, &time, &literal, &empty, &null, &shared });

    EXPECT_EQ(id, u"2001"_s);
    EXPECT_EQ(title, u"林知夏出席「青屿」北京市新品发布会"_s);
    EXPECT_EQ(time, u"2016-05-01"_s);
    EXPECT_EQ(literal, u"1"_s);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(shared.isSharedWith(sharer));
    for (const QString* text : { &id, &title, &time, &literal, &empty, &shared })
        expectEndsWithNull(*text);
    // The gathered texts hold the block together: none is alone in its memory any more.
    EXPECT_FALSE(id.isDetached());
    EXPECT_FALSE(title.isDetached());
    EXPECT_FALSE(time.isDetached());
}

// A text changed while the block is shared is copied out and the others stay as they were; the
// block lives as long as its last text, which then changes in place like any text of its own.
TEST(TextBlockTest, TextsChangeApartAndOutliveTheirNeighbours)
{
    auto texts = std::make_unique<std::array<QString, 3>>(std::array<QString, 3>{ owned(u"北京市"), owned(u"朝阳区"), owned(u"工人体育场") });
    TextBlock::gather({ &(*texts)[0], &(*texts)[1], &(*texts)[2] });

    (*texts)[0].append(u"北京市朝阳区工人体育场北京市朝阳区工人体育场"_s);
    EXPECT_EQ((*texts)[0], u"北京市北京市朝阳区工人体育场北京市朝阳区工人体育场"_s);
    EXPECT_EQ((*texts)[1], u"朝阳区"_s);
    EXPECT_EQ((*texts)[2], u"工人体育场"_s);

    QString survivor = (*texts)[1];
    texts.reset();
    EXPECT_TRUE(survivor.isDetached());
    EXPECT_EQ(survivor, u"朝阳区"_s);
    survivor.append(u"工人体育场"_s);
    survivor.prepend(u"北京市"_s);
    EXPECT_EQ(survivor, u"北京市朝阳区工人体育场"_s);
    expectEndsWithNull(survivor);
    survivor.squeeze();
    EXPECT_EQ(survivor, u"北京市朝阳区工人体育场"_s);
    expectEndsWithNull(survivor);
}
