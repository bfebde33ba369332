#pragma once
// Where the application's own data is: the shipped content (settings.json, scenes/ and the
// books' sources) and the packed demo books. An executable PREFIX/bin/tales finds them in
// PREFIX/share/tales whatever PREFIX is, so a package works installed and unpacked anywhere;
// one that has no such folder beside it runs from its build folder and finds the source tree it
// was built from, with the pack in the build folder.

#include <filesystem>
#include <optional>

namespace tales::app {

struct DataLayout {
  std::filesystem::path content;
  std::optional<std::filesystem::path> demoPack;  // none when the books were not packed
};

// The layout around the executable at `executable`.
DataLayout DataLayoutFor(const std::filesystem::path& executable);

// The layout around this process's executable.
const DataLayout& OwnDataLayout();

}  // namespace tales::app
