/*
 * Checks clip lengths and the behaviour of a sound source against real files written for each
 * test. Wav builds the files byte by byte and Oggenc turns some into Ogg Vorbis, so the expected
 * lengths follow from the arguments. The Sound fixture loads a scene with one source, starts
 * sounds, steps frames and then asks the source what it still plays. Waits are chosen around its
 * clips of 0.5 and 0.25 seconds, to look shortly before and after an end. The last two tests open
 * an audio device and must choose SDL's dummy driver before that.
 */
#include "sound/sound.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/log.h"
#include "sound/clip_length.h"
#include "sound/device.h"
#include "support/scoped_env.h"
#include "support/world.h"

// POSIX leaves this declaration to the program; Oggenc passes it on so the child gets this
// process's environment.
extern char** environ;

namespace tales {
namespace {

using testing::WriteFile;

// Little-endian, as RIFF wants its numbers: the value 0x1234 with size 2 appends 0x34, then 0x12.
void Append(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM tone of `seconds`, with an extra chunk before the data as recorders write.
std::string Wav(double seconds, std::uint32_t rate = 8000, std::uint16_t channels = 1) {
  // A frame holds one 2-byte sample per channel: 0.5 s at 8000 Hz mono is 4000 frames and 8000
  // data bytes.
  auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::uint32_t dataSize = frames * channels * 2;
  std::string bytes = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 48 bytes of headers plus 8000 of data give 8048 in a
  // file of 8056.
  Append(bytes, 4 + 8 + 16 + 8 + 4 + 8 + dataSize, 4);
  bytes += "WAVEfmt ";
  Append(bytes, 16, 4);
  Append(bytes, 1, 2);
  Append(bytes, channels, 2);
  Append(bytes, rate, 4);
  Append(bytes, rate * channels * 2, 4);
  Append(bytes, channels * 2u, 2);
  Append(bytes, 16, 2);
  bytes += "LIST";
  Append(bytes, 4, 4);
  bytes += "INFO";
  bytes += "data";
  Append(bytes, dataSize, 4);
  // A square wave that flips sign every 10 samples, between 8192 and -8192 once read as signed
  // 16-bit.
  for (std::uint32_t i = 0; i < frames * channels; ++i)
    Append(bytes, (i / 10) % 2 ? 0x2000 : 0xe000, 2);
  return bytes;
}

// Encodes a WAV file as Ogg Vorbis with Debian's oggenc; false when it could not.
bool Oggenc(const std::filesystem::path& wav, const std::filesystem::path& ogg) {
  std::string program = "oggenc", quiet = "--quiet", out = "-o", to = ogg.string(),
              from = wav.string();
  // The argument list wants mutable char pointers, hence the named strings above; nullptr marks
  // its end.
  char* argv[] = {program.data(), quiet.data(), out.data(), to.data(), from.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // Exit by a signal counts as failure too, since only a normal exit has a status to compare.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ClipLength, ReadsWavAndOggHeadersAndNamesWhatIsWrong) {
  testing::TempDir dir;
  WriteFile(dir / "short.wav", Wav(0.5));
  WriteFile(dir / "stereo.wav", Wav(1.25, 44100, 2));
  // Half of the 16056 bytes is 8028, of which 7972 are data: 0.498 s at 16000 bytes per second,
  // within the tolerance of 0.5. The length must come from the bytes present.
  std::string cut = Wav(1.0);
  WriteFile(dir / "cut.wav", cut.substr(0, cut.size() / 2));  // the data size says more
  ASSERT_TRUE(Oggenc(dir / "stereo.wav", dir / "tune.ogg")) << "oggenc (vorbis-tools) is needed";
  std::string ogg = testing::ReadFile(dir / "tune.ogg");
  // An Ogg page header takes at least 27 bytes, so 20 end inside the first one.
  WriteFile(dir / "headless.ogg", ogg.substr(0, 20));
  // A well-formed page start with one segment of 19 bytes, so the refusal comes from the codec's
  // name and not from the container.
  WriteFile(dir / "opus.ogg", "OggS" + std::string(22, '\0') + std::string(1, '\1') +
                                  std::string(1, '\x13') + "OpusHead" + std::string(40, '\0'));
  std::string noFormat = Wav(0.5);
  // Offset 12 is the id of the format chunk, after "RIFF", the size and "WAVE". Renamed, it is one
  // more unknown chunk to the reader.
  noFormat.replace(12, 4, "junk");
  WriteFile(dir / "noformat.wav", noFormat);
  WriteFile(dir / "text.wav", "just some words, not a sound");

  const struct {
    const char* file;
    double seconds;  // < 0: unreadable
    const char* problem;
  } cases[] = {
      {"short.wav", 0.5, ""},
      {"stereo.wav", 1.25, ""},
      {"cut.wav", 0.5, ""},
      {"tune.ogg", 1.25, ""},
      {"headless.ogg", -1, "it is cut short"},
      {"opus.ogg", -1, "it is not an Ogg Vorbis stream"},
      {"noformat.wav", -1, "its format says no bytes per second"},
      {"text.wav", -1, "it is neither a WAV nor an Ogg file"},
      {"missing.wav", -1, "it cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string problem;
    std::optional<double> length = sound::ReadClipLength(dir / c.file, problem);
    if (c.seconds < 0) {
      EXPECT_FALSE(length);
      EXPECT_EQ(problem, c.problem);
    } else {
      // ASSERT leaves the test here, so an empty length is never dereferenced below.
      ASSERT_TRUE(length) << problem;
      EXPECT_NEAR(*length, c.seconds, 0.002);
    }
  }
}

// Each test gets its own world and folder of sound files; the listener is fetched from the world's
// engine, so the world must stay declared before it.
class Sound : public ::testing::Test {
 protected:
  Sound() {
    WriteFile(world.dir / "half.wav", Wav(0.5));
    WriteFile(world.dir / "quarter.wav", Wav(0.25));
    WriteFile(world.dir / "broken.wav", "not a sound");
  }
  // The argument is spliced in as the remaining JSON members of the component, so it needs at
  // least one member and no braces of its own. The default keeps the source silent until a test
  // plays it.
  AudioSource& Load(const std::string& source = R"("clip": "half", "playOnAwake": false)") {
    world.LoadScene("Sounds", R"({"sounds": {"half": {"file": "half.wav"},
        "quarter": {"file": "quarter.wav"}, "broken": {"file": "broken.wav"}},
        "objects": [{"name": "Player", "components": [{"type": "AudioSource", )" +
                                  source + "}]}]}");
    return *world.engine.Find("Player")->GetComponent<AudioSource>();
  }
  // Makes a clip straight from a file in the world's folder, without going through the scene's
  // sound table.
  SoundRef Clip(const std::string& name) {
    return std::make_shared<SoundClip>(SoundClip{name, world.dir / (name + ".wav")});
  }
  // Whole frames of a sixtieth, so lengths land between frames.
  void Seconds(double seconds) { world.Step(static_cast<int>(seconds * 60 + 0.5)); }

  testing::World world;
  AudioListener& listener = world.engine.Service<AudioListener>();
};

TEST_F(Sound, AClipPlaysForItsLengthAndALoopUntilStopped) {
  AudioSource& source = Load();
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  // 27 frames, then 6 more: the 30 frames of the half-second clip end between the two checks.
  Seconds(0.45);
  EXPECT_TRUE(source.isPlaying());
  Seconds(0.1);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  Seconds(3);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());

  source.loop = false;
  source.Play();
  Seconds(0.3);
  source.Play();  // starts over
  // 45 frames have passed since the first Play, more than the clip's 30, so it can only still
  // sound if the second Play began again from zero.
  Seconds(0.45);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(Sound, OneShotsPlayOverTheClipAndStopEndsThemAll) {
  AudioSource& source = Load();
  source.PlayOneShot(Clip("quarter"), 0.7f);
  EXPECT_TRUE(source.isPlaying());
  Seconds(0.3);
  EXPECT_FALSE(source.isPlaying());

  source.Play();
  source.PlayOneShot(Clip("quarter"));
  source.PlayOneShot(Clip("quarter"));
  EXPECT_EQ(source.DumpState(), "sound half playing +2 one-shot");
  // 18 frames outlast the 15 of both one-shots but not the clip's 30.
  Seconds(0.3);
  EXPECT_EQ(source.DumpState(), "sound half playing");
  source.PlayOneShot(Clip("quarter"));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.DumpState(), "sound half");
  // A null clip is ignored: nothing starts and nothing fails.
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sound, PlayingNamesTheClipThenTheOneShotsWithTheirScales) {
  AudioSource& source = Load();
  source.PlayOneShot(Clip("quarter"), 0.7f);
  source.Play();
  source.PlayOneShot(Clip("half"));
  // The clip comes first although a one-shot was started before it; the one-shots follow in the
  // order they were started.
  const std::vector<AudioSource::Heard> heard = source.Playing();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].clip, "half");
  EXPECT_EQ(heard[0].volumeScale, 1);
  EXPECT_EQ(heard[1].clip, "quarter");
  EXPECT_FLOAT_EQ(heard[1].volumeScale, 0.7f);
  EXPECT_EQ(heard[2].clip, "half");
  // The quarter-second one-shot drops out, and the later one moves up from index 2 to 1.
  Seconds(0.3);
  ASSERT_EQ(source.Playing().size(), 2u);
  EXPECT_EQ(source.Playing()[1].clip, "half");
}

TEST_F(Sound, AVolumeSetWhilePlayingIsHeardAtOnceAndStaysWithinZeroAndOne) {
  // Without "playOnAwake" in the scene the source starts by itself, so the loop is already heard
  // here.
  AudioSource& source = Load(R"("clip": "half", "loop": true)");
  source.PlayOneShot(Clip("quarter"), 0.5f);
  const struct { float set, kept; } cases[] = {{0.4f, 0.4f}, {1.7f, 1}, {-0.2f, 0}, {0, 0}, {1, 1}};
  // No frame passes inside this loop, so the short one-shot stays audible for every case. Setting
  // 1.7 keeps 1, and the one-shot is then heard at 1 * 0.5 = 0.5.
  for (const auto& step : cases) {
    source.SetVolume(step.set);
    EXPECT_FLOAT_EQ(source.volume, step.kept) << step.set;
    const std::vector<AudioSource::Heard> heard = source.Playing();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0].volume, step.kept) << step.set;
    EXPECT_FLOAT_EQ(heard[1].volume, step.kept * 0.5f) << step.set;
  }
  // A volume written into the field is heard from the next frame on.
  source.volume = 0.3f;
  Seconds(1.0 / 60);
  EXPECT_FLOAT_EQ(source.Playing()[0].volume, 0.3f);
  // A fade is the volume set again and again while the clip goes on.
  for (int step = 10; step >= 0; --step) {
    // Eleven steps of 6 frames last 1.1 s, which the half-second clip survives only by looping. At
    // volume 0 it still counts as playing.
    source.SetVolume(static_cast<float>(step) / 10);
    Seconds(0.1);
  }
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.Playing()[0].volume, 0);
}

TEST_F(Sound, TheEnginesPauseHoldsEverySourceWhereItIs) {
  AudioSource& source = Load();
  source.Play();
  Seconds(0.3);
  listener.SetPause(true);
  EXPECT_TRUE(listener.pause());
  source.PlayOneShot(Clip("quarter"));  // waits with the rest
  // Far longer than either sound, so any progress during the pause would end them.
  Seconds(10);
  EXPECT_TRUE(source.isPlaying());
  listener.SetPause(false);
  Seconds(0.15);
  EXPECT_TRUE(source.isPlaying());  // the clip has 0.05 s left
  Seconds(0.15);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sound, GameTimeStandingStillDoesNotHoldSound) {
  AudioSource& source = Load();
  world.engine.time().timeScale = 0;
  source.Play();
  // The clip runs out after 0.5 s of stepped frames even at time scale 0; only the listener's
  // pause holds it.
  Seconds(0.6);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Sound, PlayOnAwakePlaysWheneverTheSourceIsSwitchedOn) {
  AudioSource& source = Load(R"("clip": "half", "volume": 0.5, "loop": true)");
  EXPECT_TRUE(source.isPlaying());
  GameObject& player = *world.engine.Find("Player");
  player.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  player.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());

