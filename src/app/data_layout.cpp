#include "app/data_layout.h"

#include <system_error>

namespace tales::app {
namespace {

namespace fs = std::filesystem;

bool HasFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

}  // namespace

DataLayout DataLayoutFor(const fs::path& executable) {
  const fs::path bin = executable.parent_path();
  const fs::path installed = bin.parent_path() / "share" / "tales";
  if (executable.is_absolute() && HasFile(installed / "content" / "settings.json")) {
    DataLayout layout{installed / "content", std::nullopt};
    if (HasFile(installed / "demo-content" / "catalog.json"))
      layout.demoPack = installed / "demo-content";
    return layout;
  }
  DataLayout layout{TALES_CONTENT_DIR, std::nullopt};
  if (executable.is_absolute() && HasFile(bin.parent_path() / "demo-content" / "catalog.json"))
    layout.demoPack = bin.parent_path() / "demo-content";
  return layout;
}

const DataLayout& OwnDataLayout() {
  static const DataLayout layout = [] {
    std::error_code error;
    // Through the link the kernel keeps, so a symlink to the executable or a relative start
    // still finds the folder it was installed in.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return DataLayoutFor(error ? fs::path() : executable);
  }();
  return layout;
}

}  // namespace tales::app
