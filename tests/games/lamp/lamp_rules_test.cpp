// The night lamp on a small scene with the book's real lullabies: the label, the glow, the volume
// and the room's light second by second; the timer's lengths; the figure, colour and tune buttons,
// each tapped on the screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/all_types.h"
#include "app/validate_tool.h"
#include "effects/light_2d.h"
#include "effects/volume.h"
#include "engine/engine.h"
#include "games/lamp/lamp_manager.h"
#include "services/prefs.h"
#include "shell/game_pause.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

// A quarter of a second is exact in binary, so four frames add up to one second with no drift, and
// the tests can count whole seconds in frames.
constexpr double kFrame = 0.25;  // seconds of game time a frame

// Builds the scene text around the given timer length. The text in `more` lands inside the
// LampManager component after its last field, so it must begin with a comma, as in `,
// "currentMusic": 7`.
std::string LampScene(int minutes, const std::string& more = "") {
  // The shared text breaks off inside the method's opening quote. Each button below adds its
  // method name and then the closing quote and brackets, so the two halves must be changed
  // together.
  const std::string button = R"(, "components": [{"type": "Image", "size": [2, 1]},
      {"type": "Button", "onClick": [{"target": "Lamp", "method": ")";
  return R"({"sounds": {"one": {"file": "lullaby-1.ogg"}, "two": {"file": "lullaby-2.ogg"}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Room", "components": [{"type": "Light2D", "lightType": "global"}]},
    {"name": "Glow", "components": [{"type": "Volume"}]},
    {"name": "Minutes", "components": [{"type": "Text"}]},
    {"name": "Person", "position": [-6, -4])" +
         button + R"(ChangePerson"}]}]},
    {"name": "Color", "position": [-2, -4])" +
         button + R"(ChangeColor"}]}]},
    {"name": "Music", "position": [2, -4])" +
         button + R"(ChangeMusic"}]}]},
    {"name": "Timer", "position": [6, -4])" +
         button + R"(ChangeTimer"}]}]},
    {"name": "Moon"}, {"name": "Owl", "active": false}, {"name": "Bunny", "active": false},
    {"name": "Tune1", "components": [{"type": "AudioSource", "clip": "one", "loop": true, "playOnAwake": false}]},
    {"name": "Tune2", "components": [{"type": "AudioSource", "clip": "two", "loop": true, "playOnAwake": false}]},
    {"name": "Lamp", "components": [{"type": "LampManager", "volume": "Glow", "colorBtn": "Color",
      "globalLight": "Room", "minLeftText": "Minutes", "userLeftTime": )" +
         std::to_string(minutes) + R"(,
      "personArr": ["Moon", "Owl", "Bunny"], "musicArr": ["Tune1", "Tune2"])" +
         more + R"(}]}
  ]})";
}

// The scene opened on a world of its own, with the language stored first when one is given.
class LampWorld {
 public:
  // Call it once per world, before the other helpers, which look up objects by name in the loaded
  // scene. The files and the language must be in place before the scene loads, and the one frame
  // at the end lets the lamp begin, so tests can check its label and tune at once.
  void Open(int minutes, std::optional<std::string> language = std::nullopt,
            const std::string& more = "") {
    app::RegisterAllTypes();
    const fs::path sounds = fs::path(TALES_SOURCE_DIR) / "content/books/Games-Lamp/sounds";
    // The scene names its tunes by bare file name, so the real recordings are copied into the
    // world's own folder first.
    for (const char* tune : {"lullaby-1.ogg", "lullaby-2.ogg"})
      fs::copy_file(sounds / tune, world.dir / tune);
    // With no language given the key is left unset, which is a different case from storing an
    // empty string.
    if (language) world.engine.Service<PreferenceStore>().SetString("currentLang", *language);
    world.LoadScene("Lamp", LampScene(minutes, more));
    world.Step(1, kFrame);
  }
  LampManager& lamp() { return *ObjectAt(world.engine, "Lamp").GetComponent<LampManager>(); }
  float glow() { return ObjectAt(world.engine, "Glow").GetComponent<Volume>()->bloom.intensity; }
  float light() { return ObjectAt(world.engine, "Room").GetComponent<Light2D>()->intensity; }
  AudioSource& tune(int n) {
    return *ObjectAt(world.engine, "Tune" + std::to_string(n)).GetComponent<AudioSource>();
  }
  std::string label() { return ObjectAt(world.engine, "Minutes").GetComponent<Text>()->text; }
  void Tap(const std::string& button) { TapWhere(world.engine, button); }
  // Steps through the rising glow until the lamp sets startLamp, the sign that the countdown may
  // run. There is no frame limit, so a lamp that stays in its swell would hang the test here.
  void SwellToTheFull() {
    while (!lamp().startLamp)
      world.Step(1, kFrame);
  }
  // Stops on the first frame where leftTime is at or below `seconds`, and steps nothing if it
  // already is. The time left falls by one a second and a frame is a quarter of that, so no value
  // is jumped over. Call it once the swell is over or near its end.
  void StepUntilLeft(int seconds) {
    while (lamp().leftTime > seconds)
      world.Step(1, kFrame);
  }

