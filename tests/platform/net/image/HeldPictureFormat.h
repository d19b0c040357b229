// A picture format of the tests' own, read by an image plugin linked into the test executable:
// its files are a tag followed by a colour's name, read as an 8 x 8 field of that colour. While the
// format is held, every read waits until it is let go (five seconds at most), so that a test can
// watch the application while one of its pictures is being decoded, and see on which thread.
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
bool readOnMainThread();

} // namespace HeldPictureFormat
