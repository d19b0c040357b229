// End to end against a live origin as the rooms have one: Debian's nginx with the RTMP module,
// fed over RTMP by the fixtures tool, serving the HLS stream it cuts from the feed. The test
// writes the configuration, starts both programs and ends both by their ids.
#include "MachineLoad.h"
#include "PlayerTestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kNginx = QStringLiteral("/usr/sbin/nginx");
const QString kRtmpModule = QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so");

// A loopback port free now: nginx cannot be told to take any and report it.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QByteArray configuration(const QString& prefix, quint16 rtmpPort, quint16 httpPort)
{
    const QByteArray root = prefix.toUtf8();
    // One process without workers: nothing changes user, so the HLS folder is written by the
    // same user that made it, root or not.
    return "load_module " + kRtmpModule.toUtf8()
           + ";\n"
             "daemon off;\n"
             "master_process off;\n"
             "error_log "
           + root
           + "/error.log warn;\n"
             "pid "
           + root
           + "/nginx.pid;\n"
             "events { worker_connections 64; }\n"
             "rtmp {\n"
             "  server {\n"
             "    listen 127.0.0.1:"
           + QByteArray::number(rtmpPort)
           + ";\n"
             "    application live {\n"
             "      live on;\n"
             "      hls on;\n"
             "      hls_path "
           + root
           + "/hls;\n"
             "      hls_fragment 1s;\n"
             "      hls_playlist_length 4s;\n"
             "      hls_cleanup off;\n"
             "    }\n"
             "  }\n"
             "}\n"
             "http {\n"
             "  access_log off;\n"
             "  client_body_temp_path "
           + root
           + "/body;\n"
             "  proxy_temp_path "
           + root
           + "/proxy;\n"
             "  fastcgi_temp_path "
           + root
           + "/fastcgi;\n"
             "  uwsgi_temp_path "
           + root
           + "/uwsgi;\n"
             "  scgi_temp_path "
           + root
           + "/scgi;\n"
             "  types { application/vnd.apple.mpegurl m3u8; video/mp2t ts; }\n"
             "  server {\n"
             "    listen 127.0.0.1:"
           + QByteArray::number(httpPort)
           + ";\n"
             "    location /hls/ { alias "
           + root
           + "/hls/; add_header Cache-Control no-cache; }\n"
             "  }\n"
             "}\n";
}

class LiveOriginEndToEndTest : public PlayerTestFixture
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(kNginx) || !QFileInfo::exists(kRtmpModule))
            GTEST_SKIP() << "nginx with the RTMP module is not installed (scripts/setup installs it)";
        PlayerTestFixture::SetUp();
        ASSERT_TRUE(prefix.isValid());
        QDir(prefix.path()).mkpath(QStringLiteral("hls"));
        rtmpPort = freePort();
        httpPort = freePort();
        QFile config(prefix.filePath(QStringLiteral("nginx.conf")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(configuration(prefix.path(), rtmpPort, httpPort));
        config.close();

        nginx.setProcessChannelMode(QProcess::ForwardedChannels);
        nginx.start(kNginx, { QStringLiteral("-p"), prefix.path(), QStringLiteral("-c"), config.fileName(), QStringLiteral("-e"),
                                prefix.filePath(QStringLiteral("error.log")) });
        ASSERT_TRUE(nginx.waitForStarted(5000));
        ASSERT_TRUE(waitUntil(
            [&] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, httpPort);
                return probe.waitForConnected(100);
            },
            5000))
            << errorLog().toStdString();
    }

    void TearDown() override
    {
        PlayerTestFixture::TearDown();
        if (feed)
            MediaFixtureFiles::endLive(*feed, 3000);
        if (nginx.state() != QProcess::NotRunning) {
            // By its id: a quick stop, then for sure.
            ::kill(pid_t(nginx.processId()), SIGTERM);
            if (!nginx.waitForFinished(3000)) {
                ::kill(pid_t(nginx.processId()), SIGKILL);
                nginx.waitForFinished(1000);
            }
        }
    }

    QString errorLog() const
    {
        QFile log(prefix.filePath(QStringLiteral("error.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QTemporaryDir prefix;
    quint16 rtmpPort = 0;
    quint16 httpPort = 0;
    QProcess nginx;
    std::unique_ptr<QProcess> feed;
};

TEST_F(LiveOriginEndToEndTest, PlaysTheOriginsHlsAndStallsWhenTheFeedStops)
{
    feed = MediaFixtureFiles::startRtmpFeed(QStringLiteral("rtmp://127.0.0.1:%1/live/stream").arg(rtmpPort));
    const QString playlist = prefix.filePath(QStringLiteral("hls/stream.m3u8"));
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile file(playlist);
            return file.open(QIODevice::ReadOnly) && file.readAll().count("#EXTINF") >= 2;
        },
        MachineLoad::scaled(10000)))
        << errorLog().toStdString();

    FFmpegStreamPlayer* played = makePlayer(QStringLiteral("http://127.0.0.1:%1/hls/stream.m3u8").arg(httpPort));
    played->prepare();
    played->play();
    ASSERT_TRUE(waitForEvent(QStringLiteral("state:playing"), MachineLoad::scaled(8000))) << events.join(' ').toStdString();
    EXPECT_EQ(played->duration(), 0.0);
    // Three seconds of pictures, their numbers rising.
    ASSERT_TRUE(waitUntil([&] { return paints->numbers.size() >= 75; }, MachineLoad::scaled(6000))) << events.join(' ').toStdString();
    EXPECT_TRUE(std::is_sorted(paints->numbers.begin(), paints->numbers.end()));
    EXPECT_FALSE(finished());

    ASSERT_TRUE(MediaFixtureFiles::endLive(*feed));
    const auto stalledSeen = [&] {
        return std::any_of(events.cbegin(), events.cend(),
            [](const QString& event) { return event.startsWith(QLatin1String("load:")) && (event.mid(5).toInt() & StreamPlayer::LoadStateStalled); });
    };
    // The feed's end reaches the player through nginx cutting its last segment and the player
    // reading to it, both of which slow down with the machine.
    EXPECT_TRUE(waitUntil(stalledSeen, MachineLoad::scaled(3000))) << events.join(' ').toStdString();
    if (finished()) {
        EXPECT_TRUE(events.contains(QStringLiteral("finish:0")) || events.contains(QStringLiteral("finish:1")));
    }
}

} // namespace
