/*
 * Encodes test media with libav: pictures that carry their frame number as a FrameMark and a
 * steady 1 kHz tone, written as VOD or live HLS, MP4 with both tracks or one, MPEG-TS with the
 * pictures placed late, or an FLV feed to an RTMP address. Each public function configures one
 * Writer and calls run() once. run() calls setUp() to build the muxer, the encoders and the
 * output, then alternates sound and picture frames by their times. send() passes each encoded
 * packet to the muxer or holds it back, and finish() writes any held pictures and then the
 * trailer. The setters must be called before run().
 */
#include "MediaFixtures.h"

#include "FrameMark.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <thread>

namespace MediaFixtures {
namespace {

// With a video time base of 1/25, a frame's number is its pts, and a GOP of 25 frames gives one
// key frame per second.
constexpr int kFrameRate = 25;
// Also the audio time base, so the sound clock counts samples.
constexpr int kSampleRate = 44100;
constexpr double kToneHz = 1000;

// The readable message for a libav error code, used by fail().
std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One output stream: its encoder and the muxer's stream.
struct Track
{
    // Owned by the Writer and freed in its destructor; the stream belongs to the muxer context.
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    // One frame reused for every encode, refilled after av_frame_make_writable.
    AVFrame* frame = nullptr;
    // For video this counts frames; for audio it counts samples.
    int64_t next = 0; // in the encoder's time base
};

class Writer
{
public:
    // The libav free functions accept null, so this cleans up after a setUp() that failed partway.
    // The file is closed only if setUp() opened it.
    ~Writer()
    {
        // Pictures still held here come from a run that failed before finish().
        for (AVPacket* picture : m_heldPictures)
            av_packet_free(&picture);
        for (Track* track : { &m_video, &m_audio }) {
            avcodec_free_context(&track->encoder);
            av_frame_free(&track->frame);
        }
        av_packet_free(&m_packet);
        if (m_output) {
            // A muxer with AVFMT_NOFILE does its own I/O, so pb was never opened here.
            if (m_opened && !(m_output->oformat->flags & AVFMT_NOFILE))
                avio_closep(&m_output->pb);
            avformat_free_context(m_output);
        }
    }

    // Sound alone: no picture track at all.
    void setSoundOnly(bool soundOnly) { m_soundOnly = soundOnly; }
    // Pictures alone: no sound track at all.
    void setPicturesOnly(bool picturesOnly) { m_picturesOnly = picturesOnly; }
    // Each picture written this many seconds of sound later than its time (0: interleaved).
    void setPicturesBehind(double seconds) { m_picturesBehind = seconds; }

    // `limitSeconds` < 0: until keepGoing says no; `realTime` paces frames by the wall clock.
    bool run(const char* format, const std::string& target, AVDictionary** muxerOptions, double limitSeconds, const KeepGoing& keepGoing,
        bool realTime, std::string* error)
    {
        if (!setUp(format, target, muxerOptions, error))
            return false;
        const auto start = std::chrono::steady_clock::now();
        // For example, 2.5 s gives llround(62.5) = 63 frames. A negative limit gives INT64_MAX, so
        // only keepGoing stops the loop.
        const int64_t lastFrame = limitSeconds >= 0 ? int64_t(std::llround(limitSeconds * kFrameRate)) : INT64_MAX;
        if (m_soundOnly) {
            // Whole encoder frames only, so the sound can run up to one frame past the limit.
            // keepGoing and realTime have no effect here.
            while (double(m_audio.next) / kSampleRate < limitSeconds) {
                if (!encodeAudio(error))
                    return false;
            }
            return flush(&m_audio, error) && finish(error);
        }
        while (m_video.next < lastFrame) {
            const double videoTime = double(m_video.next) / kFrameRate;
            const double audioTime = double(m_audio.next) / kSampleRate;
            // Sound is encoded while its clock is not ahead of the next picture, so it leads
            // slightly. Before frame 1 (0.04 s), audio frames are written until the sample clock
            // passes 0.04 s.
            if (!m_picturesOnly && audioTime <= videoTime) {
                if (!encodeAudio(error))
                    return false;
                continue;
            }
            // Checked only before each picture.
            if (keepGoing && !keepGoing())
                break;
            if (realTime)
                std::this_thread::sleep_until(start + std::chrono::duration<double>(videoTime));
            if (!encodeVideo(error))
                return false;
        }
        // Each encoder is drained before finish(), so all buffered packets reach the muxer before
        // the trailer.
        return flush(&m_video, error) && (m_picturesOnly || flush(&m_audio, error)) && finish(error);
    }

private:
    bool finish(std::string* error)
    {
        // An infinite limit releases every held picture.
        if (!writeHeldPictures(std::numeric_limits<double>::infinity(), error))
            return false;
        const int result = av_write_trailer(m_output);
        if (result < 0)
            return fail(error, "finishing the stream", result);
        return true;
    }

