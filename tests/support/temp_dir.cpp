/*
 * Makes a uniquely named folder for a test, and writes, reads and lists files for fixtures and
 * comparisons. Errors are treated differently: FileNames throws for a missing folder, the tree
 * walks just end, and ReadFile returns an empty string for a file it cannot open.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tales::testing {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so it needs a writable string, and the folder's name is
  // known only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "tales-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code form does not throw for file system errors; an exception leaving a destructor
  // would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> TreeOf(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  std::error_code missing;
  for (std::filesystem::recursive_directory_iterator it(root, missing), end; !missing && it != end;
       it.increment(missing)) {
    const auto name = it->path().lexically_relative(root).generic_string();
    // The slash keeps an empty folder, "a/", apart from an empty file, "a", as both map to an
    // empty string.
    if (it->is_directory())
      tree[name + "/"] = "";
    else
      tree[name] = ReadFile(it->path());
  }
  return tree;
}

bool UnpackUnderWay(const std::filesystem::path& root) {
  // Unpacks fill a temporary folder of our own (".tales-tmp-...") beside their destination;
  // found before its entries are.
  std::error_code missing;
  // The tree may change during the walk. With error codes, a folder that vanishes is passed over
  // or ends the search instead of throwing.
  for (std::filesystem::recursive_directory_iterator it(root, missing), end; !missing && it != end;
       it.increment(missing))
    if (it->path().filename().string().starts_with(".tales-tmp-") && it->is_directory(missing))
      return true;
  return false;
}

}  // namespace tales::testing
