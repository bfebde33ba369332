// The executable finds its content and the packed demo books from where it lies: an installed
// tree first, the source tree and the build folder after.

#include "app/data_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

TEST(DataLayout, AnInstalledTreeComesFirstAndTheBuildFolderIsTheFallback) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // made under the scratch folder
    std::string executable;
    std::optional<std::string> content;  // under the scratch folder; none: the source tree's
    std::optional<std::string> demoPack;
  };
  const Case cases[] = {
      {"installed with its pack",
       {"usr/share/tales/content/settings.json", "usr/share/tales/demo-content/catalog.json"},
       "usr/bin/tales",
       "usr/share/tales/content",
       "usr/share/tales/demo-content"},
      {"installed without a pack",
       {"opt/share/tales/content/settings.json"},
       "opt/bin/tales",
       "opt/share/tales/content",
       std::nullopt},
      {"a build folder with its pack",
       {"build/demo-content/catalog.json"},
       "build/bin/tales",
       std::nullopt,
       "build/demo-content"},
      // A share folder with no settings is someone else's: the build's layout holds.
      {"a share folder without content",
       {"usr/share/tales/demo-content/catalog.json"},
       "usr/bin/tales",
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& file : c.files)
      WriteFile(dir / file, "{}");
    const DataLayout layout = DataLayoutFor(dir / c.executable);
    const fs::path content = c.content ? dir / *c.content : fs::path(TALES_SOURCE_DIR) / "content";
    EXPECT_EQ(layout.content, content) << c.name;
    EXPECT_EQ(layout.demoPack, c.demoPack ? std::optional(dir / *c.demoPack) : std::nullopt)
        << c.name;
  }
}

TEST(DataLayout, ARelativeExecutablePathIsNeverReadAgainstTheWorkingFolder) {
  const DataLayout layout = DataLayoutFor("bin/tales");
  EXPECT_EQ(layout.content, fs::path(TALES_SOURCE_DIR) / "content");
  EXPECT_EQ(layout.demoPack, std::nullopt);
}

}  // namespace
}  // namespace tales::app
