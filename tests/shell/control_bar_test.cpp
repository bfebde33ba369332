// Every book as it ships has one control bar: the pause button in the top-left corner of the
// screen and the way out in the top-right one, reached by taps at the same pixels in every
// book. Each window's shade takes the taps beneath it, so only one of them is ever open, and the
// way out asks before it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/all_types.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/engine.h"
#include "engine/sorting_layers.h"
#include "shell/control_bar.h"
#include "shell/scene_names.h"
#include "shell/tale_menu.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales {
namespace {

namespace fs = std::filesystem;

bool IsScene(const fs::path& file) {
  return file.extension() == ".json" && file.filename() != "bundle.json";
}

// Every delivered book's folder under content/ (a bundle of pictures alone is none), each scene
// file of which is walked.
std::vector<std::string> Books() {
  std::vector<std::string> books;
  for (const char* kind : {"books", "bundles"})
    for (const auto& folder : fs::directory_iterator(fs::path(TALES_SOURCE_DIR) / "content" / kind))
      for (const auto& file : fs::directory_iterator(folder.path()))
        if (IsScene(file.path())) {
          books.push_back(std::string(kind) + "/" + folder.path().filename().string());
          break;
        }
  std::sort(books.begin(), books.end());
  return books;
}

// The buttons' centres as fractions of the screen from its top-left corner: 8.1 and 4.3 units
// from the centre of a view 17.78 by 10 units.
constexpr float kCornerLeft = 0.0444f, kCornerTop = 0.07f;

class ControlBarTest : public ::testing::TestWithParam<std::string> {
 protected:
  void Open(const fs::path& scene) {
    app::RegisterAllTypes();
    world.AddScene(std::string(kLoadIntroScene), R"({"objects": []})");
    const std::string name = scene.stem().string();
    world.engine.RegisterScene({name, "Books/" + name, scene});
    world.engine.LoadSceneNow(name);
    world.Step(2);
  }

  static std::vector<fs::path> Scenes() {
    std::vector<fs::path> scenes;
    for (const auto& file :
         fs::directory_iterator(fs::path(TALES_SOURCE_DIR) / "content" / GetParam()))
      if (IsScene(file.path())) scenes.push_back(file.path());
    return scenes;
  }

  // A tap at a point of the screen, as fractions of its width and height from its top left.
  void TapScreen(float right, float down) {
    const Rect view = Camera::main(world.engine)->ViewRect();
    testing::TapWorldPoint(world.engine, {view.min.x + right * (view.max.x - view.min.x),
                                          view.max.y - down * (view.max.y - view.min.y)});
  }
  void TapPause() { TapScreen(kCornerLeft, kCornerTop); }
  void TapExit() { TapScreen(1 - kCornerLeft, kCornerTop); }
  void Tap(const std::string& path) { testing::TapWhere(world.engine, path); }

  GameObject& Bar() {
    auto* bar = world.engine.FindObjectOfType<ControlBar>();
    if (bar == nullptr) throw std::runtime_error("no control bar");
    return bar->gameObject();
  }
  GameObject& Part(const std::string& path) { return *Bar().Find(path); }
  // The path of a part from its root, for a tap where it is drawn.
  std::string PathOf(const std::string& part) {
    std::string path = part;
    for (const GameObject* at = &Bar(); at != nullptr; at = at->parent())
      path = at->name + "/" + path;
    return path;
  }
  bool Paused() { return Part("TaleMenu").GetComponent<TaleMenu>()->paused(); }

