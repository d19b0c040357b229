#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The name of a parameterised test's row: the row's `name` with every character that a test name
// cannot hold turned into '_'. Rows of a table name themselves, so a failing row says which it is.
template<typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}
