/*
 * Sets up, for each player test, a local server that serves the fixture folder under "streams/"
 * and a window shown 320 × 180. makePlayer then builds an FFmpegStreamPlayer, places its view in
 * that window, records its paints and subscribes to its notifications. Each notification appends
 * one string to `events`, so tests assert on order with waitForEvent, finished and stateEvents.
 * TearDown shuts the player down and releases it before the window.
 */
#pragma once

#include "FrameNumbers.h"
#include "MediaFixtureFiles.h"
#include "TestServer.h"
#include "WaitUntil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/FFmpegStreamPlayer.h"
#include "platform/media/StreamPlayerView.h"
#include "platform/ui/View.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A player of the scripted server's streams, its view shown 320 × 180 in a window (frame for
// frame the size of the fixtures' pictures), its notifications written down in order:
// "prepared", "state:playing", "load:3", "buffering", "finish:0".
class PlayerTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The silent output, consuming samples at their rate, whatever the machine has.
        qputenv("MIRELO_AUDIO_OUTPUT", "null");
        // A fatal failure here stops the test before its body runs, so no test plays against a
        // server that is not listening.
        ASSERT_TRUE(server.listen());
        server.serveFolder(QStringLiteral("streams/"), MediaFixtureFiles::folder());
        window = std::make_unique<View>();
        window->setFrame(QRectF(0, 0, 320, 180));
        window->show();
    }

    void TearDown() override
    {
        // A test that never called makePlayer leaves `player` null, so shutDown is only called on
        // a player that was made.
        if (player)
            player->shutDown();
        player.reset();
        window.reset();
    }

    QString streamUrl(const QString& path) const { return server.baseUrl() + QStringLiteral("streams/") + path; }

    // The options the live room makes its player with.
    static StreamPlayerOptions roomOptions()
    {
        StreamPlayerOptions options = StreamPlayerOptions::defaults();
        options.setFormatOption(QStringLiteral("max_delay"), 250);
        options.setPlayerOption(QStringLiteral("framedrop"), 0);
        return options;
    }

    FFmpegStreamPlayer* makePlayer(const QString& address, const StreamPlayerOptions& options = roomOptions())
    {
        player = std::make_unique<FFmpegStreamPlayer>(address, options);
        StreamPlayerView* view = player->view();
        view->setParent(window.get());
        view->setFrame(QRectF(0, 0, 320, 180));
        view->show();
        // The recorder watches this view only; a later makePlayer call replaces it along with the
        // player.
        paints = std::make_unique<FrameNumbers::PaintRecorder>(view);
        // Subscriptions name the current player as sender, so notifications posted by any other
        // player never reach `events`.
        observe();
        return player.get();
    }

    static QString stateName(StreamPlayer::PlaybackState state)
    {
        switch (state) {
        case StreamPlayer::PlaybackState::Stopped:
            return QStringLiteral("stopped");
        case StreamPlayer::PlaybackState::Playing:
            return QStringLiteral("playing");
        case StreamPlayer::PlaybackState::Paused:
            return QStringLiteral("paused");
        case StreamPlayer::PlaybackState::Interrupted:
            return QStringLiteral("interrupted");
        case StreamPlayer::PlaybackState::SeekingForward:
            return QStringLiteral("seekingForward");
        case StreamPlayer::PlaybackState::SeekingBackward:
            return QStringLiteral("seekingBackward");
        }
        // A state outside the listed cases is written as "state:" with an empty name.
        return {};
    }

    void observe()
    {
        NotificationCenter* center = NotificationCenter::defaultCenter();
        QObject* sender = player.get();
        center->addObserver(
            &observer, StreamPlayer::preparedToPlayDidChangeNotification, [this](const Notification&) { events << QStringLiteral("prepared"); },
            sender);
        center->addObserver(
            &observer, StreamPlayer::playbackStateDidChangeNotification,
            [this](const Notification&) {
                events << QStringLiteral("state:") + stateName(player->playbackState());
                // This check runs only until it first succeeds: once a frame number is found on
                // screen (onScreen returns 0 or more) at a "playing" notification, later
                // notifications leave the flag true.
                if (player->playbackState() == StreamPlayer::PlaybackState::Playing && !playingFrameShown)
                    playingFrameShown = FrameNumbers::onScreen(player->view()) >= 0;
            },
            sender);
        center->addObserver(
            &observer, StreamPlayer::loadStateDidChangeNotification,
            [this](const Notification&) { events << QStringLiteral("load:%1").arg(player->loadState()); }, sender);
        center->addObserver(
            &observer, StreamPlayer::bufferingDidChangeNotification, [this](const Notification&) { events << QStringLiteral("buffering"); }, sender);
        center->addObserver(
            &observer, StreamPlayer::playbackDidFinishNotification,
            [this](const Notification& notification) {
                // A notification without the reason key reads as 0, so it is recorded as
                // "finish:0".
                events << QStringLiteral("finish:%1").arg(notification.userInfo.value(StreamPlayer::finishReasonKey).toInt());
            },
            sender);
    }

    bool waitForEvent(const QString& event, int timeoutMs = 5000)
    {
        // The whole list is searched, so an event posted before this call also counts and the wait
        // returns at once.
        return waitUntil([&] { return events.contains(event); }, timeoutMs);
    }
    bool finished() const { return events.filter(QStringLiteral("finish:")).size() > 0; }
    // The events without the load-state ones, which come and go with the network.
    QStringList stateEvents() const
    {
        QStringList kept;
        for (const QString& event : events) {
            // For example, "prepared load:3 buffering state:playing" is kept as "prepared
            // state:playing".
            if (!event.startsWith(QLatin1String("load:")) && event != QLatin1String("buffering"))
                kept << event;
        }
        return kept;
    }

    TestServer server;
    std::unique_ptr<View> window;
    std::unique_ptr<FFmpegStreamPlayer> player;
    std::unique_ptr<FrameNumbers::PaintRecorder> paints;
    // All subscriptions are registered under this one object, which acts as the observer token.
    QObject observer;
    QStringList events;
    // Whether a frame of ours was on screen when "playing" was posted.
    bool playingFrameShown = false;
};
