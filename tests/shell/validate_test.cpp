/*
 * Runs the scene validator over a folder and compares the messages it returns; an empty list means
 * that it found nothing to report. The demo scenes must give none, while the other tests write a
 * faulty scene to a temporary folder and expect messages that name the object, the component and
 * the problem.
 */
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
  // ElementsAre also fixes the number and the order of the messages, here that of the objects in
  // the scene.
  EXPECT_THAT(app::ValidateScenes(dir.path()),
              ElementsAre(HasSubstr("object 'StartManager': StartManager: loading names no "
                                    "object carrying loadintro1"),
                          HasSubstr("object 'StartUp': InitialIntroScript: no policyWindow")));
}

TEST(ShellScenes, LanguageElementsWhoseObjectLacksTheirDisplayAreReportedWithTheirPlace) {
  testing::TempDir dir;
  testing::WriteFile(dir / "Book.json", R"({"objects": [
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "Cover"},
    {"name": "Language", "components": [{"type": "LanguageController",
      "buttons": [{"button": "Title"}],
      "texts": [{"text": "Title"}, {"text": "Cover"}, {"text": null}],
      "textmeshes": [{"text": "Title"}]}]}]})");
  // "Title" carries a Text but no Button or TextMesh, so texts[0] passes while the other two uses
  // of it are reported. The null entry gives no message.
  EXPECT_THAT(
      app::ValidateScenes(dir.path()),
      ElementsAre(
          HasSubstr("object 'Language': LanguageController: buttons[0]: object 'Title' has no "
                    "Button"),
          HasSubstr("object 'Language': LanguageController: texts[1]: object 'Cover' has no Text"),
          HasSubstr("object 'Language': LanguageController: textmeshes[0]: object 'Title' has "
                    "no TextMesh")));
}

}  // namespace
}  // namespace tales