  testing::World world;
};

TEST_P(ControlBarTest, PauseAndTheWayOutAreInTheCornersAndOpenOneWindowAtATime) {
  for (const fs::path& scene : Scenes()) {
    SCOPED_TRACE(scene.filename().string());
    Open(scene);
    int bars = 0;
    world.engine.VisitActive([&](GameObject& object) {
      bars += object.GetComponent<ControlBar>() != nullptr;
      return true;
    });
    EXPECT_EQ(bars, 1);

    TapPause();
    ASSERT_TRUE(Part("TaleMenu/Block").activeInHierarchy());
    EXPECT_TRUE(Paused());
    TapExit();
    EXPECT_FALSE(Part("ExitWindow/Confirm").activeInHierarchy()) << "the menu's shade took it";
    Tap(PathOf("TaleMenu/Block/Continue"));
    EXPECT_FALSE(Part("TaleMenu/Block").activeInHierarchy());
    EXPECT_FALSE(Paused());

    TapExit();
    ASSERT_TRUE(Part("ExitWindow/Confirm").activeInHierarchy());
    TapPause();
    EXPECT_FALSE(Paused()) << "the confirmation's shade took the tap";
    Tap(PathOf("ExitWindow/Confirm/Yes"));
    EXPECT_FALSE(Part("ExitWindow/Confirm").activeInHierarchy());
    EXPECT_EQ(world.engine.ActiveScene().name, scene.stem().string());

    TapExit();
    Tap(PathOf("ExitWindow/Confirm/Exit"));
    world.Step(2);
    EXPECT_EQ(world.engine.ActiveScene().name, kLoadIntroScene);
  }
}

// The taps that turn a tale's pages never land on a way out of it: a child who taps on through
// the story stays in the story.
TEST_P(ControlBarTest, NoPageTurningTapLandsOnAWayBackToTheMenu) {
  for (const fs::path& scene : Scenes()) {
    SCOPED_TRACE(scene.filename().string());
    Open(scene);
    std::vector<std::pair<std::string, Rect>> turns, waysBack;
    auto visit = [&](auto& self, const GameObject& object) -> void {
      if (const auto* button = object.GetComponent<Button>()) {
        if (object.name == "Next" || object.name == "Prev")
          turns.emplace_back(object.name, button->HitArea());
        for (const ButtonAction& action : button->onClick)
          if (action.method == "ToMainMenu") waysBack.emplace_back(object.name, button->HitArea());
      }
      for (const GameObject* child : object.children())
        self(self, *child);
    };
    for (const GameObject* root : world.engine.RootObjects(world.engine.ActiveScene().id))
      visit(visit, *root);
    for (const auto& [turn, at] : turns)
      for (const auto& [back, there] : waysBack)
        EXPECT_TRUE(at.max.x < there.min.x || there.max.x < at.min.x || at.max.y < there.min.y ||
                    there.max.y < at.min.y)
            << back << " lies under " << turn;
  }
}

// Where each of a drawable's commands lies in the world.
std::vector<Rect> PlacesOf(const Drawable& drawable) {
  DrawList list;
  drawable.Draw(list);
  std::vector<Rect> places;
  for (std::size_t i = 0; i < list.size(); ++i)
    std::visit(
        [&](const auto& command) {
          using Command = std::decay_t<decltype(command)>;
          if constexpr (std::is_same_v<Command, TextCommand>) {
            if (!command.text.empty()) places.push_back(command.box);
          } else if constexpr (std::is_same_v<Command, GeometryCommand>) {
            auto vertices = list.VerticesOf(command);
            if (vertices.empty()) return;
            Rect bounds{vertices[0].position, vertices[0].position};
            for (const Vertex& vertex : vertices) {
              bounds.min = {std::min(bounds.min.x, vertex.position.x),
                            std::min(bounds.min.y, vertex.position.y)};
              bounds.max = {std::max(bounds.max.x, vertex.position.x),
                            std::max(bounds.max.y, vertex.position.y)};
            }
            places.push_back(bounds);
          } else {
            places.push_back(command.rect);
          }
        },
        list[i]);
  return places;
}

std::string FullName(const GameObject& object) {
  return object.parent() == nullptr ? object.name : FullName(*object.parent()) + "/" + object.name;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Nothing of a book, shown now or later, is drawn over the pause button or the way out, so a
// child always sees both; only a shade over the whole screen may dim them, as the control bar's
// own windows do.
TEST_P(ControlBarTest, NothingOfTheBookIsDrawnOverThePauseButtonOrTheWayOut) {
  for (const fs::path& scene : Scenes()) {
    SCOPED_TRACE(scene.filename().string());
    Open(scene);
    const Rect view = Camera::main(world.engine)->ViewRect();
    const std::vector<std::string>& layers = world.engine.sortingLayers;
    auto key = [&](const Drawable& drawable) {
      return std::pair(SortingLayerIndex(layers, drawable.sortingLayerName), drawable.sortingOrder);
    };
    std::vector<std::pair<const Drawable*, Rect>> corners;
    for (const char* name : {"PauseButton", "ExitButton"}) {
      const Drawable* button = Part(name).GetComponent<Drawable>();
      corners.emplace_back(button, PlacesOf(*button).at(0));
    }
    auto visit = [&](auto& self, const GameObject& object) -> void {
      if (&object == &Bar()) return;
      for (const auto& owned : object.components()) {
        const auto* drawable = dynamic_cast<const Drawable*>(owned.get());
        if (drawable == nullptr) continue;
        for (const Rect& place : PlacesOf(*drawable)) {
          const bool shade = place.Contains(view.min) && place.Contains(view.max);
          for (const auto& [button, corner] : corners)
            EXPECT_FALSE(!shade && key(*drawable) > key(*button) && Overlap(place, corner))
                << FullName(object) << " lies over " << button->gameObject().name;
        }
      }
      for (const GameObject* child : object.children())
        self(self, *child);
    };
    for (const GameObject* root : world.engine.RootObjects(world.engine.ActiveScene().id))
      visit(visit, *root);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBook, ControlBarTest, ::testing::ValuesIn(Books()),
                         [](const ::testing::TestParamInfo<std::string>& book) {
                           std::string name = book.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace tales