  World world;
};

// Gives each TEST_F a fresh world. Tests that open several worlds, or none, use plain TEST under
// other suite names, because GoogleTest does not let one suite mix the two forms.
class Lamp : public ::testing::Test, public LampWorld {};

TEST_F(Lamp, TheCountdownDimsTheGlowTheMusicAndAtLastTheRoomsLight) {
  Open(5);
  EXPECT_EQ(label(), "5 минут");
  EXPECT_EQ(lamp().leftTime, 300);
  EXPECT_TRUE(tune(1).isPlaying());
  SwellToTheFull();
  // 25 is the top of the scale the countdown comes down from: 1 + 24 * 300 / 300.
  EXPECT_GE(glow(), 25);
  EXPECT_EQ(lamp().leftTime, 300);  // nothing counted while it swelled

  // With 300 seconds in all, the glow is 1 + 24 * left / 300 and the volume left / 300, so 150
  // gives 13 and 0.5. The label is left / 60 rounded down plus one: 240 still reads 5, and 0 reads
  // 1. Once the glow is under 5 the light is left / 50, so 49 gives 0.98.
  const struct {
    int left;
    const char* label;
    float glow, volume, light;
  } seconds[] = {
      {299, "5 минут", 24.92f, 299 / 300.0f, 1},
      {240, "5 минут", 20.2f, 0.8f, 1},
      {150, "3 минут", 13, 0.5f, 1},
      {59, "1 минут", 5.72f, 59 / 300.0f, 1},
      {50, "1 минут", 5, 50 / 300.0f, 1},  // x is not below 5 yet: the light stays as it was
      {49, "1 минут", 4.92f, 49 / 300.0f, 0.98f},
      {1, "1 минут", 1.08f, 1 / 300.0f, 0.02f},
      {0, "1 минут", 1, 0, 0},
  };
  for (const auto& second : seconds) {
    StepUntilLeft(second.left);
    // An assert, since every expected value in the row holds only for this exact second.
    ASSERT_EQ(lamp().leftTime, second.left);
    EXPECT_EQ(label(), second.label) << second.left;
    EXPECT_NEAR(glow(), second.glow, 1e-4) << second.left;
    EXPECT_NEAR(tune(1).volume, second.volume, 1e-6) << second.left;
    // The volume is checked on the sound being played as well as on the source's field, so a fade
    // that changed the field alone would fail.
    EXPECT_NEAR(tune(1).Playing().at(0).volume, second.volume, 1e-6) << second.left;
    EXPECT_NEAR(light(), second.light, 1e-4) << second.left;
  }
  // Ten more seconds show that the time left does not go below zero. The lullaby is silenced by
  // its volume and not stopped, so isPlaying stays true.
  world.Step(40, kFrame);  // at 0 the countdown stops where it is
  EXPECT_EQ(lamp().leftTime, 0);
  EXPECT_EQ(label(), "1 минут");
  EXPECT_EQ(glow(), 1);
  EXPECT_EQ(light(), 0);
  EXPECT_TRUE(tune(1).isPlaying());
  EXPECT_EQ(tune(1).volume, 0);
}

TEST_F(Lamp, TheCountdownStandsStillWhileTheTaleIsPaused) {
  Open(5);
  SwellToTheFull();
  StepUntilLeft(290);
  PauseTimeAndSound(world.engine);
  // A hundred seconds of frames, far more than enough for a running countdown to move.
  world.Step(400, kFrame);
  EXPECT_EQ(lamp().leftTime, 290);
  ResumeTimeAndSound(world.engine);
  // StepUntilLeft stopped on the very frame that counted 290, so four frames make exactly one more
  // second, and the pause has added nothing to it.
  world.Step(4, kFrame);
  EXPECT_EQ(lamp().leftTime, 289) << "a second of play later";
}

