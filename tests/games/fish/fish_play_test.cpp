// The fish book packed and served, opened from the games shelf and played to its win page as a
// child plays it: each time a fish like the one in the circle is dragged into the circle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/voices.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

// The name of the one shown child after its prefix ("c-b" of "fish-c-b"); "" when none shows.
std::string ShownVariant(const GameObject& object, const std::string& prefix) {
  for (const GameObject* child : object.children())
    if (child->activeSelf() && child->name.starts_with(prefix))
      return child->name.substr(prefix.size());
  return {};
}

// The voice a speaker is playing, as its file in the book; "" when it is silent.
std::string Voice(const Engine& engine, const std::string& speaker) {
  const AudioSource* source = ObjectAt(engine, speaker).GetComponent<AudioSource>();
  if (source == nullptr || !source->isPlaying() || !source->clip) return {};
  return "voices/" + source->clip->file.filename().string();
}

// The fish swimming now.
std::vector<GameObject*> Swarm(const Engine& engine) {
  std::vector<GameObject*> fish;
  for (GameObject* child : ObjectAt(engine, "FishWater").children())
    if (child->name == "fish") fish.push_back(child);
  return fish;
}

// A fish showing `variant` (or, `unlike`, any other variant) that no other fish lies over,
// so a press lands on it.
GameObject* FreeFishOf(const Engine& engine, const std::string& variant, bool unlike = false) {
  const std::vector<GameObject*> swimming = Swarm(engine);
  for (GameObject* fish : swimming) {
    if ((ShownVariant(*fish, "fish-") == variant) == unlike) continue;
    const Vec3 at = fish->WorldPosition();
    bool covered = false;
    for (const GameObject* other : swimming)
      if (other != fish && other->name == "fish") {
        const Vec3 there = other->WorldPosition();
        covered = covered || (std::abs(there.x - at.x) < 1.7f && std::abs(there.y - at.y) < 1.1f);
      }
    if (!covered) return fish;
  }
  return nullptr;
}

// The child's finger: down on the fish, along to the circle in small moves by way of the middle
// of the sea, a moment there, up. A fish that swam onto the circle before it showed the fish's
// kind only counts once it is brought in again, so every fish leaves the circle first.
void DragTo(Engine& engine, Vec2 from, Vec2 to) {
  const Camera* camera = Camera::main(engine);
  auto screen = [&](Vec2 world) { return camera->WorldToScreenPoint({world.x, world.y, 0}); };
  engine.input().Report(true, screen(from));
  engine.Step(1.0 / 60);
  const Vec2 middle{0, -1};
  for (const auto& [start, end] : {std::pair{from, middle}, std::pair{middle, to}})
    for (int step = 1; step <= 20; ++step) {
      const float t = static_cast<float>(step) / 20;
      engine.input().Report(
          true, screen({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t}));
      engine.Step(1.0 / 60);
    }
  for (int hold = 0; hold < 3; ++hold)
    engine.Step(1.0 / 60);
  engine.input().Report(false, screen(to));
  engine.Step(1.0 / 60);
}

