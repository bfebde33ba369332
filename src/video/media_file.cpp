/*
 * Reads a video file through FFmpeg and gives out its pictures one by one, with the sound met on
 * the way. Open sets up the decoders, then BuildIndex reads the whole file once to list the frame
 * times, check the length and rewind. NextPicture leaves each decoded picture in the shared
 * Streams, and KeepPicture must take it from there before the next call. SeekBefore moves the
 * reading position and clears what the decoders hold. BuildIndex must run before sound is used,
 * since it sets the moment the sound's times count from.
 */
#include "video/media_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace tales::video {
namespace {

// Seconds as a whole number for a message; a broken header may give any length at all.
std::string WholeSeconds(double seconds) {
  constexpr double kLongest = 1e15;  // well inside a long long
  // Clamped before rounding, because llround has no defined result for a value outside a long
  // long.
  return std::to_string(std::llround(std::clamp(seconds, 0.0, kLongest)));
}

// A file that ends this much before the length its header gives was cut off.
constexpr double kShortestMissingSeconds = 0.5;
// Decoding threads of one video: more cost memory and latency for little on small pictures.
constexpr int kMostDecodingThreads = 4;
// Pictures with more pixels than the largest the screen draws are refused before a frame of
// theirs is decoded: one frame of a huge picture renamed as a video would take gigabytes.
constexpr std::int64_t kMostPixels = std::int64_t{kLargestVideoSide} * kLargestVideoSide;

// Frames further apart than this on average tell of a broken time scale, not of a lesson.
constexpr double kLongestFrameSeconds = 60;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own messages would go to standard error; ours go to the debug log, once per file.
void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// The caller owns the context returned. Every failure gives nullptr, including one after the
// allocation, since avcodec_free_context also sets the pointer to null.
AVCodecContext* OpenDecoder(const AVStream& stream, int threads) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  context->thread_count = threads;
  // The limit goes into the decoder as well, because a stream can change its picture size after
  // the size in its header was accepted.
  context->max_pixels = kMostPixels;
  if (avcodec_parameters_to_context(context, stream.codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0)
    avcodec_free_context(&context);
  return context;
}

// The layout and colours of a decoded picture when the renderer takes them as they are.
std::optional<PixelPicture> ScreenLayout(const AVFrame& picture) {
  PixelPicture layout{.width = picture.width, .height = picture.height};
  // FFmpeg marks rows stored from the bottom up with a negative line size; such a picture is
  // converted and not passed on as it is.
  if (picture.width <= 0 || picture.height <= 0 || picture.linesize[0] <= 0) return std::nullopt;
  const bool full = picture.color_range == AVCOL_RANGE_JPEG;
  const bool hd = picture.colorspace == AVCOL_SPC_BT709;
  switch (picture.format) {
    case AV_PIX_FMT_YUVJ420P:
      layout.layout = PixelLayout::Yuv420;
      layout.colors = YuvColors::Jpeg;
      return layout;
    case AV_PIX_FMT_YUV420P:
      layout.layout = PixelLayout::Yuv420;
      break;
    case AV_PIX_FMT_NV12:
      layout.layout = PixelLayout::Nv12;
      break;
    default:
      return std::nullopt;
  }
  // Full-range pictures of the HD matrix are the one kind the renderer has no conversion for.
  if (full && hd) return std::nullopt;
  // A limited-range picture that names no colour matrix is taken as BT.601; only a stated BT.709
  // gets the HD colours.
  layout.colors = full ? YuvColors::Jpeg : hd ? YuvColors::Bt709 : YuvColors::Bt601;
  return layout;
}

}  // namespace

// Each side is held to the limit, which the pixel count alone would not do: a very long, narrow
// picture can have few pixels.
std::optional<std::string> SizeProblem(int width, int height) {
  if (width <= kLargestVideoSide && height <= kLargestVideoSide) return std::nullopt;
  return "its pictures are " + std::to_string(width) + "x" + std::to_string(height) +
         ", larger than the " + std::to_string(kLargestVideoSide) + " a side that can be shown";
}