    static bool fail(std::string* error, const std::string& what, int code)
    {
        if (error)
            *error = what + ": " + errorText(code);
        return false;
    }

    bool setUp(const char* format, const std::string& target, AVDictionary** muxerOptions, std::string* error)
    {
        // The format name chooses the muxer, and the target also serves as its file name or URL.
        int result = avformat_alloc_output_context2(&m_output, nullptr, format, target.c_str());
        if (result < 0 || !m_output)
            return fail(error, "making the muxer", result);
        m_packet = av_packet_alloc();
        // The encoders are opened before avformat_write_header because the header needs each
        // stream's codec parameters.
        if (!m_packet || (!m_soundOnly && !addVideo(error)) || (!m_picturesOnly && !addAudio(error)))
            return false;
        if (!(m_output->oformat->flags & AVFMT_NOFILE)) {
            result = avio_open(&m_output->pb, target.c_str(), AVIO_FLAG_WRITE);
            if (result < 0)
                return fail(error, "opening " + target, result);
            m_opened = true;
        }
        // The muxer consumes the options it recognises.
        result = avformat_write_header(m_output, muxerOptions);
        if (result < 0)
            return fail(error, "writing the header", result);
        return true;
    }

    bool addVideo(std::string* error)
    {
        // libx264 comes first because the preset, tune and x264-params options below are for it.
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec)
            codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!codec)
            return fail(error, "no H.264 encoder", AVERROR_ENCODER_NOT_FOUND);
        AVCodecContext* encoder = m_video.encoder = avcodec_alloc_context3(codec);
        encoder->width = FrameMark::kWidth;
        encoder->height = FrameMark::kHeight;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->time_base = { 1, kFrameRate };
        encoder->framerate = { kFrameRate, 1 };
        // A key frame every second exactly: one-second segments and seeks to any second.
        encoder->gop_size = kFrameRate;
        encoder->keyint_min = kFrameRate;
        // Without B-frames, decode order is display order and dts follows the frame numbers, which
        // writeBehind relies on.
        encoder->max_b_frames = 0;
        encoder->bit_rate = 300000;
        // Muxers such as MP4 and FLV want the codec headers as extradata, not inside the stream.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(encoder->priv_data, "preset", "ultrafast", 0);
        av_opt_set(encoder->priv_data, "tune", "zerolatency", 0);
        // With scenecut off, the per-frame mark changes can't add extra key frames between the
        // once-a-second ones.
        av_opt_set(encoder->priv_data, "x264-params", "scenecut=0", 0);
        int result = avcodec_open2(encoder, codec, nullptr);
        if (result < 0)
            return fail(error, "opening the H.264 encoder", result);
        m_video.stream = avformat_new_stream(m_output, nullptr);
        // Only a request: the muxer may change it in avformat_write_header, which is why send()
        // rescales timestamps.
        m_video.stream->time_base = encoder->time_base;
        avcodec_parameters_from_context(m_video.stream->codecpar, encoder);
        m_video.frame = av_frame_alloc();
        m_video.frame->format = encoder->pix_fmt;
        m_video.frame->width = encoder->width;
        m_video.frame->height = encoder->height;
        result = av_frame_get_buffer(m_video.frame, 0);
        if (result < 0)
            return fail(error, "a picture buffer", result);
        return true;
    }

