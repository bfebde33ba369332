#pragma once
// Real video files for the video tests, made with Debian's ffmpeg: frames of one colour each,
// the colour telling the frame's number, so a picture on the screen says which frame shows.

#include <filesystem>
#include <string>

#include "support/picture.h"

namespace tales::testing {

struct NumberedVideo {
  int frames = 60;
  int width = 160;
  int height = 90;
  int keyEvery = 10;  // frames from one key frame to the next
  bool withSound = false;
  // With sound: > 0 for a tone that rises every so many seconds (see ToneAt), else 440 Hz.
  double toneStepSeconds = 0;
  std::string container = "webm";  // "webm" (VP9) or "mp4" (H.264)
};

inline constexpr int kNumberedFramesPerSecond = 25;

// Makes the video as `file`; throws std::runtime_error when ffmpeg fails.
void MakeNumberedVideo(const std::filesystem::path& file, const NumberedVideo& video);
// A video file (MP4) without a single frame.
void MakeFramelessVideo(const std::filesystem::path& file);
// The first `share` of another file's bytes, as a download cut short leaves it.
void CopyCutShort(const std::filesystem::path& from, const std::filesystem::path& to, double share);

// Files that are no video, as a wrong upload under a video's name leaves them: a second of
// sound alone (WAV), and one small picture (JPEG when the name ends in .jpg, else PNG).
void MakeSoundFile(const std::filesystem::path& file);
void MakePictureFile(const std::filesystem::path& file);
// A PNG that says it is `side` pixels square, with only its first row of pixels.
void MakeHugePictureHead(const std::filesystem::path& file, int side);
// An MP4 video whose time scales (ticks a second) are written as 0.
void ZeroTimeScale(const std::filesystem::path& file);
// The bytes of a file, and a file of bytes.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// The pitch, in hertz, of a rising tone `seconds` into its video: 300 Hz, 200 Hz higher at each
// step.
double ToneAt(double seconds, double stepSeconds);

// The colour of frame `frame` (up to 64 frames tell apart).
Pixel NumberedColor(int frame);
// The frame whose colour `pixel` is, or -1 when it is none of them.
int FrameOfColor(Pixel pixel);

}  // namespace tales::testing