TEST_F(Lamp, TheTimerButtonPicksTheLengthAboveTheTimeLeft) {
  Open(1);
  EXPECT_EQ(label(), "1 минут");
  // A length is passed over once the time left is within a minute of it. The borders are therefore
  // 300 - 60 = 240, 540, 1140 and 1740: at 239 a tap gives 5 minutes, at 240 it gives 10. From
  // 1740 on, the choice starts again at 5.
  const struct {
    int left, minutes;
  } cases[] = {{0, 5},     {60, 5},    {239, 5},   {240, 10}, {300, 10},
               {480, 10},  {539, 10},  {540, 20},  {600, 20}, {1139, 20},
               {1140, 30}, {1200, 30}, {1739, 30}, {1740, 5}, {1800, 5}};
  for (const auto& timer : cases) {
    // Set directly to reach each border without playing through the countdown. The tap reads this
    // value and not the length chosen before.
    lamp().leftTime = timer.left;
    Tap("Timer");
    EXPECT_EQ(lamp().userLeftTime, timer.minutes) << timer.left;
    EXPECT_EQ(lamp().leftTime, timer.minutes * 60) << timer.left;
    EXPECT_EQ(label(), std::to_string(timer.minutes) + " минут") << timer.left;
  }
}

// Each tap fills leftTime with the new length, and the next tap starts from that: 60 seconds gives
// 5 minutes, 300 gives 10, 600 gives 20, 1200 gives 30 and 1800 wraps to 5.
TEST_F(Lamp, TapsOnAFreshTimerCycleItsLengths) {
  Open(1);
  for (int minutes : {5, 10, 20, 30, 5, 10}) {
    Tap("Timer");
    EXPECT_EQ(label(), std::to_string(minutes) + " минут");
  }
}

TEST(LampLanguage, TheUnitWordFollowsTheStoredLanguageAndIsRussianOtherwise) {
  // The stored code is matched exactly, so "EN" falls to Russian just as a missing value does.
  const struct {
    std::optional<std::string> stored;
    const char* label;
  } cases[] = {
      {"en", "5 minites"}, {"ru", "5 минут"}, {"EN", "5 минут"}, {std::nullopt, "5 минут"}};
  for (const auto& language : cases) {
    // A new world for each case, because the language has to be stored before the lamp's scene
    // loads.
    LampWorld lamp;
    lamp.Open(5, language.stored);
    EXPECT_EQ(lamp.label(), language.label) << language.stored.value_or("none");
    // The lamp keeps the stored text as it was, "EN" included, and an empty string when nothing
    // was stored.
    EXPECT_EQ(lamp.lamp().currentLang, language.stored.value_or(""));
  }
}

TEST_F(Lamp, TheColourButtonStepsThroughTheFourColoursAndBackToTheFirst) {
  Open(5);
  // The scene sets no colorsArr, so a lamp built with its defaults holds the same colours as the
  // one in the scene.
  const LampManager defaults;
  Image& button = *ObjectAt(world.engine, "Color").GetComponent<Image>();
  EXPECT_EQ(button.color, defaults.colorsArr[0]);
  // The lamp opens on colour 0. Four taps go through 1, 2 and 3 back to 0, and the fifth shows
  // that the cycle goes on.
  for (int step : {1, 2, 3, 0, 1}) {
    Tap("Color");
    EXPECT_EQ(lamp().currentColor, step);
    EXPECT_EQ(button.color, defaults.colorsArr[static_cast<std::size_t>(step)]);
    const Bloom& bloom = ObjectAt(world.engine, "Glow").GetComponent<Volume>()->bloom;
    EXPECT_TRUE(bloom.tintOverride);
    EXPECT_EQ(bloom.tint, defaults.colorsArr[static_cast<std::size_t>(step)]);
  }
  // The comparisons above use the lamp's own list and would pass whatever it held, so the last
  // colour is also pinned by value.
  EXPECT_EQ(defaults.colorsArr[3], (Color{0.8f, 1, 0, 1}));
}

