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

// mp4Declaring({ samples }) with the sample sizes moved out of the sample table into a box of
// `type` ("udta", "meta", "tref", "mvex", "dinf", "sinf" or "schi") in the track: the demuxer
// reads them there as well.
QByteArray mp4DeclaringInside(const char* type, quint32 samples);

// mp4Declaring({ samples }) with its index compressed ("cmov", zlib): a few hundred bytes that
// inflate to the same index.
QByteArray mp4CompressedIndex(quint32 samples);

// An MP4 file of `tracks` one-sample tracks followed by a segment index ("sidx") of `references`
// references.
QByteArray mp4TracksAndReferences(int tracks, int references);

// An MP4 file of `tracks` one-sample tracks followed by `fragments` empty movie fragments
// ("moof"): the demuxer keeps an index entry for every fragment and track.
QByteArray mp4EmptyFragments(int tracks, int fragments);

// An MP4 file of one encrypted track ("cenc", one constant IV) whose sample encryption box
// ("senc") declares `samples` samples in its four-byte count: the demuxer keeps a record for each.
QByteArray mp4EncryptedSamples(quint32 samples);

// A live HLS playlist (no end) of one-second `segments`, followed by `maps` initialization
// sections ("EXT-X-MAP") that no segment uses: the demuxer keeps each on every reload.
QByteArray livePlaylistWithUnusedMaps(const QList<QByteArray>& segments, int maps);

} // namespace CraftedStreams
