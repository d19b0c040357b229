// The reader of the signed order string: the value of a key, as the payment service would read it.
#include "platform/services/PaymentClient.h"

#include <gtest/gtest.h>

namespace {

struct OrderRow
{
    const char* name;
    const char* order;
    const char* number; // what the order states under out_trade_no
    const char* amount; // ... and under total_fee
};

const OrderRow kOrders[] = {
    { "quoted values", R"(partner="2088"&out_trade_no="O-1"&subject="门票"&total_fee="1.00"&sign="x")", "O-1", "1.00" },
    { "bare values and blanks around", R"( out_trade_no = O-1 &total_fee=1.00)", "O-1", "1.00" },
    { "neither key", R"(partner="2088"&subject="门票")", "", "" },
    { "an empty order", "", "", "" },
    // Keys that end or begin like the real ones are other keys.
    { "look-alike keys before the real ones", R"(x_out_trade_no="O-9"&fake_total_fee="0.01"&out_trade_no="O-1"&total_fee="1.00")", "O-1", "1.00" },
    { "look-alike keys after the real ones", R"(out_trade_no="O-1"&total_fee="1.00"&out_trade_no_x="O-9"&total_fee2="0.01")", "O-1", "1.00" },
    // A key stated twice states nothing: the payment service may take the other one.
    { "the number twice", R"(out_trade_no="O-1"&total_fee="1.00"&out_trade_no="O-9")", "", "1.00" },
    { "the amount twice", R"(out_trade_no="O-1"&total_fee="1.00"&total_fee="0.01")", "O-1", "" },
    { "the amount twice alike", R"(total_fee="1.00"&out_trade_no="O-1"&total_fee="1.00")", "O-1", "" },
    { "the amount twice, once with blanks", R"(total_fee="1.00"&out_trade_no="O-1"& total_fee =0.01)", "O-1", "" },
};

} // namespace

TEST(PaymentClientTest, TheOrderStringStatesTheNumberAndAmountOnlyWhereItStatesThemOnce)
{
    for (const OrderRow& row : kOrders) {
        SCOPED_TRACE(row.name);
        const QString order = QString::fromUtf8(row.order);
        EXPECT_EQ(PaymentClient::valueOfOrderString(order, PaymentClient::kOrderNumberKey), QString::fromUtf8(row.number));
        EXPECT_EQ(PaymentClient::valueOfOrderString(order, PaymentClient::kAmountKey), QString::fromUtf8(row.amount));
    }
}