    bool addAudio(std::string* error)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return fail(error, "no AAC encoder", AVERROR_ENCODER_NOT_FOUND);
        AVCodecContext* encoder = m_audio.encoder = avcodec_alloc_context3(codec);
        encoder->sample_rate = kSampleRate;
        // Planar float, so encodeAudio writes each channel into its own plane.
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&encoder->ch_layout, 2);
        encoder->bit_rate = 64000;
        encoder->time_base = { 1, kSampleRate };
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(encoder, codec, nullptr);
        if (result < 0)
            return fail(error, "opening the AAC encoder", result);
        m_audio.stream = avformat_new_stream(m_output, nullptr);
        m_audio.stream->time_base = encoder->time_base;
        avcodec_parameters_from_context(m_audio.stream->codecpar, encoder);
        m_audio.frame = av_frame_alloc();
        m_audio.frame->format = encoder->sample_fmt;
        // Each encodeAudio call sends exactly one full encoder frame.
        m_audio.frame->nb_samples = encoder->frame_size;
        m_audio.frame->sample_rate = kSampleRate;
        av_channel_layout_copy(&m_audio.frame->ch_layout, &encoder->ch_layout);
        result = av_frame_get_buffer(m_audio.frame, 0);
        if (result < 0)
            return fail(error, "a sound buffer", result);
        return true;
    }

    bool encodeVideo(std::string* error)
    {
        AVFrame* frame = m_video.frame;
        // The encoder may still reference the last frame's buffers; this gives fresh ones if so.
        int result = av_frame_make_writable(frame);
        if (result < 0)
            return fail(error, "a picture buffer", result);
        FrameMark::draw(frame->data[0], frame->linesize[0], unsigned(m_video.next));
        // The 4:2:0 chroma planes are half size in each direction, and 128 makes them neutral, so
        // the picture is grey.
        for (int plane = 1; plane <= 2; ++plane) {
            for (int y = 0; y < frame->height / 2; ++y)
                std::fill_n(frame->data[plane] + y * frame->linesize[plane], frame->width / 2, uint8_t(128));
        }
        frame->pts = m_video.next++;
        return send(&m_video, frame, error);
    }

    bool encodeAudio(std::string* error)
    {
        AVFrame* frame = m_audio.frame;
        int result = av_frame_make_writable(frame);
        if (result < 0)
            return fail(error, "a sound buffer", result);
        for (int i = 0; i < frame->nb_samples; ++i) {
            // The time comes from the absolute sample index, so the tone stays continuous across
            // frames.
            const double t = double(m_audio.next + i) / kSampleRate;
            const float value = float(0.2 * std::sin(2 * M_PI * kToneHz * t));
            for (int channel = 0; channel < frame->ch_layout.nb_channels; ++channel)
                reinterpret_cast<float*>(frame->data[channel])[i] = value;
        }
        frame->pts = m_audio.next;
        m_audio.next += frame->nb_samples;
        return send(&m_audio, frame, error);
    }

    bool send(Track* track, AVFrame* frame, std::string* error)
    {
        // A null frame, from flush(), puts the encoder into draining.
        int result = avcodec_send_frame(track->encoder, frame);
        if (result < 0)
            return fail(error, "encoding", result);
        // EAGAIN ends the loop when the encoder needs more input, and EOF ends it after a drain;
        // both count as success below.
        while ((result = avcodec_receive_packet(track->encoder, m_packet)) >= 0) {
            // One frame's time for each picture, so that segments are cut at whole seconds.
            if (track == &m_video && m_packet->duration == 0)
                m_packet->duration = 1;
            av_packet_rescale_ts(m_packet, track->encoder->time_base, track->stream->time_base);
            m_packet->stream_index = track->stream->index;
            // Delayed mode writes with av_write_frame, because interleaving by dts would undo the
            // delay.
            if (m_picturesBehind > 0) {
                if (!writeBehind(track, error))
                    return false;
                continue;
            }
            // The muxer takes the packet's reference and leaves m_packet blank for the next
            // receive.
            result = av_interleaved_write_frame(m_output, m_packet);
            if (result < 0)
                return fail(error, "writing", result);
        }
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF || fail(error, "encoding", result);
    }

    // Pictures placed in the file `m_picturesBehind` seconds after the sound of their time: each
    // picture waits until the sound written has gone that far past it (or the end).
    bool writeBehind(Track* track, std::string* error)
    {
        if (track == &m_video) {
            // The packet is cloned and then unreferenced so that m_packet can be reused for the
            // next receive.
            m_heldPictures.push_back(av_packet_clone(m_packet));
            av_packet_unref(m_packet);
            return true;
        }
        // The time of this sound packet in seconds, from its dts in the stream time base.
        const double soundTime = m_packet->dts * av_q2d(track->stream->time_base);
        const int result = av_write_frame(m_output, m_packet);
        av_packet_unref(m_packet);
        if (result < 0)
            return fail(error, "writing", result);
        // With 0.5 s behind, a sound packet at 2.0 s releases every held picture whose dts is at
        // or before 1.5 s.
        return writeHeldPictures(soundTime - m_picturesBehind, error);
    }

    bool writeHeldPictures(double until, std::string* error)
    {
        while (!m_heldPictures.empty()) {
            AVPacket* picture = m_heldPictures.front();
            // Pictures are held in dts order, so the first later one stops the loop.
            if (picture->dts * av_q2d(m_video.stream->time_base) > until)
                break;
            m_heldPictures.pop_front();
            const int result = av_write_frame(m_output, picture);
            av_packet_free(&picture);
            if (result < 0)
                return fail(error, "writing", result);
        }
        return true;
    }

    bool flush(Track* track, std::string* error) { return send(track, nullptr, error); }

    AVFormatContext* m_output = nullptr;
    AVPacket* m_packet = nullptr;
    Track m_video;
    Track m_audio;
    bool m_opened = false;
    bool m_soundOnly = false;
    bool m_picturesOnly = false;
    double m_picturesBehind = 0;
    std::deque<AVPacket*> m_heldPictures;
};

