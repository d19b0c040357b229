// Tests of the demo server run it in-process on a free loopback port and talk to it through the
// application's own HTTP client, pointed at it the way the demo run does (MIRELO_API_BASE and
// MIRELO_MEDIA_BASE), so a reply the application would refuse fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <memory>

#include "demo/server/DemoServer.h"
#include "platform/net/HttpError.h"

class DemoServerTest : public ::testing::Test
{
public:
    using Params = QMap<QString, QString>;

    struct Reply
    {
        bool answered = false; // the client decoded a JSON object
        QJsonObject json;
        HttpError error;

        int errorcode() const { return json.value(QStringLiteral("errorcode")).toInt(-1); }
        QString message() const { return json.value(QStringLiteral("message")).toString(); }
        QJsonValue datastr() const { return json.value(QStringLiteral("datastr")); }
    };

    struct Fetched
    {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        QByteArray contentTypeOptions; // X-Content-Type-Options
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a server of its own with the given options (the fixture's server runs with defaults).
    static std::unique_ptr<DemoServer> startServer(const DemoOptions& options = {});

    Reply get(const QString& action, const Params& params = {}) const;
    Reply post(const QString& action, const Params& params) const;
    // Any address answered with JSON, through the same client.
    static Reply getUrl(const QString& url, const Params& params = {});
    static Reply postUrl(const QString& url, const Params& params = {});
    // The raw answer of an address (pictures, uploaded files), asked with `method` and the
    // headers given.
    static Fetched fetch(const QString& url, const QByteArray& method = "GET", const QList<QPair<QByteArray, QByteArray>>& headers = {});

    // Logs the demo account in and returns its session token.
    QString logInDemoAccount() const;
    static QString transferForm(const QString& password);

public:
    static const QString kDemoPhone;
    static const QString kDemoPassword;

protected:
    std::unique_ptr<DemoServer> server;
};
