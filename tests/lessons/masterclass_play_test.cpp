// The clay masterclass as a child meets it: the demo's menu and the packed masterclass bundle
// served on loopback inside the application, the cover tapped on the second shelf, the lesson
// started from its preview and its knob dragged.

#include <gtest/gtest.h>

#include "lessons/lessons_types.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/picture.h"
#include "support/screen_tap.h"
#include "video/video_player.h"
#include "video/video_types.h"

namespace tales {
namespace {

constexpr float kBarY = -3.75f;  // the bar runs from x -5 to 5 below the lesson

TEST(MasterclassFromTheShelf, PlaysFromItsCoverAndPreviewAndItsKnobTakesItBack) {
  RegisterVideoTypes();
  RegisterLessonsTypes();
  testing::PackedBook book("bundles", "video");
  Engine& engine = book.engine();
  book.OpenFromMenu("ClayRu", "EventPreviewWindow/Play");
  testing::TapWhere(engine, "EventPreviewWindow/Play");
  ASSERT_TRUE(book.StepUntil([&] { return engine.Find("Cinema") != nullptr; }));
  auto* player = engine.Find("Cinema")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(book.StepUntil([&] { return player->isPrepared() && !player->isSeeking(); }));

  // It opens on its title card, playing, with the pause button shown.
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(testing::ActiveAt(engine, "VideoControls/Pause"));
  book.Seconds(1);
  EXPECT_GT(player->frame(), 100);
  const testing::Picture card = testing::LoadPicture(book.Picture("masterclass-title-card"));
  // The lesson's sky in the middle of the plane, not the black of a plane without a picture.
  EXPECT_TRUE(testing::Near(card.At(640, 300), {0xea, 0xf6, 0xff}, 12));

  // The knob follows the playing video; dragged to the bar's start and let go, the lesson plays
  // from its first frame.
  const GameObject* knob = engine.Find("VideoControls/Bar/Knob");
  const Vec2 knobAt = knob->WorldPosition().xy();
  EXPECT_GT(knobAt.x, -5);
  testing::PressWorldPoint(engine, knobAt);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(testing::ActiveAt(engine, "VideoControls/Play"));
  for (float x = knobAt.x; x > -6; x -= 0.5f)
    testing::MoveWorldPoint(engine, {x, kBarY});
  testing::ReleaseWorldPoint(engine, {-6, kBarY});
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 0);
  EXPECT_NEAR(knob->WorldPosition().x, -5, 0.01);
  ASSERT_TRUE(book.StepUntil([&] { return !player->isSeeking(); }));
  book.Seconds(0.5);
  EXPECT_LT(player->frame(), 20);
  book.Picture("masterclass-from-the-start");
}

}  // namespace
}  // namespace tales
