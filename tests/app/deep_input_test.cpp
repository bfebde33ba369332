// Input nested thousands deep, a few kilobytes long, must be refused with its place wherever
// JSON comes in from outside, and must not take the process down with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/save_tool.h"
#include "app/validate_tool.h"
#include "base/errors.h"
#include "delivery/content_catalog.h"
#include "delivery/scene_list.h"
#include "services/analytics/event_json.h"
#include "services/prefs.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::FileNames;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Arrays(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// A scene whose first object holds a child that holds a child, `depth` times over.
std::string NestedScene(int depth) {
  std::string objects;
  for (int i = 0; i < depth; ++i)
    objects += R"({"name": "N", "children": [)";
  objects += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i)
    objects += "]}";
  return R"({"objects": [)" + objects + "]}";
}

TEST(DeepInput, IsRefusedWithItsPlaceEverywhere) {
  TempDir dir;
  const std::string deep = Arrays(100000);

  WriteFile(dir / "scenes" / "Deep.json", NestedScene(20000));
  auto problems = app::ValidateScenes(dir / "scenes");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("Deep.json: nested deeper than 200 levels"));

  WriteFile(dir / "save.bin", "");
  std::istringstream input(deep);
  std::ostringstream err;
  EXPECT_EQ(SaveWrite((dir / "save.bin").string(), input, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("the input: nested deeper than 200 levels"));
  EXPECT_EQ(ReadFile(dir / "save.bin"), "");

  try {
    addressables::ParseCatalogue(R"({"format": 1, "keys": )" + deep + "}");
    ADD_FAILURE() << "a deep catalogue was read";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("nested deeper than 200 levels"));
  }

  WriteFile(dir / "bundle.json", deep);
  try {
    content::ReadManifest(dir / "bundle.json", "the bundle list");
    ADD_FAILURE() << "a deep bundle list was read";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("the bundle list: nested deeper than 200 levels"));
  }

  EXPECT_EQ(DecodeEvent(deep), std::nullopt);

  // A preferences file is set aside and the store starts empty.
  WriteFile(dir / "config" / "prefs.json", R"({"a": )" + deep + "}");
  {
    PreferenceStore store(dir / "config" / "prefs.json");
    EXPECT_FALSE(store.HasKey("a"));
  }
  EXPECT_THAT(FileNames(dir / "config"), ::testing::Contains(HasSubstr("prefs.json.broken-")));
}

TEST(DeepInput, SceneNestingWellInsideTheLimitStillLoads) {
  TempDir dir;
  WriteFile(dir / "scenes" / "Tree.json", NestedScene(60));
  EXPECT_TRUE(app::ValidateScenes(dir / "scenes").empty());
}

}  // namespace
}  // namespace tales
