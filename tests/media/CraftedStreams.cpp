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

// A 16 × 16 MPEG-4 video track of `samples` one-byte samples, all in one chunk, at 25 a second.
QByteArray trackDeclaring(quint32 id, quint32 samples, quint32 repeats = 0)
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
    const QByteArray stbl = box("stbl",
        fullBox("stsd", 0, be32(1) + mp4v) + fullBox("stts", 0, be32(1) + be32(samples) + be32(1))
            + fullBox("stsc", 0, be32(1) + be32(1) + be32(samples) + be32(1)) + fullBox("stsz", 0, be32(1) + be32(samples))
            + fullBox("stco", 0, be32(1) + be32(0)));
    const QByteArray edits = repeats > 0 ? editsRepeating(samples, repeats) : QByteArray();
    return box("trak", tkhd + edits + box("mdia", mdhd + hdlr + box("minf", vmhd + dinf + stbl)));
}

QByteArray mp4Of(const QByteArray& tracks, quint32 trackCount, quint32 duration)
{
    const QByteArray mvhd = fullBox("mvhd", 0,
        be32(0) + be32(0) + be32(25) + be32(duration) + be32(0x10000) + be16(0x100) + zeros(10) + unityMatrix() + zeros(24) + be32(trackCount + 1));
    return box("ftyp", QByteArray("isom") + be32(512) + "isommp41") + box("moov", mvhd + tracks) + box("mdat", zeros(16));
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

QByteArray mp4RepeatingEdits(quint32 samples, quint32 repeats) { return mp4Of(trackDeclaring(1, samples, repeats), 1, samples * repeats); }

} // namespace CraftedStreams
