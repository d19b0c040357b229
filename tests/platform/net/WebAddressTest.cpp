/*
 * Tests that WebAddress accepts only http and https addresses with a host, and that its QString
 * and QUrl overloads agree on every row.
 */
#include <gtest/gtest.h>

#include "platform/net/WebAddress.h"
#include "support/RowName.h"

namespace {

struct AddressRow
{
    const char* name;
    const char* text;
    bool web;
};

class WebAddressTest : public testing::TestWithParam<AddressRow>
{
};

const AddressRow kRows[] = {
    { "http", "http://www.example.com/a", true },
    { "https with a query", "https://www.example.com/a?b=1", true },
    { "scheme in capitals", "HTTPS://www.example.com/a", true },
    { "address with a port", "http://127.0.0.1:8080/p.html", true },
    { "http without a host", "http://", false },
    { "https with an empty host and a path", "https:///path", false },
    { "http without slashes", "http:www.example.com", false },
    { "no scheme", "www.example.com/a", false },
    { "empty", "", false },
    { "local file", "file:///etc/passwd", false },
    { "script", "javascript:alert(1)", false },
    { "another application", "VevaraVur://safepay/?resultStatus=9000", false },
    { "ftp", "ftp://files.example.com/a", false },
    { "data", "data:text/html,<b>hi</b>", false },
};

} // namespace

TEST_P(WebAddressTest, OnlyHttpAndHttpsWithAHostAreWebAddresses)
{
    const AddressRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(WebAddress::isWebAddress(text), row.web);
    EXPECT_EQ(WebAddress::isWebAddress(QUrl(text)), row.web);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressTest, testing::ValuesIn(kRows), rowName<AddressRow>);