// Finds the last frame that starts at or before the time, so times must be sorted. With times 0,
// 40 and 80, both 40 and 50 give frame 1. A time before the first frame, or an empty index, gives
// 0.
long FrameIndex::FrameAt(std::int64_t time) const {
  auto after = std::upper_bound(times.begin(), times.end(), time);
  if (after == times.begin()) return 0;
  return static_cast<long>(after - times.begin()) - 1;
}

// Owns the FFmpeg objects of one open file, and holds the reading state that the methods of
// MediaFile share.
struct MediaFile::Streams {
  // Each of these calls accepts a null pointer, so a half-filled Streams from an Open that failed
  // midway is released the same way as a full one.
  ~Streams() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_frame_free(&picture);
    av_frame_free(&soundFrame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    avformat_close_input(&format);
  }

  std::filesystem::path file;
  AVFormatContext* format = nullptr;
  int videoIndex = -1;
  int soundIndex = -1;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* soundFrame = nullptr;
  SoundStreamFormat out;
  bool draining = false;       // the file is read to its end; the decoder gives what it holds
  double firstSeconds = 0;     // of the first frame, where the sound's times start
  double nextSoundStart = -1;  // for sound without times of its own; < 0 unknown
};

MediaFile::MediaFile(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {}
// Defaulted here, where Streams is a complete type, as unique_ptr needs in order to delete it.
MediaFile::~MediaFile() = default;

// Any return through fail drops the unique_ptr, and with it all that was opened so far. Without a
// sound format no sound stream is picked, and its packets are skipped later.
Result<std::unique_ptr<MediaFile>> MediaFile::Open(const std::filesystem::path& file,
                                                   std::optional<SoundStreamFormat> sound) {
  QuietLibraries();
  auto streams = std::make_unique<Streams>();
  streams->file = file;
  auto fail = [&](const std::string& problem) { return Failure{file.string() + ": " + problem}; };
  if (int code = avformat_open_input(&streams->format, file.c_str(), nullptr, nullptr); code < 0)
    return fail(AvError(code));
  // Probing decodes a frame of each stream; a picture too large is refused by its decoder.
  std::vector<AVDictionary*> probing(streams->format->nb_streams, nullptr);
  for (AVDictionary*& options : probing)
    av_dict_set_int(&options, "max_pixels", kMostPixels, 0);
  int probed = avformat_find_stream_info(streams->format, probing.data());
  // What the probing leaves in the dictionaries is ours to free, so this comes before any return
  // below.
  for (AVDictionary*& options : probing)
    av_dict_free(&options);
  // Looked at before the probing result, so that a picture too large is reported with its size and
  // not with FFmpeg's general error text. Every video stream is checked, not only the one that
  // will be played.
  for (unsigned i = 0; i < streams->format->nb_streams; ++i) {
    const AVCodecParameters& stream = *streams->format->streams[i]->codecpar;
    if (stream.codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (std::optional<std::string> problem = SizeProblem(stream.width, stream.height))
      return fail(*problem);
  }
  // A file that ends before its first frame is a video without frames.
  if (probed < 0 && probed != AVERROR_EOF) return fail(AvError(probed));
  streams->packet = av_packet_alloc();
  streams->picture = av_frame_alloc();
  streams->soundFrame = av_frame_alloc();
  if (streams->packet == nullptr || streams->picture == nullptr || streams->soundFrame == nullptr)
    return fail("out of memory");

  streams->videoIndex =
      av_find_best_stream(streams->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // Sound alone, or a length with nothing to show in it, is no video; an empty file is a video
  // without frames.
  if (streams->videoIndex < 0) {
    const std::int64_t length = streams->format->duration;
    if (streams->format->nb_streams > 0 || (length != AV_NOPTS_VALUE && length > 0))
      return fail("it has no pictures");
  } else {
    const AVStream& stream = *streams->format->streams[streams->videoIndex];
    streams->video = OpenDecoder(stream, kMostDecodingThreads);
    if (streams->video == nullptr)
      return fail(std::string("its pictures cannot be decoded (") +
                  avcodec_get_name(stream.codecpar->codec_id) + ")");
  }
  if (sound) {
    // Passing the video's index asks for sound that belongs with that picture when a file holds
    // several programmes.
    streams->soundIndex = av_find_best_stream(streams->format, AVMEDIA_TYPE_AUDIO, -1,
                                              streams->videoIndex, nullptr, 0);
    if (streams->soundIndex >= 0)
      streams->sound = OpenDecoder(*streams->format->streams[streams->soundIndex], 1);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, sound->channels);
    // A sound that cannot be decoded leaves the picture to play silently.
    if (streams->sound == nullptr ||
        swr_alloc_set_opts2(&streams->resampler, &layout, AV_SAMPLE_FMT_S16, sound->rate,
                            &streams->sound->ch_layout, streams->sound->sample_fmt,
                            streams->sound->sample_rate, 0, nullptr) < 0 ||
        swr_init(streams->resampler) < 0) {
      avcodec_free_context(&streams->sound);
      swr_free(&streams->resampler);
      // No packet has stream index -1, so NextPicture passes over the sound packets and
      // DecodeSound is not reached.
      streams->soundIndex = -1;
    }
    // The resampler keeps its own copy of the layout, so this one can go.
    av_channel_layout_uninit(&layout);
    streams->out = *sound;
  }
  return std::unique_ptr<MediaFile>(new MediaFile(std::move(streams)));
}

// False only for the empty file that Open lets through; a video stream without a decoder has
// already failed there.
bool MediaFile::hasPicture() const {
  return streams_->video != nullptr;
}

int MediaFile::width() const {
  return hasPicture() ? streams_->video->width : 0;
}

int MediaFile::height() const {
  return hasPicture() ? streams_->video->height : 0;
}

// Reads packets without decoding them, which is enough for the times. It starts from the current
// reading position, so it belongs right after Open, before any picture is asked for.
Result<FrameIndex> MediaFile::BuildIndex() {
  FrameIndex index;
  if (!hasPicture()) return index;
  Streams& s = *streams_;
  const AVStream& stream = *s.format->streams[s.videoIndex];
  int code = 0;
  while ((code = av_read_frame(s.format, s.packet)) >= 0) {
    if (s.packet->stream_index == s.videoIndex) {
      // The decoding time stands in for a missing display time; a packet with neither is left out
      // of the index.
      std::int64_t time = s.packet->pts != AV_NOPTS_VALUE ? s.packet->pts : s.packet->dts;
      if (time != AV_NOPTS_VALUE) index.times.push_back(time);
    }
    av_packet_unref(s.packet);
  }
  if (code != AVERROR_EOF) return Failure{s.file.string() + ": " + AvError(code)};
  // Packets arrive in decoding order, which differs from display order when frames refer to later
  // ones. Times read as 0, 120, 40, 40 become 0, 40, 120, which is the order FrameAt needs.
  std::sort(index.times.begin(), index.times.end());
  index.times.erase(std::unique(index.times.begin(), index.times.end()), index.times.end());
  index.secondsPerTick = av_q2d(stream.time_base);
  // Written as a negated comparison so that NaN, from a time base of 0/0, fails here too.
  if (!(index.secondsPerTick > 0) || !std::isfinite(index.secondsPerTick))
    return Failure{s.file.string() + ": its frames have no time scale"};
  // The average rate is preferred, then FFmpeg's guess, then 25 frames a second. The rate is
  // turned over to get a duration: 50/1 becomes 0.02 seconds.
  AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  index.frameSeconds = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;

  // Stays -1 when no length is declared; the missing time is then negative and the check below
  // passes. A stream gives its length in its own ticks, the file in units of AV_TIME_BASE.
  double declared = -1;
  if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
    declared = static_cast<double>(stream.duration) * index.secondsPerTick;
  else if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0)
    declared = static_cast<double>(s.format->duration) / AV_TIME_BASE;
  double missing = declared - index.Length();
  // The two-frame margin matters for slow videos: at one frame a second, 2 seconds may be missing,
  // while at 25 the half second applies. Rounding down and up keeps the numbers in the message
  // apart: 9.6 of 10.2 seconds reads as 9 of 11, where plain rounding would say 10 of 10.
  if (missing > std::max(kShortestMissingSeconds, 2 * index.frameSeconds))
    return Failure{s.file.string() + ": the file breaks off after " +
                   WholeSeconds(std::floor(index.Length())) + " of its " +
                   WholeSeconds(std::ceil(declared)) + " seconds"};
  // The code below takes the first time, so an empty list has to end here.
  if (index.times.empty()) return Failure{s.file.string() + ": none of its frames can be read"};
  if (index.count() > 1) {
    // Three frames have two gaps between them, hence the division by one less than the count.
    const double apart =
        index.SecondsOf(index.count() - 1) / static_cast<double>(index.count() - 1);
    if (apart > kLongestFrameSeconds)
      return Failure{s.file.string() + ": its frames are " + WholeSeconds(apart) +
                     " seconds apart, so its time scale is broken"};
  }
  s.firstSeconds = static_cast<double>(index.times.front()) * index.secondsPerTick;
  // The loop above left the file at its end; without this the first NextPicture would find nothing
  // to read.
  SeekBefore(index.times.front());
  return index;
}

// Lands on a key frame at or before the time, so the next pictures may be earlier than the one
// wanted and the caller has to step on to it. It needs a video decoder, so hasPicture must hold.
void MediaFile::SeekBefore(std::int64_t time) {
  Streams& s = *streams_;
  // When the seek fails, reading starts again from the beginning of the file, which is also before
  // the time.
  if (av_seek_frame(s.format, s.videoIndex, time, AVSEEK_FLAG_BACKWARD) < 0)
    av_seek_frame(s.format, -1, 0, AVSEEK_FLAG_BACKWARD);
  // Drops pictures held from the old position. It also brings back a decoder that has been
  // drained, which would otherwise take no more packets.
  avcodec_flush_buffers(s.video);
  if (s.sound != nullptr) {
    avcodec_flush_buffers(s.sound);
    // Initialising again empties the resampler of samples left from before the jump.
    swr_init(s.resampler);
  }
  s.draining = false;
  s.nextSoundStart = -1;
}

// Asks the decoder for a picture first and reads a packet only when it wants more, since one
// packet may yield no picture or several. The time comes back in ticks of the video stream, like
// those in FrameIndex. The sound callback may run many times before a picture is returned.
MediaFile::Step MediaFile::NextPicture(std::int64_t& time,
                                       const std::function<void(SoundPiece)>& sound) {
  Streams& s = *streams_;
  for (;;) {
    int code = avcodec_receive_frame(s.video, s.picture);
    if (code == 0) {
      time = s.picture->best_effort_timestamp != AV_NOPTS_VALUE ? s.picture->best_effort_timestamp
                                                                : s.picture->pts;
      return Step::Picture;
    }
    // Anything but a request for more input ends the video, and so does such a request once there
    // is no more to give.
    if (code != AVERROR(EAGAIN) || s.draining) return Step::End;
    if (av_read_frame(s.format, s.packet) < 0) {
      // An empty packet tells the decoder that the input is over, so it hands out the pictures it
      // held back for reordering. A read error is treated the same way as the end of the file.
      avcodec_send_packet(s.video, nullptr);
      s.draining = true;
      continue;
    }
    // A damaged packet is skipped; the decoder picks up again at the next it can use.
    if (s.packet->stream_index == s.videoIndex) {
      avcodec_send_packet(s.video, s.packet);
    } else if (s.packet->stream_index == s.soundIndex) {
      if (avcodec_send_packet(s.sound, s.packet) >= 0) DecodeSound(sound);
    }
    av_packet_unref(s.packet);
  }
}

void MediaFile::DecodeSound(const std::function<void(SoundPiece)>& sound) {
  Streams& s = *streams_;
  const AVStream& stream = *s.format->streams[s.soundIndex];
  while (avcodec_receive_frame(s.sound, s.soundFrame) == 0) {
    // Copied now, because the frame is released before the start is worked out.
    std::int64_t time = s.soundFrame->best_effort_timestamp;
    // An upper bound, which counts samples the resampler still holds from earlier frames; the
    // buffer is cut to the true number after the conversion.
    int room = swr_get_out_samples(s.resampler, s.soundFrame->nb_samples);
    if (room <= 0) {
      av_frame_unref(s.soundFrame);
      continue;
    }
    SoundPiece piece;
    piece.samples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(s.out.channels));
    auto* out = reinterpret_cast<std::uint8_t*>(piece.samples.data());
    int made = swr_convert(s.resampler, &out, room,
                           const_cast<const std::uint8_t**>(s.soundFrame->extended_data),
                           s.soundFrame->nb_samples);
    av_frame_unref(s.soundFrame);
    if (made <= 0) continue;
    // The resampler counts samples per channel, so 1000 made for 2 channels fill 2000 values.
    piece.samples.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(s.out.channels));
    if (time != AV_NOPTS_VALUE)
      piece.start = static_cast<double>(time) * av_q2d(stream.time_base) - s.firstSeconds;
    else
      piece.start = std::max(s.nextSoundStart, 0.0);
    // A piece starting at 2 with 4800 samples at a rate of 48000 puts the next at 2.1, used if
    // that one has no time of its own.
    s.nextSoundStart = piece.start + static_cast<double>(made) / s.out.rate;
    sound(std::move(piece));
  }
}

