#pragma once

#include <QByteArray>
#include <QList>

// Streams that declare far more than they hold, as a hostile server writes them: each is a few
// bytes or kilobytes, and FFmpeg's demuxers allocate for what it declares.
namespace CraftedStreams {

// A master playlist of `variants` lines of 21 bytes, each naming a variant "a": the HLS demuxer
// keeps a record of about 10 KB for each.
QByteArray masterOf(int variants);

// A master playlist whose `variants` variants are all itself, at `address`: each reading of a
// variant reads the master again.
QByteArray masterNamingItself(const QByteArray& address, int variants);

// An MP4 file of one 16 × 16 video track per count, each of that many one-byte samples in one
// chunk, its index in front of 16 bytes of media data. The demuxer builds its index from the
// counts, 24 bytes a sample.
QByteArray mp4Declaring(const QList<quint32>& samples);

// An MP4 file of one track of `samples` samples whose edit list plays them all `repeats` times:
// the demuxer's index holds every repeat.
QByteArray mp4RepeatingEdits(quint32 samples, quint32 repeats);

} // namespace CraftedStreams
