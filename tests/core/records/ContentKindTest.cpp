/*
 * Checks that each content kind converts to exactly one server code and back again, and that
 * fromCode accepts only those exact texts, refusing padded, signed, zero-led and unlisted codes.
 */
#include "core/records/ContentKind.h"

#include <gtest/gtest.h>

TEST(ContentKindTest, EachKindTravelsAsItsServerCodeAndBack)
{
    const std::pair<ContentKind, const char*> kinds[] = {
        { ContentKind::activity(), "0" },
        { ContentKind::starTrail(), "1" },
        { ContentKind::news(), "2" },
        { ContentKind::liveRoom(), "3" },
        { ContentKind::starItinerary(), "10" },
    };
    for (const auto& [kind, code] : kinds) {
        EXPECT_EQ(kind.code(), QString::fromLatin1(code));
        EXPECT_EQ(ContentKind::fromCode(QString::fromLatin1(code)), kind) << code;
    }
}

TEST(ContentKindTest, AnyOtherTextNamesNoKind)
{
    // Near misses of real codes, such as "01" for "1" or a padded " 1", must name no kind.
    for (const char* code : { "", "4", "01", " 1", "1 ", "-1", "a" })
        EXPECT_FALSE(ContentKind::fromCode(QString::fromLatin1(code)).has_value()) << '"' << code << '"';
}
