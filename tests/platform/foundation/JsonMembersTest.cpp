/*
 * Checks that JsonMembers gives the same results as JsonText's lookups by key name. It reads an
 * object's members through keys registered in a JsonKeys set, with one Places value handed to it
 * for every object. Elements of one list with moved, missing, escaped or renamed keys are read in
 * turn with a single Places, so nothing kept from one element may change what a later one reads.
 * Values that are not objects read as having no members.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/foundation/JsonMembers.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/TextBlock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Keys are registered in order through add. "missing" is in no sample object, so every row also
// checks an absent key.
struct SampleKeys : JsonKeys
{
    const Key id = add("id"_L1);
    const Key name = add("name"_L1);
    const Key count = add("count"_L1);
    const Key flag = add("flag"_L1);
    const Key missing = add("missing"_L1);
};

// Each member read through the list's places reads as JsonText reads it by its key.
void expectReadsAsJsonText(const JsonMembers& members, const QJsonObject& object, const SampleKeys& keys)
{
    for (const JsonKeys::Key key : { keys.id, keys.name, keys.count, keys.flag, keys.missing }) {
        const QString name = keys.nameOf(key);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(members.describe(key), JsonText::describe(object, name));
        const QString sent = members.asSent(key);
        EXPECT_EQ(sent, JsonText::asSent(object, name));
        // Null-ness is compared on its own because QString equality treats a null text and an
        // empty text as equal.
        EXPECT_EQ(sent.isNull(), JsonText::asSent(object, name).isNull());
        EXPECT_EQ(members.integer(key), JsonText::integer(object, name));
        EXPECT_EQ(members.flag(key), JsonText::flag(object, name));
        // Kept in a list's blocks, as a record keeps them.
        TextBlock block;
        // kept starts with non-empty text, so the writing overloads must overwrite it, with a null
        // text when the key is absent.
        QString kept = u"an earlier value"_s;
        members.describe(key, kept, block);
        EXPECT_EQ(kept, JsonText::describe(object, name));
        members.asSent(key, kept, block);
        EXPECT_EQ(kept, JsonText::asSent(object, name));
        EXPECT_EQ(kept.isNull(), JsonText::asSent(object, name).isNull());
    }
}

} // namespace

// The elements of one list, of shapes that move, drop, add and rename keys, read one after the
// other with one set of places, as a list of records is read.
TEST(JsonMembersTest, EveryElementOfAListReadsAsItsOwnKeysSay)
{
    struct Row
    {
        const char* shape;
        const char* json;
        const char* name; // what "name" describes
    };
    const Row rows[] = {
        { "the first of the list", R"({"id":"1","name":"甲","count":3,"flag":"Y"})", "甲" },
        { "the same keys, other types", R"({"id":2,"name":"乙","count":"4","flag":true})", "乙" },
        { "a key before the others moves them all", R"({"a":0,"id":"3","name":"丙","count":5,"flag":0})", "丙" },
        { "keys left out", R"({"count":6,"name":"丁"})", "丁" },
        { "a key sent with an escape", R"({"id":"5","n\u0061me":"戊","count":7,"flag":"1"})", "戊" },
        { "a near name where the key was", R"({"id":"6","namf":"错","count":8,"flag":1})", "(null)" },
        { "the first shape again", R"({"id":"7","name":"己","count":9,"flag":"N"})", "己" },
    };
    const SampleKeys keys;
    // One Places for all rows, carried from element to element as when a list of records is read.
    JsonKeys::Places places;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape);
        const QJsonObject object = QJsonDocument::fromJson(row.json).object();
        ASSERT_FALSE(object.isEmpty());
        // A new JsonMembers is built per row, but the shared places carry over.
        const JsonMembers members(object, keys, places);
        ASSERT_TRUE(members.isObject());
        // "(null)" is expected where no "name" key exists, the text describe gives for an absent
        // key.
        EXPECT_EQ(members.describe(keys.name), QString::fromUtf8(row.name));
        expectReadsAsJsonText(members, object, keys);
    }
}

TEST(JsonMembersTest, AnythingButAnObjectHasNoMembers)
{
    const SampleKeys keys;
    JsonKeys::Places places;
    // An object is read through the places first, so they hold something from an object before the
    // non-objects are tried.
    const JsonMembers first(QJsonDocument::fromJson(R"({"id":"1","name":"甲"})").object(), keys, places);
    EXPECT_EQ(first.describe(keys.name), QStringLiteral("甲"));
    // An array, a string, an undefined value and a null, none of which has members.
    for (const QJsonValue& value : { QJsonValue(QJsonArray{ "1", "甲" }), QJsonValue(u"甲"_s), QJsonValue(), QJsonValue(QJsonValue::Null) }) {
        const JsonMembers members(value, keys, places);
        EXPECT_FALSE(members.isObject());
        // Compared against an empty object: every key must read as absent.
        expectReadsAsJsonText(members, QJsonObject(), keys);
    }
}
