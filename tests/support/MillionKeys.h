// A reply near the size limit whose payload is one object of a million keys, the first 700,000
// of them twice (16 MB): reading it costs Qt's parser about a second of work and some 150 MB.
#pragma once

#include <QByteArray>

inline QByteArray millionKeysReply()
{
    constexpr int kKeys = 1'000'000;
    constexpr int kTwice = 700'000;
    QByteArray body = R"({"errorcode":0,"message":"","datastr":{)";
    body.reserve(16 * 1024 * 1024);
    for (int i = 0; i < kKeys + kTwice; ++i)
        body += '"' + QByteArray::number(i % kKeys, 36) + R"(":0,)";
    body.chop(1);
    body += "}}";
    return body;
}
