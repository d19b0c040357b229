#pragma once

#include <QJsonValue>
#include <QString>

// One postal address of the user, with the height its text needs across the screen (the width
// less 10-point margins, in the system font of 16 points). The address and post code are kept as
// sent, the id in its text form ("(null)" when missing), the "common" mark as sent.
struct AddressModel
{
    QString addressStr;
    QString userAddressId;
    QString postCode;
    QString commonState;
    double addressStrHeight = 0;

    // Note the name, which differs from the other records' instanceFromDict.
    static AddressModel instanceFromDic(const QJsonValue& value);
    // Anything but an object leaves the record untouched.
    void setAttributeFromDic(const QJsonValue& value);

    static constexpr double kAddressFontSize = 16;
};
