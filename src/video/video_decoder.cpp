/*
 * Runs a video's decoding on a worker thread, which opens and indexes the file, then fills a
 * bounded ring of pictures and a queue of sound pieces. The main thread takes pictures by
 * generation, lap and seconds and hands them back for reuse, and the sound output drains the queue
 * against the last clock it was given. One mutex guards the ring, spares, state and pending seek,
 * another the sound queue and clock; neither is taken while the other is held. The index and size
 * are written once before the state turns Ready and read without a lock afterwards, so callers
 * must see Ready first.
 */
#include "video/video_decoder.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace tales::video {
namespace {

// Sound kept decoded ahead; the oldest goes first when a file's sound runs far ahead of its
// pictures.
constexpr double kSoundAheadSeconds = 2;
// How far the sound may stray from the picture before it is skipped or waited for.
constexpr double kSoundSlackSeconds = 0.1;

}  // namespace

VideoDecoder::VideoDecoder(std::filesystem::path file, std::optional<SoundStreamFormat> sound)
    : file_(std::move(file)), sound_(sound) {
  worker_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    // Set under the lock, so the worker cannot test its wait condition, miss the notification and
    // sleep on through the join.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

VideoDecoder::State VideoDecoder::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string VideoDecoder::problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

void VideoDecoder::Seek(long frame, std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    // Only the latest seek is kept: one sent before the worker picks up the last replaces it. The
    // frame indexes the times unchecked, so it must be in range.
    seeking_ = Seeking{frame, generation};
  }
  wake_.notify_all();
}

void VideoDecoder::SetLooping(bool looping) {
  {
    std::lock_guard lock(mutex_);
    looping_ = looping;
  }
  wake_.notify_all();
}

// Seconds are counted from the start of the caller's lap. In a 10 s video, a picture at 0.5 s of
// lap 3 is due at 10.5 seen from lap 2, and one at 9.5 s of lap 1 at -0.5, so already due.
double VideoDecoder::DueSeconds(const DecodedPicture& picture, int lap) const {
  return index_.SecondsOf(picture.frame) + (picture.lap - lap) * index_.Length();
}

std::unique_ptr<DecodedPicture> VideoDecoder::TakeDue(std::uint64_t generation, int lap,
                                                      double seconds) {
  std::unique_ptr<DecodedPicture> newest;
  bool taken = false;
  {
    std::lock_guard lock(mutex_);
    while (!ring_.empty()) {
      std::unique_ptr<DecodedPicture>& front = ring_.front();
      // Only a picture of the asked generation can stop the loop; stale ones are cleared out
      // whatever their time.
      if (front->generation == generation && DueSeconds(*front, lap) > seconds + kDueSlackSeconds)
        break;
      if (front->generation == generation) {
        // A later picture is due as well, so the earlier one goes back unseen.
        if (newest) spare_.push_back(std::move(newest));
        newest = std::move(front);
      } else {
        spare_.push_back(std::move(front));
      }
      ring_.pop_front();
      taken = true;
    }
  }
  if (taken) wake_.notify_all();
  return newest;
}

std::unique_ptr<DecodedPicture> VideoDecoder::TakeFirst(std::uint64_t generation) {
  std::unique_ptr<DecodedPicture> first;
  {
    std::lock_guard lock(mutex_);
    while (!ring_.empty() && !first) {
      if (ring_.front()->generation == generation)
        first = std::move(ring_.front());
      else
        spare_.push_back(std::move(ring_.front()));
      ring_.pop_front();
    }
  }
  wake_.notify_all();
  return first;
}

bool VideoDecoder::AwaitOpen(double most) {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, std::chrono::duration<double>(most),
                        [&] { return state_ != State::Opening; });
}

// Takes nothing from the ring, and looks through all of it because stale pictures may still stand
// in front. False means the time ran out.
bool VideoDecoder::AwaitDue(std::uint64_t generation, int lap, double seconds, double most) {
  std::unique_lock lock(mutex_);
  return wake_.wait_for(lock, std::chrono::duration<double>(most), [&] {
    return state_ == State::Failed ||
           std::any_of(ring_.begin(), ring_.end(), [&](const auto& picture) {
             return picture->generation == generation &&
                    DueSeconds(*picture, lap) <= seconds + kDueSlackSeconds;
           });
  });
}

