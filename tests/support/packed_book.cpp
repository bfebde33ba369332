/*
 * Packs the menu and one content folder into a temporary site and runs the application on it
 * inside the test. The constructor only prepares; ShowMenu, OpenByKey and OpenByScene start the
 * application, and TapCover expects the menu to be up already. Waits go through StepUntil, which
 * steps the frames itself.
 */
#include "support/packed_book.h"
#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/pack_tool.h"
#include "content/addressables_manager.h"
#include "content/load_scene_script.h"
#include "render/renderer.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

}  // namespace

PackedBook::PackedBook(const std::string& part, const std::string& pictures)
    : pictures_(fs::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / pictures) {
  // Set before the application is made, because covers are later matched by the names of their
  // Russian sprites.
  env_.SetDeviceLanguage("ru_RU.UTF-8");
  const fs::path source = fs::path(TALES_SOURCE_DIR) / "content";
  const fs::path content = dir_ / "content";
  // A recursive copy creates only the last folder of its target, so for "books/Games-Fish" the
  // parent must be there first.
  fs::create_directories(content / "books");
  fs::copy_file(source / "settings.json", content / "settings.json");
  fs::copy(source / "scenes", content / "scenes", fs::copy_options::recursive);
  fs::copy(source / part, content / part, fs::copy_options::recursive);
  app::PackContent(content, dir_ / "site");

  app::StartOptions options;
  options.dataDir = dir_ / "data";
  options.contentDir = content;
  options.serveContent = dir_ / "site";
  app_ = std::make_unique<app::Application>(options);
}

PackedBook::~PackedBook() {
  // The application goes first, while its folders and environment still stand.
  app_.reset();
}

void PackedBook::ShowMenu() {
  app_->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("PolicyWindow/AcceptButton") != nullptr; }));
}

void PackedBook::OpenFromMenu(const std::string& cover, const std::string& shown) {
  ShowMenu();
  // A failed ASSERT leaves only the method it is in, so without this check the tap would go to a
  // button that never came.
  if (::testing::Test::HasFatalFailure()) return;
  TapWhere(engine(), "PolicyWindow/AcceptButton");
  TapCover(cover, shown);
}

void PackedBook::TapCover(const std::string& cover, const std::string& shown) {
  std::string slot;
  int pagesTurned = 0;
  // Looks at slots 0 to 5 on every frame. The arrow is tapped only once some slot has a picture,
  // as an empty shelf is still loading, and at most five times.
  ASSERT_TRUE(StepUntil([&] {
    bool filled = false;
    for (int i = 0; i < 6 && slot.empty(); ++i) {
      const std::string path = "VipBooks/" + std::to_string(i);
      const GameObject* book = engine().Find(path);
      const Image* image = book ? book->GetComponent<Image>() : nullptr;
      filled = filled || (image && image->sprite);
      if (image && image->sprite && image->sprite->name == cover) slot = path;
    }
    // A cover further along the shelf is found the way a child finds it: by its next arrow.
    if (slot.empty() && filled && pagesTurned < 5) {
      TapWhere(engine(), "VipBooks/Down");
      ++pagesTurned;
    }
    return !slot.empty();
  })) << cover;
  TapWhere(engine(), slot);
  ASSERT_TRUE(StepUntil([&] { return engine().Find(shown) != nullptr; })) << shown;
  // The book's object can show while the loading window is still up, so its going is awaited as
  // well.
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager/Window") == nullptr; }));
}

void PackedBook::OpenByKey(const std::string& key, const std::string& shown) {
  app_->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager") != nullptr; }));
  engine().Find("AddressablesManager")->GetComponent<AddressablesManager>()->LoadSceneByName(key);
  ASSERT_TRUE(StepUntil([&] { return engine().Find(shown) != nullptr; })) << shown;
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager/Window") == nullptr; }));
}

void PackedBook::OpenByScene(const std::string& scene, const std::string& shown) {
  app_->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("BookLoader") != nullptr; }));
  engine().Find("BookLoader")->GetComponent<LoadSceneScript>()->LoadScene(scene);
  ASSERT_TRUE(StepUntil([&] { return engine().Find(shown) != nullptr; })) << shown;
}

// Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and steps 20, not 19.
void PackedBook::Seconds(double seconds) {
  for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i)
    engine().Step(1.0 / 60);
}

// The condition is tested before the first step, so one that already holds costs no frame. The
// short sleep leaves real time for work that frames do not drive, such as loopback transfers.
bool PackedBook::StepUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine().Step(1.0 / 60);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A path that leads to no object throws instead of giving false.
bool PackedBook::Shows(const std::string& path) const {
  return ActiveAt(app_->engine(), path);
}

// Draws the current state without stepping a frame. A failed save marks the test as failed, but
// the path is still returned.
fs::path PackedBook::Picture(const std::string& name) {
  OffscreenRenderer renderer(1280, 720);
  renderer.Draw(engine());
  fs::create_directories(pictures_);
  const fs::path file = pictures_ / (name + ".png");
  EXPECT_TRUE(renderer.SavePng(file));
  return file;
}

}  // namespace tales::testing
