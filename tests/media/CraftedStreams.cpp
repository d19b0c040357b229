#include "CraftedStreams.h"

#include <QtEndian>

#include <algorithm>

namespace CraftedStreams {

namespace {

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray be16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray box(const char* type, const QByteArray& payload) { return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload; }
QByteArray fullBox(const char* type, quint32 versionAndFlags, const QByteArray& payload) { return box(type, be32(versionAndFlags) + payload); }
QByteArray zeros(int count) { return QByteArray(count, '\0'); }

QByteArray unityMatrix()
{
    return be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x10000) + be32(0) + be32(0) + be32(0) + be32(0x40000000);
}

// An edit list of `repeats` entries, each playing the track's `duration` from its start.
QByteArray editsRepeating(quint32 duration, quint32 repeats)
{
    QByteArray entries;
    for (quint32 i = 0; i < repeats; ++i)
        entries += be32(duration) + be32(0) + be16(1) + be16(0);
    return box("edts", fullBox("elst", 0, be32(repeats) + entries));
}

// How a track's sample table is laid out beyond its count.
struct TrackShape
{
    quint32 repeats = 0;
    // The box type the sample sizes are moved into, out of the sample table; none keeps them there.
    const char* sizesInside = nullptr;
    // Boxes written after the track's media box.
    QByteArray after;
};

// The sample sizes inside a box of `type` placed in the track: the demuxer reads every box of the
// index by its type wherever it stands. A "meta" box has a version and a handler before its
// boxes; "schi" stands inside the "sinf" it belongs to.
QByteArray sizesInside(const char* type, const QByteArray& stsz)
{
    const QByteArray name(type);
    if (name == "meta")
        return fullBox("meta", 0, fullBox("hdlr", 0, be32(0) + "mdir" + zeros(12) + zeros(1)) + stsz);
    if (name == "schi")
        return box("sinf", box("schi", stsz));
    return box(type, stsz);
}

// A 16 × 16 MPEG-4 video track of `samples` one-byte samples, all in one chunk, at 25 a second.
QByteArray trackDeclaring(quint32 id, quint32 samples, const TrackShape& shape = {})
{
    const QByteArray tkhd = fullBox("tkhd", 3,
        be32(0) + be32(0) + be32(id) + be32(0) + be32(samples) + zeros(8) + be16(0) + be16(0) + be16(0) + be16(0) + unityMatrix() + be32(16 << 16)
            + be32(16 << 16));
    const QByteArray mdhd = fullBox("mdhd", 0, be32(0) + be32(0) + be32(25) + be32(samples) + be16(0x55c4) + be16(0));
    const QByteArray hdlr = fullBox("hdlr", 0, be32(0) + "vide" + zeros(12) + zeros(1));
    const QByteArray vmhd = fullBox("vmhd", 1, zeros(8));
    const QByteArray dinf = box("dinf", fullBox("dref", 0, be32(1) + fullBox("url ", 1, {})));
    const QByteArray mp4v = box("mp4v",
        zeros(6) + be16(1) + zeros(16) + be16(16) + be16(16) + be32(0x480000) + be32(0x480000) + be32(0) + be16(1) + zeros(32) + be16(24) + be16(0xffff));
    const QByteArray stsz = fullBox("stsz", 0, be32(1) + be32(samples));
    const QByteArray stbl = box("stbl",
        fullBox("stsd", 0, be32(1) + mp4v) + fullBox("stts", 0, be32(1) + be32(samples) + be32(1))
            + fullBox("stsc", 0, be32(1) + be32(1) + be32(samples) + be32(1)) + (shape.sizesInside ? QByteArray() : stsz)
            + fullBox("stco", 0, be32(1) + be32(0)));
    const QByteArray edits = shape.repeats > 0 ? editsRepeating(samples, shape.repeats) : QByteArray();
    const QByteArray moved = shape.sizesInside ? sizesInside(shape.sizesInside, stsz) : QByteArray();
    return box("trak", tkhd + edits + box("mdia", mdhd + hdlr + box("minf", vmhd + dinf + stbl)) + moved + shape.after);
}

QByteArray fileType() { return box("ftyp", QByteArray("isom") + be32(512) + "isommp41"); }

QByteArray movieHeader(quint32 trackCount, quint32 duration)
{
    return fullBox("mvhd", 0,
        be32(0) + be32(0) + be32(25) + be32(duration) + be32(0x10000) + be16(0x100) + zeros(10) + unityMatrix() + zeros(24) + be32(trackCount + 1));
}

// `count` one-sample tracks.
QByteArray tracks(int count)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += trackDeclaring(quint32(i + 1), 1);
    return all;
}

