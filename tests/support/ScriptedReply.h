// What the test server answers to one request: the bytes of the reply and how they are delivered.
#pragma once

#include "ReplyGate.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>

struct ScriptedReply
{
    // How the connection misbehaves. MidBody announces the full Content-Length, sends half of the
    // body and closes, the way a flaky mobile network truncates a download. Stall sends the same
    // half and then nothing more, keeping the connection open, as a server that hangs.
    enum class Drop { None, BeforeReply, MidBody, Stall };

    QByteArray body;
    QByteArray contentType = "text/html";
    int status = 200;
    int delayMs = 0;
    Drop drop = Drop::None;
    // Sent after the standard headers; a header of the same name (any case) replaces the standard
    // one, so a test can send e.g. a lying Content-Length or "Connection: close".
    QList<QPair<QByteArray, QByteArray>> extraHeaders = {};

    // A body written a piece at a time, `bytes` every `intervalMs`, as a server that drips its
    // answer sends it; the next reply on the connection waits until the last piece is out. An
    // endless one announces no length ("Connection: close") and sends the body over and over
    // until the client goes. Off while `bytes` is 0. A chunked one announces no length either and
    // sends each piece as one chunk ("Transfer-Encoding: chunked"), keeping the connection.
    struct Trickle
    {
        int bytes = 0;
        int intervalMs = 0;
        bool endless = false;
        bool chunked = false;
        // Sent once, before the body's first piece (an endless reply's: no length counts it): the
        // start of a stream whose body follows.
        QByteArray lead = {};
    };
    Trickle trickle = {};

    // Held until the gate opens (after `delayMs`, if any); the replies after it on the same
    // connection wait behind it. A gate that is gone holds nothing.
    QPointer<ReplyGate> gate = {};
};
