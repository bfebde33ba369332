#pragma once
// A book as a child meets it: the demo's menu and that one book packed into a content server
// served on loopback inside the application, opened from its cover on the second shelf with taps
// on the screen. Pictures of what shows go to build/test-pictures/<pictures>.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "engine/engine.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales::testing {

class PackedBook {
 public:
  // `part` is the folder under content/ packed beside the menu: a book ("books/Games-Fish") or
  // the bundles of the older delivery ("bundles").
  explicit PackedBook(const std::string& part, const std::string& pictures = "games");
  ~PackedBook();

  // Starts on a fresh data folder and steps until the menu asks for the privacy policy.
  void ShowMenu();
  // Starts on a fresh data folder, accepts the policy and opens the cover `cover` as TapCover.
  void OpenFromMenu(const std::string& cover, const std::string& shown);
  // On the menu: taps the cover showing `cover` (the Russian cover's sprite), turning the second
  // shelf's pages to it, then steps until the object `shown` of the book shows.
  void TapCover(const std::string& cover, const std::string& shown);
  // Starts and opens the book by its content key, as a flowchart's LoadAddressable would.
  void OpenByKey(const std::string& key, const std::string& shown);
  // Starts and opens a book of the older path by its scene name, from its bundle.
  void OpenByScene(const std::string& scene, const std::string& shown);

  Engine& engine() { return app_->engine(); }
  // Frames of 1/60 s for that many seconds of game time.
  void Seconds(double seconds);
  // Steps frames until `done` holds; false after a long while of real time.
  bool StepUntil(const std::function<bool()>& done);
  bool Shows(const std::string& path) const;
  // Draws the screen into build/test-pictures/<pictures>/<name>.png, whose path it returns.
  std::filesystem::path Picture(const std::string& name);

 private:
  ScopedEnv env_;
  TempDir dir_;
  std::filesystem::path pictures_;
  std::unique_ptr<app::Application> app_;
};

}  // namespace tales::testing