QByteArray mp4Of(const QByteArray& tracks, quint32 trackCount, quint32 duration)
{
    return fileType() + box("moov", movieHeader(trackCount, duration) + tracks) + box("mdat", zeros(16));
}

} // namespace

QByteArray masterOf(int variants) { return "#EXTM3U\n" + QByteArray("#EXT-X-STREAM-INF:\na\n").repeated(variants); }

QByteArray masterNamingItself(const QByteArray& address, int variants)
{
    return "#EXTM3U\n" + ("#EXT-X-STREAM-INF:BANDWIDTH=1\n" + address + "\n").repeated(variants);
}

QByteArray mp4Declaring(const QList<quint32>& samples)
{
    QByteArray tracks;
    quint32 longest = 0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        tracks += trackDeclaring(quint32(i + 1), samples[i]);
        longest = std::max(longest, samples[i]);
    }
    return mp4Of(tracks, quint32(samples.size()), longest);
}

QByteArray mp4RepeatingEdits(quint32 samples, quint32 repeats)
{
    TrackShape shape;
    shape.repeats = repeats;
    return mp4Of(trackDeclaring(1, samples, shape), 1, samples * repeats);
}

QByteArray mp4DeclaringInside(const char* type, quint32 samples)
{
    TrackShape shape;
    shape.sizesInside = type;
    return mp4Of(trackDeclaring(1, samples, shape), 1, samples);
}

QByteArray mp4CompressedIndex(quint32 samples)
{
    const QByteArray moov = box("moov", movieHeader(1, samples) + trackDeclaring(1, samples));
    // qCompress writes the uncompressed size, big-endian, before the zlib stream, as "cmvd" has it.
    const QByteArray compressed = box("cmov", box("dcom", "zlib") + box("cmvd", qCompress(moov, 9)));
    return fileType() + box("moov", compressed) + box("mdat", zeros(16));
}

QByteArray mp4TracksAndReferences(int trackCount, int references)
{
    QByteArray entries;
    for (int i = 0; i < references; ++i)
        entries += be32(100) + be32(25) + be32(0x90000000);
    const QByteArray sidx = fullBox("sidx", 0, be32(1) + be32(1000) + be32(0) + be32(0) + be16(0) + be16(quint16(references)) + entries);
    return fileType() + box("moov", movieHeader(quint32(trackCount), 1) + tracks(trackCount)) + sidx + box("mdat", zeros(16));
}

QByteArray mp4EmptyFragments(int trackCount, int fragments)
{
    return fileType() + box("moov", movieHeader(quint32(trackCount), 1) + tracks(trackCount)) + box("moof", {}).repeated(fragments)
        + box("mdat", zeros(16));
}

QByteArray mp4EncryptedSamples(quint32 samples)
{
    // Protected, no IV of a sample's own, a 16-byte key id and a constant 16-byte IV.
    const QByteArray tenc = fullBox("tenc", 0, zeros(2) + QByteArray(1, '\x01') + zeros(1) + zeros(16) + QByteArray(1, '\x10') + zeros(16));
    const QByteArray sinf = box("sinf", fullBox("schm", 0, QByteArray("cenc") + be32(0x10000)) + box("schi", tenc));
    const QByteArray senc = fullBox("senc", 0, be32(samples));
    TrackShape shape;
    shape.after = sinf + senc;
    return mp4Of(trackDeclaring(1, 1, shape), 1, 1);
}

QByteArray livePlaylistWithUnusedMaps(const QList<QByteArray>& segments, int maps)
{
    QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (const QByteArray& segment : segments)
        playlist += "#EXTINF:1.0,\n" + segment + "\n";
    return playlist + QByteArray("#EXT-X-MAP:URI=\"init.mp4\"\n").repeated(maps);
}

} // namespace CraftedStreams
