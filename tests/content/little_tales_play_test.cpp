// The two short tales of the demo, the sunny meadow (by its content key) and the village cottage
// (from its bundle), packed and served, read through as a child reads them: each page reads
// itself aloud, a tap on the page's creature or thing makes it move on the screen and sound, the
// arrow turns the page, and the last page leads back to the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/picture.h"
#include "support/screen_tap.h"

namespace tales::testing {
namespace {

// How many pixels differ between two pictures of the screen.
int Differing(const Picture& a, const Picture& b) {
  int count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!Near(a.At(x, y), b.At(x, y), 8)) ++count;
  return count;
}

bool Playing(Engine& engine, const std::string& path) {
  const AudioSource* source = ObjectAt(engine, path).GetComponent<AudioSource>();
  return source != nullptr && source->isPlaying();
}

struct LittleTale {
  const char* name;
  const char* part;  // what is packed
  bool bundle;       // opened by scene name from its bundle, else by content key
  const char* open;
  std::vector<std::pair<std::string, std::string>> taps;  // on each page: the thing, its sound
};

TEST(LittleTales, EachPageReadsItselfAnswersATapAndTheLastLeadsToTheMenu) {
  const LittleTale tales[] = {
      {"meadow",
       "books/DemoTale",
       false,
       "DemoTale",
       {{"Bee", "buzz"}, {"Ladybug", "boing"}, {"Butterfly", "chime"}}},
      {"cottage",
       "bundles",
       true,
       "DemoCottage",
       {{"House", "knock"}, {"Mushroom", "boing"}, {"Tulips", "chime"}}},
  };
  for (const LittleTale& tale : tales) {
    SCOPED_TRACE(tale.name);
    PackedBook book(tale.part, "tales");
    if (tale.bundle)
      book.OpenByScene(tale.open, "Pages/1");
    else
      book.OpenByKey(tale.open, "Pages/1");
    Engine& engine = book.engine();
    for (std::size_t page = 1; page <= tale.taps.size(); ++page) {
      const std::string at = "Pages/" + std::to_string(page);
      ASSERT_TRUE(book.Shows(at));
      book.Seconds(0.1);
      EXPECT_TRUE(Playing(engine, at + "/Speaker")) << "the page is not read aloud";
      book.Seconds(1.5);
      const auto& [thing, sound] = tale.taps[page - 1];
      const Picture before = LoadPicture(book.Picture(std::string(tale.name) + "-" + thing));
      TapWhere(engine, thing);
      book.Seconds(0.15);
      const Picture after =
          LoadPicture(book.Picture(std::string(tale.name) + "-" + thing + "-tapped"));
      EXPECT_GT(Differing(before, after), 300) << "a tap on " << thing << " changes nothing";
      EXPECT_TRUE(Playing(engine, "Sounds/" + sound)) << thing << " makes no sound";
      if (page < tale.taps.size()) TapWhere(engine, at + "/Next");
    }
    TapWhere(engine, "Pages/" + std::to_string(tale.taps.size()) + "/ToMenu");
    EXPECT_TRUE(book.StepUntil([&] { return engine.ActiveScene().name == "MainMenuScene"; }));
  }
}

}  // namespace
}  // namespace tales::testing
