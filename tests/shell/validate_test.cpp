#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/validate_tool.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ShellScenes, TheDemoScenesValidate) {
  EXPECT_THAT(app::ValidateScenes(std::string(TALES_SOURCE_DIR) + "/content/scenes"),
              ::testing::IsEmpty());
}

TEST(ShellScenes, AStartWithoutItsObjectsIsReportedWithItsPlace) {
  testing::TempDir dir;
  testing::WriteFile(dir / "Loading.json", R"({"objects": [
    {"name": "StartManager", "components": [{"type": "StartManager"}]},
    {"name": "StartUp", "components": [{"type": "InitialIntroScript"}]}]})");
  EXPECT_THAT(app::ValidateScenes(dir.path()),
              ElementsAre(HasSubstr("object 'StartManager': StartManager: loading names no "
                                    "object carrying loadintro1"),
                          HasSubstr("object 'StartUp': InitialIntroScript: no policyWindow")));
}

}  // namespace
}  // namespace tales