TEST_F(Lamp, ANewFigureTakesItsColourAndSwellsAgainBeforeTheCountdownGoesOn) {
  Open(5);
  SwellToTheFull();
  StepUntilLeft(280);
  // Two taps move the colour to 2, so the 1 expected after the figure changes can only come from
  // the figure's own index, not from a step of the colour.
  Tap("Color");
  Tap("Color");
  Tap("Person");
  EXPECT_FALSE(ObjectAt(world.engine, "Moon").activeSelf());
  EXPECT_TRUE(ObjectAt(world.engine, "Owl").activeSelf());
  EXPECT_EQ(lamp().currentColor, 1);
  EXPECT_EQ(ObjectAt(world.engine, "Glow").GetComponent<Volume>()->bloom.tint,
            LampManager().colorsArr[1]);
  EXPECT_LT(glow(), 3);  // from 1 again
  // Read after the tap and not assumed to be 280, as the taps themselves take frames in which the
  // countdown may run.
  const int held = lamp().leftTime;
  world.Step(40, kFrame);  // ten seconds of the swell
  EXPECT_EQ(lamp().leftTime, held);
  EXPECT_GT(glow(), 10);
  SwellToTheFull();
  // Two seconds past the swell the time is below the held value: the countdown went on from where
  // it stood.
  world.Step(8, kFrame);
  EXPECT_LT(lamp().leftTime, held);

  // From Owl to Bunny, then round to Moon, whose index 0 also brings back the first colour.
  Tap("Person");
  Tap("Person");  // past the last figure, back to the first
  EXPECT_TRUE(ObjectAt(world.engine, "Moon").activeSelf());
  EXPECT_FALSE(ObjectAt(world.engine, "Bunny").activeSelf());
  EXPECT_EQ(lamp().currentColor, 0);
}

TEST_F(Lamp, TheMusicButtonStopsTheTuneAndPlaysTheNextOne) {
  Open(5);
  EXPECT_TRUE(tune(1).isPlaying());
  EXPECT_FALSE(tune(2).isPlaying());
  Tap("Music");
  EXPECT_FALSE(tune(1).isPlaying());
  EXPECT_TRUE(tune(2).isPlaying());
  SwellToTheFull();
  StepUntilLeft(150);
  EXPECT_NEAR(tune(2).volume, 0.5f, 1e-6);  // the tune that plays is the one that fades
  // The list has two tunes, so the second tap wraps to the first.
  Tap("Music");
  EXPECT_TRUE(tune(1).isPlaying());
  EXPECT_FALSE(tune(2).isPlaying());
}

TEST(LampScene, IndicesTheSceneSetPastTheListsStartAgainAtTheFirst) {
  LampWorld lamp;
  // There are two tunes and three figures: 7 is far past the end and 3 is just one past it. A tap
  // must bring either index to 0 and not add one to it.
  lamp.Open(5, std::nullopt, R"(, "currentMusic": 7, "currentPerson": 3)");
  lamp.Tap("Music");
  EXPECT_EQ(lamp.lamp().currentMusic, 0);
  EXPECT_TRUE(lamp.tune(1).isPlaying());
  lamp.Tap("Person");
  EXPECT_EQ(lamp.lamp().currentPerson, 0);
  EXPECT_TRUE(ObjectAt(lamp.world.engine, "Moon").activeSelf());
}

TEST(LampScene, ValidationNamesWhatTheLampCannotWorkWith) {
  app::RegisterAllTypes();
  TempDir dir;
  // Every fault sits in one scene: three links are left out, Dark has no light, Silent has no
  // audio source, the timer is zero, and five figures face four colours. The figure's index picks
  // its colour, so a fifth figure would have none.
  WriteFile(dir / "Lamp.json", R"({"objects": [
    {"name": "Dark"}, {"name": "Silent"},
    {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}, {"name": "E"},
    {"name": "Lamp", "components": [{"type": "LampManager", "globalLight": "Dark",
      "userLeftTime": 0, "personArr": ["A", "B", "C", "D", "E"], "musicArr": ["Silent"]}]}]})");
  using ::testing::HasSubstr;
  const std::vector<std::string> problems = app::ValidateScenes(dir.path());
  // Joined into one text, so the checks below depend neither on the order of the problems nor on
  // how many there are.
  const std::string all = ::testing::PrintToString(problems);
  EXPECT_THAT(all, HasSubstr("no volume"));
  EXPECT_THAT(all, HasSubstr("no colorBtn"));
  EXPECT_THAT(all, HasSubstr("no minLeftText"));
  EXPECT_THAT(all, HasSubstr("globalLight carries no Light2D"));
  EXPECT_THAT(all, HasSubstr("personArr has 5 figures but colorsArr only 4 colours"));
  EXPECT_THAT(all, HasSubstr("musicArr[0] carries no AudioSource"));
  EXPECT_THAT(all, HasSubstr("userLeftTime: must be from 1 to 600, not 0"));

  const fs::path sounds = fs::path(TALES_SOURCE_DIR) / "content/books/Games-Lamp/sounds";
  for (const char* tune : {"lullaby-1.ogg", "lullaby-2.ogg"})
    fs::copy_file(sounds / tune, dir / tune);
  // Written over the faulty scene under the same name, so the folder holds one scene and an empty
  // list speaks for it alone. The tunes are copied in beforehand because this scene names them.
  WriteFile(dir / "Lamp.json", LampScene(5));
  EXPECT_EQ(app::ValidateScenes(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace tales::testing