void VideoDecoder::Recycle(std::unique_ptr<DecodedPicture> picture) {
  if (!picture) return;
  {
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(picture));
  }
  wake_.notify_all();
}

void VideoDecoder::Run() {
  Result<std::unique_ptr<MediaFile>> opened = MediaFile::Open(file_, sound_);
  // A failed opening is passed on as the index's failure, so one check below covers both. All this
  // runs before the lock is taken, so state() does not block while the file is read.
  Result<FrameIndex> index =
      opened ? (*opened)->BuildIndex() : Result<FrameIndex>(opened.failure());
  std::unique_lock lock(mutex_);
  if (!index) {
    state_ = State::Failed;
    problem_ = index.error();
    lock.unlock();
    wake_.notify_all();
    return;
  }
  index_ = std::move(*index);
  width_ = (*opened)->width();
  height_ = (*opened)->height();
  state_ = State::Ready;
  lock.unlock();
  wake_.notify_all();
  // Decode reads the first time at once, so a video without frames ends the thread here and stays
  // Ready.
  if (index_.count() == 0) return;
  Decode(**opened);
}

void VideoDecoder::Decode(MediaFile& media) {
  std::uint64_t generation = 0;
  int lap = 0;
  std::int64_t skipBefore = index_.times.front();
  bool atEnd = false;
  bool shownAny = false;
  for (;;) {
    std::unique_ptr<DecodedPicture> picture;
    {
      std::unique_lock lock(mutex_);
      // After the end, only a seek or a stop wakes the worker to act; a full ring holds it until a
      // picture is taken.
      wake_.wait(lock,
                 [&] { return stopping_ || seeking_ || (!atEnd && ring_.size() < kRingPictures); });
      if (stopping_) return;
      if (seeking_) {
        generation = seeking_->generation;
        skipBefore = index_.times[static_cast<std::size_t>(seeking_->frame)];
        seeking_.reset();
        for (auto& old : ring_)
          spare_.push_back(std::move(old));
        ring_.clear();
        lap = 0;
        atEnd = false;
        // Released before the sound lock and the seek in the file, so the main thread is not held
        // up by either.
        lock.unlock();
        {
          std::lock_guard sound(soundMutex_);
          sounds_.clear();
          soundSamples_ = 0;
        }
        media.SeekBefore(skipBefore);
        continue;
      }
      if (!spare_.empty()) {
        picture = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (!picture) picture = std::make_unique<DecodedPicture>();

    double skipSeconds =
        static_cast<double>(skipBefore - index_.times.front()) * index_.secondsPerTick;
    std::int64_t time = 0;
    MediaFile::Step step = media.NextPicture(
        time, [&](SoundPiece piece) { AddSound(std::move(piece), generation, lap, skipSeconds); });
    bool keep = false;
    if (step == MediaFile::Step::End) {
      std::lock_guard lock(mutex_);
      if (!shownAny) {
        // Frames are listed but not one of them decodes: the file is damaged past playing, or
        // its pictures are too large, which the decoder refuses before it makes room for them.
        state_ = State::Failed;
        problem_ = file_.string() + ": none of its pictures can be decoded at up to " +
                   std::to_string(kLargestVideoSide) + " a side";
        spare_.push_back(std::move(picture));
        wake_.notify_all();
        return;
      }
      if (looping_) {
        // The generation stays and only the lap rises, which places the new pictures and sound
        // after the old ones.
        ++lap;
        skipBefore = index_.times.front();
        media.SeekBefore(skipBefore);
      } else {
        atEnd = true;
      }
    } else if (time >= skipBefore) {
      // Frames before the one asked for are decoded for what follows them, never kept.
      picture->frame = index_.FrameAt(time);
      picture->generation = generation;
      picture->lap = lap;
      media.KeepPicture(picture->picture);
      keep = true;
      shownAny = true;
    }
    {
      std::lock_guard lock(mutex_);
      // A seek that came during decoding makes this picture stale, so it goes to the spares.
      if (keep && !seeking_)
        ring_.push_back(std::move(picture));
      else
        spare_.push_back(std::move(picture));
    }
    if (keep) wake_.notify_all();
  }
}

void VideoDecoder::AddSound(SoundPiece piece, std::uint64_t generation, int lap,
                            double skipBefore) {
  const double rate = sound_->rate;
  const auto channels = static_cast<std::size_t>(sound_->channels);
  double end = piece.start + static_cast<double>(piece.samples.size() / channels) / rate;
  // A piece that straddles the seek time is kept whole; FillSound passes over its early part.
  if (end <= skipBefore) return;
  std::lock_guard lock(soundMutex_);
  soundSamples_ += piece.samples.size();
  sounds_.push_back({std::move(piece), generation, lap, 0});
  // At 48000 Hz in stereo this is 192000 samples. The newest piece stays even if it alone is
  // larger.
  const auto most = static_cast<std::size_t>(kSoundAheadSeconds * rate) * channels;
  while (soundSamples_ > most && sounds_.size() > 1) {
    soundSamples_ -= sounds_.front().piece.samples.size();
    sounds_.pop_front();
  }
}

void VideoDecoder::SetClock(const PlaybackClock& clock) {
  std::lock_guard lock(soundMutex_);
  clock_ = clock;
}

void VideoDecoder::FillSound(std::span<std::int16_t> samples) {
  std::lock_guard lock(soundMutex_);
  std::size_t at = 0;
  // While the clock stands still the queue is left untouched and the whole buffer becomes silence.
  if (clock_.running && sound_) {
    const double rate = sound_->rate;
    const auto channels = static_cast<std::size_t>(sound_->channels);
    const double length = index_.Length();
    auto secondsOf = [&](std::size_t count) {
      return static_cast<double>(count / channels) / rate;
    };
    // Rounds down to whole samples per channel, so the channels never swap. The callers raise a
    // zero result to one such group, without which their loops would not move on.
    auto samplesOf = [&](double seconds) {
      return static_cast<std::size_t>(std::max(seconds, 0.0) * rate) * channels;
    };
    while (at < samples.size() && !sounds_.empty()) {
      Sound& sound = sounds_.front();
      std::size_t left = sound.piece.samples.size() - sound.used;
      if (sound.generation != clock_.generation || sound.lap < clock_.lap || left == 0) {
        soundSamples_ -= sound.piece.samples.size();
        sounds_.pop_front();
        continue;
      }
      // Both times are in seconds of the clock's lap, and `now` advances with the samples already
      // written. In a 10 s video, the next lap's first piece is heard at 10, so with the clock at
      // 9.95 it falls within the slack and joins on without a gap.
      double heard = sound.piece.start + (sound.lap - clock_.lap) * length + secondsOf(sound.used);
      double now = clock_.seconds + secondsOf(at);
      if (heard < now - kSoundSlackSeconds) {
        // Late sound is skipped up to the clock: heard at 1.0 with now at 1.25 passes 24000
        // samples at 48000 Hz stereo, or what is left of the piece.
        sound.used += std::min(left, std::max(samplesOf(now - heard), channels));
        continue;
      }
      if (heard > now + kSoundSlackSeconds) {
        std::size_t wait =
            std::min(samples.size() - at, std::max(samplesOf(heard - now), channels));
        std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(at), wait, std::int16_t{0});
        at += wait;
        continue;
      }
      std::size_t count = std::min(left, samples.size() - at);
      std::copy_n(sound.piece.samples.begin() + static_cast<std::ptrdiff_t>(sound.used), count,
                  samples.begin() + static_cast<std::ptrdiff_t>(at));
      sound.used += count;
      at += count;
    }
  }
  std::fill(samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end(), std::int16_t{0});
}

}  // namespace tales::video
