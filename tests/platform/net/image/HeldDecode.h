// Decodes the tests can hold open: a downloader given reading() reads the pictures made by
// file() only once they are let go (kPatienceMs at most), so that a test can watch the
// application while one of its pictures is being decoded, and see on which thread. While it waits,
// the read looks at its bytes as a decoder reading on would: once they refuse to be read (the
// decode stopped), it gives up at once. Every other picture is read as usual.
#pragma once

#include <QByteArray>
#include <QColor>

#include "platform/net/image/ImageDownloader.h"

namespace HeldDecode {

// The longest a held read waits, and the bound of every wait for what the decoding threads do:
// no load reaches it short of a hang. A hold that ended on its own while a test still watched
// would let the decodes waiting behind it run, and the test see what it never asked for.
constexpr int kPatienceMs = 300000;

// A PNG of a 7 x 5 field of the colour, marked to be held by its size.
QByteArray file(const QColor& color);
ImageDownloader::Reading reading();
// Holds as reading() does, but never looks at its bytes while it waits, as a decoder that took
// the whole file at its first read: no stop reaches it.
ImageDownloader::Reading deafReading();

// Reads from now on wait until letGo(); the counts below start again from zero.
void hold();
void letGo();

int readsBegun();
int readsWaiting();
// Reads given up because their bytes stopped answering.
int readsStopped();
bool readOnMainThread();

} // namespace HeldDecode
