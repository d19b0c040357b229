/*
 * Turns the command line into a running demo server. It parses and checks the options, warns about
 * a non-loopback address, optionally deletes the saved state, then creates and loads the server.
 * It prints each verification code, listens, optionally starts the video and prints "LISTENING
 * <port>". On failure the returned Started holds exit code 2 for bad arguments or 1 for content or
 * listening errors, and on success it holds the server.
 */
#include "demo/server/DemoLaunch.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

DemoLaunch::Started DemoLaunch::start(const QStringList& arguments, const QString& stateFile)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mirelo demo API and media server"));
    parser.addHelpOption();
    const QCommandLineOption port(
        QStringLiteral("port"), QStringLiteral("Port to listen on; 0 takes a free one."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption host(
        QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption data(
        QStringLiteral("data"), QStringLiteral("Folder of the sample content."), QStringLiteral("DIR"), DemoOptions::defaultDataDir());
    const QCommandLineOption token(QStringLiteral("upload-token"), QStringLiteral("Access token of the media upload server."),
        QStringLiteral("TOKEN"), DemoOptions::defaultUploadToken());
    const QCommandLineOption ttl(
        QStringLiteral("session-ttl"), QStringLiteral("Seconds a session lives; 0 = until logout."), QStringLiteral("SECONDS"), QStringLiteral("0"));
    const QCommandLineOption noStreams(QStringLiteral("no-streams"), QStringLiteral("Make no demo video under /streams/."));
    const QCommandLineOption fresh(QStringLiteral("fresh"), QStringLiteral("Start without the accounts kept from earlier runs."));
    parser.addOptions({ port, host, data, token, ttl, noStreams, fresh });
    // QCommandLineParser::process ends the program itself for --help and for unknown options.
    parser.process(arguments);

    Started started;
    bool portOk = false;
    // Port 0 lets the system choose. toUInt rejects signs and non-digits, so "-1" or "80x" fail.
    const uint portNumber = parser.value(port).toUInt(&portOk);
    bool ttlOk = false;
    const int ttlSeconds = parser.value(ttl).toInt(&ttlOk);
    // Only a literal address is accepted. A name such as "localhost" gives a null address and is
    // rejected below.
    const QHostAddress address(parser.value(host));
    // For example, --port 70000 or --session-ttl -5 stops here with exit code 2.
    if (!portOk || portNumber > 65535 || !ttlOk || ttlSeconds < 0 || address.isNull()) {
        std::fprintf(stderr, "mirelo-demo-server: bad --port, --host or --session-ttl\n");
        started.exitCode = 2;
        return started;
    }

    // The demo hands every verification code to whoever asks for it, so that anybody who reaches
    // it can take over any account: said at once when it can be reached from elsewhere.
    if (!address.isLoopback()) {
        std::fprintf(stderr,
            "mirelo-demo-server: warning: listening on %s, beyond this machine. Anyone who can reach it can read the verification codes "
            "it sends (they are in its replies) and so reset the password of any demo account. Its admin requests (/admin/...) answer "
            "this machine only. Use --host 127.0.0.1 unless other devices must reach it.\n",
            qPrintable(address.toString()));
    }

    DemoOptions options;
    options.dataDir = parser.value(data);
    options.uploadToken = parser.value(token);
    options.sessionTtlSeconds = ttlSeconds;
    options.stateFile = stateFile;
    // The state file is removed before the server is built so that load() cannot read it. If it
    // cannot be removed, the run continues with a warning.
    if (parser.isSet(fresh) && QFile::exists(options.stateFile) && !QFile::remove(options.stateFile))
        std::fprintf(stderr, "mirelo-demo-server: warning: cannot remove %s\n", qPrintable(options.stateFile));
    auto server = std::make_unique<DemoServer>(options);
    // A failed load is fatal. After a successful load, the same errors are still printed, as
    // warnings.
    if (!server->load()) {
        for (const QString& error : server->loadErrors())
            std::fprintf(stderr, "mirelo-demo-server: %s\n", qPrintable(error));
        std::fprintf(stderr, "mirelo-demo-server: no usable content in %s\n", qPrintable(options.dataDir));
        started.exitCode = 1;
        return started;
    }
    for (const QString& error : server->loadErrors())
        std::fprintf(stderr, "mirelo-demo-server: warning: %s\n", qPrintable(error));

    // The demo sends no text messages: each verification code shows here, in the demo's own
    // terminal, so that a registration can be finished. Only codes: never passwords or tokens.
    QObject::connect(server.get(), &DemoServer::codeIssued, [](const QString& phone, const QString& code) {
        std::printf("code for %s: %s\n", qPrintable(phone), qPrintable(code));
        std::fflush(stdout);
    });

    // listen() returns the port actually bound, or 0 on failure. With --port 0 this is how the
    // chosen port becomes known.
    const quint16 listening = server->listen(address, quint16(portNumber));
    if (listening == 0) {
        std::fprintf(stderr, "mirelo-demo-server: cannot listen on %s:%u\n", qPrintable(address.toString()), portNumber);
        started.exitCode = 1;
        return started;
    }
    // The demo video: made at start, the live stream written for as long as the server runs.
    if (!parser.isSet(noStreams) && !server->startStreams())
        std::fprintf(stderr, "mirelo-demo-server: built without FFmpeg: no video under /streams/\n");
    // This line on stdout reports the bound port to whoever launched the server. The flush makes
    // it appear at once even when stdout is a pipe.
    std::printf("LISTENING %u\n", unsigned(listening));
    std::fflush(stdout);
    started.server = std::move(server);
    return started;
}
