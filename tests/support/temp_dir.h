#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tales::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The names of the entries of a folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// Every file (to its bytes) and folder (its path ending in '/', to "") under `root`, by path
// relative to it, so a test can tell that nothing under it changed; empty without `root`.
std::map<std::string, std::string> TreeOf(const std::filesystem::path& root);

// Whether a folder that an unpack is still filling lies anywhere under `root`.
bool UnpackUnderWay(const std::filesystem::path& root);

// Whole-file helpers for fixtures.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tales::testing
