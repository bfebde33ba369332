/*
 * Packs one book together with the settings and scenes in a folder of its own, and runs the whole
 * application against the packed result. The constructor only prepares the application; one of the
 * two opening methods starts it and returns when the wanted object exists and the loading window
 * has gone. After that a test steps frames, asks what is shown and saves pictures.
 */
#include "games/packed_book.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/pack_tool.h"
#include "content/addressables_manager.h"
#include "render/renderer.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Two levels up from the test program: a binary at build/tests/run gives
// build/test-pictures/games.
const fs::path kPictures =
    fs::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / "games";

}  // namespace

PackedBook::PackedBook(const std::string& key) {
  // LC_ALL overrides the other locale variables, so the run does not depend on the machine's
  // language. It is set before the application is created.
  env_.Set("LC_ALL", "C");
  const fs::path source = fs::path(TALES_SOURCE_DIR) / "content";
  const fs::path content = dir_ / "content";
  // Made first because the copies below create only the last folder of their target path.
  fs::create_directories(content / "books");
  fs::copy_file(source / "settings.json", content / "settings.json");
  fs::copy(source / "scenes", content / "scenes", fs::copy_options::recursive);
  fs::copy(source / "books" / key, content / "books" / key, fs::copy_options::recursive);
  app::PackContent(content, dir_ / "site");

  app::StartOptions options;
  options.dataDir = dir_ / "data";
  options.contentDir = content;
  options.serveContent = dir_ / "site";
  app_ = std::make_unique<app::Application>(options);
}

PackedBook::~PackedBook() {
  // The application goes first; the pause is set through a static call and would otherwise carry
  // over into the next test.
  app_.reset();
  AudioListener::SetPause(false);
}

// A failed ASSERT leaves only this method, and the calling test goes on, so a test should check
// for itself that the scene is there.
void PackedBook::OpenFromMenu(const std::string& cover, const std::string& shown) {
  app_->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("PolicyWindow/AcceptButton") != nullptr; }));
  TapWhere(engine(), "PolicyWindow/AcceptButton");
  std::string slot;
  // Looks through the six slots of the page on view for the cover's sprite name and keeps the path
  // of the first match. Empty slots and slots without a picture are passed over.
  auto findSlot = [&] {
    for (int i = 0; i < 6 && slot.empty(); ++i) {
      const std::string path = "VipBooks/" + std::to_string(i);
      const GameObject* book = engine().Find(path);
      const Image* image = book ? book->GetComponent<Image>() : nullptr;
      if (image && image->sprite && image->sprite->name == cover) slot = path;
    }
    return !slot.empty();
  };
  ASSERT_TRUE(StepUntil([&] { return engine().Find("VipBooks/0") != nullptr; }));
  Seconds(0.5);
  // A cover on a later page of the shelf is reached with the shelf's arrow, as a child would.
  for (int page = 0; page < 4 && !findSlot(); ++page) {
    TapWhere(engine(), "VipBooks/Down");
    Seconds(0.2);
  }
  ASSERT_FALSE(slot.empty()) << cover;
  TapWhere(engine(), slot);
  ASSERT_TRUE(StepUntil([&] { return engine().Find(shown) != nullptr; })) << shown;
  // The object can exist while the loading window is still up, so both are waited for.
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager/Window") == nullptr; }));
}

// Skips the policy window and the shelf and asks the manager for the scene directly.
void PackedBook::OpenByKey(const std::string& key, const std::string& shown) {
  app_->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager") != nullptr; }));
  engine().Find("AddressablesManager")->GetComponent<AddressablesManager>()->LoadSceneByName(key);
  ASSERT_TRUE(StepUntil([&] { return engine().Find(shown) != nullptr; })) << shown;
  ASSERT_TRUE(StepUntil([&] { return engine().Find("AddressablesManager/Window") == nullptr; }));
}

void PackedBook::Seconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none: 0.2
  // s gives 12 frames.
  for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i)
    engine().Step(1.0 / 60);
}

// The condition is checked before the first frame, so one that already holds costs no game time.
// The limit is 60 seconds of real time, not of game time, and the short sleep gives other threads
// room to work between frames. Running out returns false without failing the test; the caller has
// to check it.
bool PackedBook::StepUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine().Step(1.0 / 60);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool PackedBook::Shows(const std::string& path) const {
  return ActiveAt(app_->engine(), path);
}

// Draws the state as it is, without stepping, so a test steps a frame first if it wants a fresh
// change in the picture. A picture that cannot be saved fails the test but lets it go on.
void PackedBook::Picture(const std::string& name) {
  OffscreenRenderer renderer(1280, 720);
  renderer.Draw(engine());
  fs::create_directories(kPictures);
  EXPECT_TRUE(renderer.SavePng(kPictures / (name + ".png")));
}

}  // namespace tales::testing
