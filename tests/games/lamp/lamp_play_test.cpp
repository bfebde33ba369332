// The night lamp book packed and served, opened from the games shelf and used as a parent would
// at bedtime: the lamp turned on from the tale page, a colour chosen, the five-minute timer picked
// with taps, and game time stepped until the room is dark and the lullaby silent.

#include <gtest/gtest.h>

#include "effects/light_2d.h"
#include "effects/volume.h"
#include "games/lamp/lamp_manager.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

class LampRoom {
 public:
  explicit LampRoom(PackedBook& book) : book_(book) {}
  LampManager& lamp() { return *ObjectAt(book_.engine(), "Lamp").GetComponent<LampManager>(); }
  float glow() {
    return ObjectAt(book_.engine(), "Glow").GetComponent<Volume>()->bloom.Effective().intensity;
  }
  float light() {
    return ObjectAt(book_.engine(), "RoomLight").GetComponent<Light2D>()->Strength().r;
  }
  AudioSource& tune() {
    return *ObjectAt(book_.engine(), "Lamp/Music/Tune1").GetComponent<AudioSource>();
  }
  float heard() { return tune().Playing().at(0).volume; }
  std::string label() {
    return ObjectAt(book_.engine(), "Lamp/Minutes/Label").GetComponent<Text>()->text;
  }
  void StepUntilLeft(int seconds) {
    while (lamp().leftTime > seconds)
      book_.engine().Step(1.0 / 60);
  }

 private:
  PackedBook& book_;
};

TEST(LampPlay, FiveMinutesOfGlowAndLullabyFadeToADarkSilentRoom) {
  PackedBook book("books/Games-Lamp");
  book.OpenFromMenu("LampRu", "Intro/Play");
  book.Seconds(0.5);
  book.Picture("lamp-1-start");
  EXPECT_FALSE(book.Shows("Lamp"));

  TapWhere(book.engine(), "Intro/Play");
  ASSERT_TRUE(book.Shows("Lamp/Figures/Moon"));
  LampRoom room(book);
  EXPECT_EQ(room.label(), "10 минут");
  for (const char* label : {"20 минут", "30 минут", "5 минут"}) {
    TapWhere(book.engine(), "Lamp/TimerButton");
    EXPECT_EQ(room.label(), label);
  }
  TapWhere(book.engine(), "Lamp/ColorButton");
  EXPECT_EQ(ObjectAt(book.engine(), "Lamp/ColorButton").GetComponent<Image>()->color,
            LampManager().colorsArr[1]);

  // The swell: the glow rises while the countdown waits, the lullaby at full volume.
  book.Seconds(8);
  EXPECT_FALSE(room.lamp().startLamp);
  EXPECT_GT(room.glow(), 8);
  EXPECT_LT(room.glow(), 15);
  EXPECT_EQ(room.lamp().leftTime, 300);
  EXPECT_TRUE(room.tune().isPlaying());
  EXPECT_EQ(room.heard(), 1);
  EXPECT_EQ(room.light(), 1);
  book.Picture("lamp-2-swell");

  const struct {
    int left;
    const char* label;
    float glow, volume, light;
    const char* picture;
  } moments[] = {
      {150, "3 минут", 13, 0.5f, 1, "lamp-3-mid-way"},
      {30, "1 минут", 3.4f, 0.1f, 0.6f, "lamp-4-last-sixth"},
      {0, "1 минут", 1, 0, 0, "lamp-5-end"},
  };
  for (const auto& moment : moments) {
    room.StepUntilLeft(moment.left);
    book.Seconds(0.5);
    EXPECT_EQ(room.lamp().leftTime, moment.left);
    EXPECT_EQ(room.label(), moment.label) << moment.left;
    EXPECT_NEAR(room.glow(), moment.glow, 1e-4) << moment.left;
    EXPECT_NEAR(room.heard(), moment.volume, 1e-6) << moment.left;
    EXPECT_NEAR(room.light(), moment.light, 1e-4) << moment.left;
    book.Picture(moment.picture);
  }
  book.Seconds(5);
  EXPECT_EQ(room.lamp().leftTime, 0);
  EXPECT_EQ(room.heard(), 0);
  EXPECT_EQ(room.light(), 0);

  TapWhere(book.engine(), "ControlBar/PauseButton");
  ASSERT_TRUE(book.Shows("ControlBar/TaleMenu/Block"));
  TapWhere(book.engine(), "ControlBar/TaleMenu/Block/ToMain");
  EXPECT_TRUE(book.StepUntil([&] { return book.engine().ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
