// A picture format of the tests' own, read by an image plugin linked into the test executable:
// its files are a PNG's signature and a tag followed by a colour's name, read as an 8 x 8 field
// of that colour by the plugin, which claims them as PNGs. While the format is held, every read
// waits until it is let go (five seconds at most), so that a test can watch the application while
// one of its pictures is being decoded, and see on which thread; a read whose device stops
// answering meanwhile (a decode stopped) gives up at once.
#pragma once

#include <QByteArray>
#include <QColor>

namespace HeldPictureFormat {

QByteArray file(const QColor& color);

// Reads from now on wait until letGo(); the counts below start again from zero.
void hold();
void letGo();

int readsBegun();
int readsWaiting();
// Reads given up because their device stopped answering.
int readsStopped();
bool readOnMainThread();

} // namespace HeldPictureFormat