TEST(FishPlay, FishDraggedIntoTheCircleFromTheGamesShelfToTheWinPage) {
  PackedBook book("books/Games-Fish");
  book.OpenFromMenu("FishRu", "Intro/Play");
  book.Seconds(0.5);
  book.Picture("fish-1-start");
  TapWhere(book.engine(), "Intro/Play");
  ASSERT_TRUE(book.Shows("Game/Aim"));
  book.Seconds(1);
  book.Picture("fish-2-swimming");
  // The instruction is heard as the game opens, for a child who cannot read it.
  EXPECT_EQ(Voice(book.engine(), "Game/Hint/Speaker"),
            VoiceFileName(Language::Russian, "Перетащи в кружок такую же рыбку!"));
  const Text& score = *ObjectAt(book.engine(), "Game/Score/Current").GetComponent<Text>();
  EXPECT_EQ(ObjectAt(book.engine(), "Game/Score/Max").GetComponent<Text>()->text, "6");

  int caught = 0;
  for (int attempt = 0; attempt < 200 && !book.Shows("WinPage"); ++attempt) {
    const std::string wanted = ShownVariant(ObjectAt(book.engine(), "Game/Aim"), "figure-");
    ASSERT_FALSE(wanted.empty());
    GameObject* fish = FreeFishOf(book.engine(), wanted);
    if (fish == nullptr) {
      book.Seconds(0.5);  // until one swims clear of the others
      continue;
    }
    DragTo(book.engine(), fish->WorldPosition().xy(),
           ObjectAt(book.engine(), "Game/Aim").WorldPosition().xy());
    if (score.text == std::to_string(caught + 1)) ++caught;
    if (caught == 3) book.Picture("fish-3-mid-way");
  }
  EXPECT_EQ(caught, 6);
  ASSERT_TRUE(book.Shows("WinPage"));
  book.Seconds(0.5);
  book.Picture("fish-4-win");
  // The win page's shade covers the controls too: its own buttons are the ways on.
  TapWhere(book.engine(), "ControlBar/PauseButton");
  TapWhere(book.engine(), "ControlBar/ExitButton");
  EXPECT_FALSE(book.Shows("ControlBar/TaleMenu/Block"));
  EXPECT_FALSE(book.Shows("ControlBar/ExitWindow/Confirm"));
  EXPECT_EQ(Voice(book.engine(), "WinPage/Caption/Speaker"),
            VoiceFileName(Language::Russian,
                          "Молодец! Все друзья приплыли! Спасибо, говорит золотая рыбка."));
  TapWhere(book.engine(), "WinPage/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return book.engine().ActiveScene().name == "MainMenuScene"; }));
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(FishPlay, TheFishSwimWhollyOnTheScreenClearOfThePlatesAndAWrongFishSwimsBack) {
  PackedBook book("books/Games-Fish");
  book.OpenFromMenu("FishRu", "Intro/Play");
  TapWhere(book.engine(), "Intro/Play");
  ASSERT_TRUE(book.Shows("Game/Aim"));
  Engine& engine = book.engine();
  const Rect screen = Camera::main(engine)->ViewRect();
  std::vector<std::pair<std::string, Rect>> plates;
  for (const char* plate : {"TitlePlate", "Game/HintPlate", "Game/Score"})
    plates.emplace_back(plate, ObjectAt(engine, plate).GetComponent<Image>()->Bounds());
  EXPECT_FALSE(Overlap(plates[0].second, plates[1].second)) << "the title plate covers the hint";

  // Two minutes of swimming, each fish turning at the edges many times over.
  for (int frame = 0; frame < 120 * 60; ++frame) {
    engine.Step(1.0 / 60);
    for (const GameObject* fish : Swarm(engine))
      for (const GameObject* picture : fish->children()) {
        if (!picture->activeSelf()) continue;
        const Rect drawn = picture->GetComponent<SpriteRenderer>()->Bounds();
        ASSERT_TRUE(screen.Contains(drawn.min) && screen.Contains(drawn.max))
            << "a fish at x " << drawn.min.x << " to " << drawn.max.x << " after " << frame;
        for (const auto& [name, plate] : plates)
          ASSERT_FALSE(Overlap(drawn, plate)) << "a fish swims under " << name;
      }
  }

  // A fish unlike the one in the circle, taken from well away from it, brought in and let go,
  // swims back from where it was.
  const std::string wanted = ShownVariant(ObjectAt(engine, "Game/Aim"), "figure-");
  const Vec2 aim = ObjectAt(engine, "Game/Aim").WorldPosition().xy();
  auto awayFromTheAim = [&](const GameObject* fish) {
    const Vec2 at = fish->WorldPosition().xy();
    return std::hypot(at.x - aim.x, at.y - aim.y) > 3.0f;
  };
  GameObject* wrong = nullptr;
  for (int wait = 0; wait < 80 && wrong == nullptr; ++wait) {
    wrong = FreeFishOf(engine, wanted, /*unlike=*/true);
    if (wrong != nullptr && !awayFromTheAim(wrong)) wrong = nullptr;
    if (wrong == nullptr) book.Seconds(0.5);
  }
  ASSERT_NE(wrong, nullptr);
  const Vec2 taken = wrong->WorldPosition().xy();
  DragTo(engine, taken, aim);
  const Vec2 after = wrong->WorldPosition().xy();
  EXPECT_LT(std::hypot(after.x - taken.x, after.y - taken.y), 0.5f);
  EXPECT_GT(std::hypot(after.x - aim.x, after.y - aim.y), 2.0f);
  EXPECT_EQ(ObjectAt(engine, "Game/Score/Current").GetComponent<Text>()->text, "0");
}

}  // namespace
}  // namespace tales::testing