  // With no clip named there is nothing to start, whatever "playOnAwake" says.
  AudioSource& silent = Load(R"("playOnAwake": true)");
  EXPECT_FALSE(silent.isPlaying());
}

TEST_F(Sound, AClipThatCannotBeReadLogsOnceAndDoesNotPlay) {
  LogCapture log;
  AudioSource& source = Load(R"("clip": "broken", "playOnAwake": false)");
  source.Play();
  source.Play();
  // The third attempt on the same clip, this time as a one-shot, must add no second log line
  // either.
  source.PlayOneShot(source.clip);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Cannot play the sound " +
                                                   (world.dir / "broken.wav").string() +
                                                   ": it is neither a WAV nor an Ogg file"}));
  // Content replaced under the same name is read again.
  WriteFile(world.dir / "broken.wav", Wav(0.25));
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(Sound, AWavWhoseSizesClaimMoreThanItHoldsDecodesWhatItHolds) {
  testing::ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(OpenAudioDevice());
  // Sizes of a recorder that never wrote them, or of a broken file: the decoder would make room
  // for 4 GiB.
  std::string bytes = Wav(0.25);
  // The sizes to overwrite are the RIFF size at offset 4 and the data size right after the "data"
  // id.
  const std::size_t data = bytes.find("data");
  for (std::size_t at : {std::size_t{4}, data + 4})
    bytes.replace(at, 4, "\xf0\xff\xff\xff");
  WriteFile(world.dir / "huge.wav", bytes);
  // The chunk belongs to the test, which frees it while the device is still open.
  Mix_Chunk* chunk = sound::DecodeClip(world.dir / "huge.wav");
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  // A quarter of a second at the device's rate, 16-bit stereo, and no more.
  EXPECT_LE(chunk->alen, 48000u * 4);
  EXPECT_GT(chunk->alen, 0u);
  Mix_FreeChunk(chunk);
  CloseAudioDevice();
}

TEST_F(Sound, ADeviceDecodesAndPlaysWavAndOggClips) {
  testing::ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(Oggenc(world.dir / "half.wav", world.dir / "half.ogg"));
  LogCapture log;
  ASSERT_TRUE(OpenAudioDevice());
  {
    AudioSource& source = Load();
    source.Play();
    // Clip only makes names ending in ".wav", so the Ogg clip is put together by hand.
    source.PlayOneShot(std::make_shared<SoundClip>(SoundClip{"ogg", world.dir / "half.ogg"}));
    listener.SetPause(true);
    listener.SetPause(false);
    source.volume = 0.2f;
    Seconds(0.3);
    EXPECT_TRUE(source.isPlaying());
    Seconds(0.3);
    EXPECT_FALSE(source.isPlaying());
    // Left looping on purpose, so the object is destroyed and the device closed after a sound that
    // would not have ended by itself.
    source.loop = true;
    source.Play();
  }
  world.engine.Destroy(*world.engine.Find("Player"));
  world.Step();
  CloseAudioDevice();
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tales
