#include <gtest/gtest.h>

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/StoredText.h"
#include "platform/foundation/TextBlock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text that owns a heap block of its own, as a text read from a reply does.
QString owned(const char16_t* text) { return QString::fromUtf16(text); }
QString owned(const QString& text) { return QString(text.constData(), text.size()); }

// Every QString's data ends with a null character, which utf16() hands out as it is.
void expectEndsWithNull(const QString& text) { EXPECT_EQ(text.utf16()[text.size()], u'\0') << text.toStdString(); }

bool shareMemory(QString& one, QString& other) { return one.data_ptr().d_ptr() == other.data_ptr().d_ptr(); }

// Three texts read into one block, as a record's are, and let go together as a record does.
struct Texts
{
    QString place;
    QString district;
    QString venue;

    Texts()
    {
        TextBlock block;
        block.add(place, owned(u"北京市"));
        block.add(district, owned(u"朝阳区"));
        block.add(venue, owned(u"工人体育场"));
    }
    ~Texts() { TextBlock::release(all()); }
    std::array<QString*, 3> all() { return { &place, &district, &venue }; }
};

} // namespace

// Texts added keep their values and null-ness; the ones that owned their memory now share one
// block, while literals, empty, null and shared texts are kept as they were.
TEST(TextBlockTest, AddedTextsKeepTheirValuesAndShareOneBlock)
{
    QString id = u"an earlier value"_s;
    QString title, time, literal, empty, null, shared;
    const QString sharer = owned(u"上海市");
    {
        TextBlock block;
        block.add(id, owned(u"2001"));
        block.add(title, owned(u"林知夏出席「青屿」北京市新品发布会"));
        QString read = owned(u"2016-05-01 19:30:00");
        read.truncate(10);
        block.add(time, std::move(read));
        block.add(literal, u"1"_s);
        block.add(empty, QString::fromLatin1(""));
        block.add(null, QString());
        block.add(shared, sharer);
    }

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
    // The texts read hold the block together: none is alone in its memory any more.
    EXPECT_TRUE(shareMemory(id, title));
    EXPECT_TRUE(shareMemory(id, time));
    EXPECT_FALSE(id.isDetached());
}

// A text changed while the block is shared is copied out and the others stay as they were; the
// block lives as long as its last text, which then changes in place like any text of its own.
TEST(TextBlockTest, TextsChangeApartAndOutliveTheirNeighbours)
{
    auto texts = std::make_unique<Texts>();
    texts->place.append(u"北京市朝阳区工人体育场北京市朝阳区工人体育场"_s);
    EXPECT_EQ(texts->place, u"北京市北京市朝阳区工人体育场北京市朝阳区工人体育场"_s);
    EXPECT_EQ(texts->district, u"朝阳区"_s);
    EXPECT_EQ(texts->venue, u"工人体育场"_s);

    QString survivor = texts->district;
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

// Let go together, a record's texts free their memory only with its last holder anywhere: a copy
// kept elsewhere, or a text changed (and so copied out), still reads right and is freed once.
TEST(TextBlockTest, ReleasedTextsFreeTheirMemoryWithItsLastHolder)
{
    struct Case
    {
        const char* name;
        std::function<std::optional<QString>(Texts&)> before; // may keep a copy elsewhere
    };
    const Case cases[] = {
        { "held by the texts alone", [](Texts&) { return std::nullopt; } },
        { "a copy kept elsewhere", [](Texts& texts) { return std::optional(texts.venue); } },
        { "the first text changed", [](Texts& texts) {
             texts.place.append(u"站"_s);
             return std::optional(texts.place);
         } },
        { "a later text changed", [](Texts& texts) {
             texts.district.append(u"站"_s);
             return std::nullopt;
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texts = std::make_unique<Texts>();
        const std::optional<QString> kept = c.before(*texts);
        const std::optional<QString> expected = kept ? std::optional(owned(*kept)) : std::nullopt;
        TextBlock::release(texts->all());
        for (QString* text : texts->all())
            EXPECT_TRUE(text->isNull());
        texts.reset();
        if (kept) {
            EXPECT_EQ(*kept, *expected);
            expectEndsWithNull(*kept);
        }
    }
}

// The texts of a whole list go into blocks filled one after another: texts too long for what is
// left of a block, or for any block, start a new one. Every text reads as it was read, and the
// records let go in any order free every block (the sanitizers see a leak or a use after free).
TEST(TextBlockTest, AListsTextsFillBlockAfterBlock)
{
    const QString longText = QString(u"很长的地址"_s).repeated(40); // longer than the first block
    constexpr int kRecords = 30;
    std::vector<std::unique_ptr<Texts>> records;
    QStringList expected;
    {
        TextBlock block(16);
        for (int i = 0; i < kRecords; ++i) {
            // Each record is read again over the values it had, as a record read twice is.
            auto& record = records.emplace_back(std::make_unique<Texts>());
            const QStringList values{ QString::number(2001 + i), i % 7 == 3 ? longText : u"朝阳区%1"_s.arg(i), u"工人体育场"_s };
            expected << values;
            for (int field = 0; field < 3; ++field)
                block.add(*record->all()[std::size_t(field)], owned(values[field]));
        }
    }
    for (int i = 0; i < kRecords; ++i) {
        for (int field = 0; field < 3; ++field) {
            const QString& text = *records[std::size_t(i)]->all()[std::size_t(field)];
            EXPECT_EQ(text, expected[i * 3 + field]) << i << " " << field;
            expectEndsWithNull(text);
        }
    }
    EXPECT_FALSE(shareMemory(records.front()->place, records.back()->place)) << "one block for the whole list";
    EXPECT_TRUE(shareMemory(records.front()->place, records.front()->venue));
    const QString keptFromTheMiddle = records[kRecords / 2]->venue;
    for (int i = 0; i < kRecords; i += 2)
        records[std::size_t(i)].reset();
    records.clear();
    EXPECT_EQ(keptFromTheMiddle, u"工人体育场"_s);
}

// A parsed document's texts go into the blocks as they are stored, whatever their storage, and
// read as Qt reads them; a text too long for any block gets one of its own. Something that is no
// text takes no room and leaves the text null.
TEST(TextBlockTest, StoredTextsAreDecodedStraightIntoTheBlocks)
{
    const QString longText = QString(u"很长的地址"_s).repeated(40);
    const QByteArray json = QStringLiteral(R"({"a":"2001","b":"朝阳区","c":"\u5de5\u4eba","d":"%1","e":3,"f":"x"})").arg(longText).toUtf8();
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    ASSERT_EQ(object.size(), 6);
    const QCborMap stored = QCborMap::fromJsonObject(object);
    std::vector<QString> texts(std::size_t(stored.size()) * 3, u"an earlier value"_s);
    {
        TextBlock block(16);
        for (std::size_t i = 0; i < texts.size(); ++i)
            block.add(texts[i], StoredText::valueOf(stored, qsizetype(i) % stored.size()));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QJsonValue value = object.value(object.keys().at(qsizetype(i) % stored.size()));
        SCOPED_TRACE(i);
        if (value.isString()) {
            EXPECT_EQ(texts[i], value.toString());
            expectEndsWithNull(texts[i]);
        } else {
            EXPECT_TRUE(texts[i].isNull());
        }
    }
    EXPECT_TRUE(shareMemory(texts[0], texts[1]));
    EXPECT_FALSE(shareMemory(texts[0], texts.back())) << "one block for all";
    std::vector<QString*> all;
    for (QString& text : texts)
        all.push_back(&text);
    TextBlock::release(all);
}
