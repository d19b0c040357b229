#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

// Turns a row's description ("dropped before the reply", "jpeg, 88 bytes") into the name GoogleTest
// shows for the row ("DroppedBeforeTheReply", "Jpeg88Bytes"): letters, digits and underscores
// only, each word capitalised, so every row of a table is run, listed and filtered by its own name.
inline std::string rowName(std::string_view description)
{
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) == 0 && c != '_') {
            wordStart = true;
            continue;
        }
        name += wordStart ? char(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name.empty() ? std::string("Unnamed") : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows that carry a `name`.
struct RowNamed
{
    template<typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return rowName(info.param.name);
    }
};

// The same as a function of one table's rows, for INSTANTIATE_TEST_SUITE_P(..., rowName<Row>).
template<typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info)
{
    return rowName(std::string_view(info.param.name));
}
