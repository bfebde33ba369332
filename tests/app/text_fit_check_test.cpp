/*
 * Checks that a text too large for its box is reported as a problem: scene texts, labels on
 * sprites and the English side of a translated title. The first test writes a scene to a temporary
 * folder and compares the validator's findings with its printed output; the second filters the
 * findings for the shipped scenes and expects none.
 */
#include "app/text_fit_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/validate_tool.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Picks findings by the wording of the message, so a rewording has to be made here too; the first
// test pins that wording.
std::vector<std::string> FitProblems(const std::filesystem::path& folder) {
  std::vector<std::string> fit;
  for (const std::string& problem : ValidateFolder(folder).problems)
    if (problem.find("does not fit its box") != std::string::npos) fit.push_back(problem);
  return fit;
}

TEST(TextFitCheck, TextsThatCannotFitAreProblemsInBothLanguages) {
  testing::TempDir dir;
  // 72 design pixels a unit: the title's box is 144 by 43 pixels.
  testing::WriteFile(dir / "Book.json", R"({"sprites": {
      "wide": {"shape": "rounded", "size": [2, 2], "label": "Кот", "labelSize": 30},
      "narrow": {"shape": "rounded", "size": [1, 1], "label": "Превеликолепнейший",
                 "labelSize": 30}},
    "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Page", "children": [
        {"name": "Title", "components": [{"type": "Text", "text": "Репка", "fontSize": 30,
                                         "size": [2, 0.6]}]},
        {"name": "Note", "components": [{"type": "Text", "fontSize": 30, "size": [2, 0.6],
          "text": "Жили-были дед да баба, и была у них курочка Ряба"}]},
        {"name": "Cover", "components": [{"type": "Image", "sprite": "narrow", "size": [1.2, 1.2]}]}]},
      {"name": "Language", "components": [{"type": "LanguageController",
        "texts": [{"text": "Page/Title", "ruText": "Репка", "enText": "The Enormous Turnip"}]}]}]})");
  std::ostringstream out, err;
  // The folder ends in a separator here but not below, and the printed paths must still be the
  // same.
  EXPECT_EQ(RunValidate({(dir / "").string()}, out, err), 1) << err.str();
  const std::string file = (dir / "Book.json").string();
  std::vector<std::string> problems = FitProblems(dir.path());
  // The order counts: the Page objects, then the English title, then the sprite. A label's box is
  // about nine tenths of the picture: 1.2 units are 86.4 pixels and give 78, 1 unit is 72 and
  // gives 65.
  EXPECT_THAT(
      problems,
      ElementsAre(
          HasSubstr(
              "object 'Page/Note': text \"Жили-были дед да баба, и была у них курочка Ряба\""),
          HasSubstr("object 'Page/Cover': text \"Превеликолепнейший\" does not fit its box of "
                    "78x78"),
          AllOf(HasSubstr(file + ": object 'Page/Title': text (en) \"The Enormous "
                                 "Turnip\" does not fit its box of 144x43 design pixels"),
                HasSubstr("at 18 px")),
          HasSubstr("sprite 'narrow': text \"Превеликолепнейший\" does not fit its box of 65x65")));
  for (const std::string& problem : problems)
    EXPECT_THAT(out.str(), AllOf(HasSubstr(problem + "\n"), Not(HasSubstr("warning: " + problem))));
  // The Russian title fits the box that the English one overflows, so it must not be quoted.
  EXPECT_THAT(out.str(), Not(HasSubstr("Репка\"")));
  EXPECT_THAT(out.str(), Not(HasSubstr("'wide'")));
}

TEST(TextFitCheck, TheDemoMenuFitsInBothLanguages) {
  EXPECT_THAT(FitProblems(std::string(TALES_SOURCE_DIR) + "/content/scenes"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace tales::app
