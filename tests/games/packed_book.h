#pragma once
// A game book as a child meets it: the demo's menu and that one book packed into a content server
// served on loopback inside the application, opened from its cover on the games shelf with taps
// on the screen. Pictures of what shows go to build/test-pictures/games.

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
  // `key` is the book's folder under content/books.
  explicit PackedBook(const std::string& key);
  ~PackedBook();

  // Starts on a fresh data folder, accepts the policy and taps the cover showing `cover` (the
  // Russian cover's sprite), paging the shelf on to it, then steps until the object `shown` of
  // the book shows.
  void OpenFromMenu(const std::string& cover, const std::string& shown);
  // Starts and opens the book by its content key, as a flowchart's LoadAddressable would.
  void OpenByKey(const std::string& key, const std::string& shown);

  Engine& engine() { return app_->engine(); }
  // Frames of 1/60 s for that many seconds of game time.
  void Seconds(double seconds);
  // Steps frames until `done` holds; false after a long while of real time.
  bool StepUntil(const std::function<bool()>& done);
  bool Shows(const std::string& path) const;
  // Draws the screen into build/test-pictures/games/<name>.png.
  void Picture(const std::string& name);

 private:
  ScopedEnv env_;
  TempDir dir_;
  std::unique_ptr<app::Application> app_;
};

}  // namespace tales::testing