// An empty folder gives the bare name.
std::string joinPath(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

} // namespace

bool writeVodHls(const std::string& folder, double seconds, std::string* error)
{
    AVDictionary* options = nullptr;
    // One-second segments match the key frame each second. A list size of 0 keeps every segment in
    // the playlist.
    av_dict_set(&options, "hls_time", "1", 0);
    av_dict_set(&options, "hls_list_size", "0", 0);
    av_dict_set(&options, "hls_playlist_type", "vod", 0);
    av_dict_set(&options, "hls_segment_filename", joinPath(folder, "seg%d.ts").c_str(), 0);
    Writer writer;
    const bool done = writer.run("hls", joinPath(folder, "index.m3u8"), &options, seconds, {}, false, error);
    // Frees whatever options the muxer left unused.
    av_dict_free(&options);
    return done;
}

bool writeMp4(const std::string& file, double seconds, std::string* error)
{
    AVDictionary* options = nullptr;
    // faststart moves the index to the front of the file once writing ends.
    av_dict_set(&options, "movflags", "+faststart", 0);
    Writer writer;
    const bool done = writer.run("mp4", file, &options, seconds, {}, false, error);
    av_dict_free(&options);
    return done;
}

bool writeSoundMp4(const std::string& file, double seconds, std::string* error)
{
    Writer writer;
    writer.setSoundOnly(true);
    return writer.run("mp4", file, nullptr, seconds, {}, false, error);
}

bool writePicturesMp4(const std::string& file, double seconds, std::string* error)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    Writer writer;
    writer.setPicturesOnly(true);
    const bool done = writer.run("mp4", file, &options, seconds, {}, false, error);
    av_dict_free(&options);
    return done;
}

bool writeSoundFirstTs(const std::string& file, double seconds, double picturesBehind, std::string* error)
{
    Writer writer;
    writer.setPicturesBehind(picturesBehind);
    // The muxer is given no options, and each picture is written picturesBehind seconds of sound
    // after its time.
    return writer.run("mpegts", file, nullptr, seconds, {}, false, error);
}

bool writeLiveHls(const std::string& folder, int window, const KeepGoing& keepGoing, std::string* error)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "hls_time", "1", 0);
    // The playlist keeps only the last `window` segments.
    av_dict_set_int(&options, "hls_list_size", window, 0);
    // Segments appear whole (written under a temporary name), and old ones go.
    av_dict_set(&options, "hls_flags", "delete_segments+temp_file", 0);
    av_dict_set(&options, "hls_segment_filename", joinPath(folder, "live%d.ts").c_str(), 0);
    Writer writer;
    // No time limit: this runs in real time until keepGoing returns false.
    const bool done = writer.run("hls", joinPath(folder, "index.m3u8"), &options, -1, keepGoing, true, error);
    av_dict_free(&options);
    return done;
}

bool feedRtmp(const std::string& url, const KeepGoing& keepGoing, std::string* error)
{
    // Sets up libav networking before avio_open connects to the URL, since FLV opens its own
    // output.
    avformat_network_init();
    Writer writer;
    return writer.run("flv", url, nullptr, -1, keepGoing, true, error);
}

} // namespace MediaFixtures