// Takes the picture NextPicture has just decoded. A layout the renderer knows is moved over
// without copying its pixels; any other is converted to BGRA.
void MediaFile::KeepPicture(FramePicture& into) {
  Streams& s = *streams_;
  AVFrame& picture = *s.picture;
  // av_frame_move_ref overwrites its target without releasing it, so the old picture has to be let
  // go first.
  av_frame_unref(into.frame_);
  if (std::optional<PixelPicture> layout = ScreenLayout(picture)) {
    into.layout_ = *layout;
    av_frame_move_ref(into.frame_, s.picture);
    // An empty buffer is the sign by which View knows to use the frame's own planes.
    into.bgra_.clear();
    return;
  }
  into.layout_ = {.width = width(), .height = height()};
  // Four bytes a pixel: 640 by 360 takes 921600 bytes.
  into.bgra_.resize(static_cast<std::size_t>(width()) * 4 * static_cast<std::size_t>(height()));
  // Gives back the same scaler while sizes and format stay as they were, and otherwise frees it
  // and makes a new one, so the result must replace the old pointer.
  s.scaler = sws_getCachedContext(s.scaler, picture.width, picture.height,
                                  static_cast<AVPixelFormat>(picture.format), width(), height(),
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (s.scaler == nullptr) return;
  const int* coefficients =
      sws_getCoefficients(picture.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
  // The source's matrix and range are set for each picture, as the cached scaler does not compare
  // them. The 0 leaves brightness alone, and 1 << 16 is 1.0 in fixed point, for unchanged contrast
  // and saturation.
  sws_setColorspaceDetails(s.scaler, coefficients, picture.color_range == AVCOL_RANGE_JPEG,
                           sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  std::uint8_t* planes[1] = {into.bgra_.data()};
  int pitches[1] = {width() * 4};
  sws_scale(s.scaler, picture.data, picture.linesize, 0, picture.height, planes, pitches);
}

FramePicture::FramePicture() : frame_(av_frame_alloc()) {
  // Throwing here means a FramePicture that exists has a frame, so KeepPicture and View use it
  // unchecked.
  if (frame_ == nullptr) throw std::bad_alloc();
}

FramePicture::~FramePicture() {
  av_frame_free(&frame_);
}

// The view only borrows its pixels: it holds until the next KeepPicture into this object or until
// the object is destroyed.
PixelPicture FramePicture::View(std::uint64_t version) const {
  PixelPicture view = layout_;
  view.version = version;
  if (!bgra_.empty()) {
    view.planes[0] = bgra_.data();
    view.pitches[0] = layout_.width * 4;
    return view;
  }
  // NV12 keeps its two colour parts interleaved in one plane, while the other layout has a plane
  // for each.
  const int planes = layout_.layout == PixelLayout::Nv12 ? 2 : 3;
  for (int i = 0; i < planes; ++i) {
    view.planes[i] = frame_->data[i];
    view.pitches[i] = frame_->linesize[i];
  }
  return view;
}

}  // namespace tales::video
