/*
 * Runs the content validator and the type describer as their command-line entry points are run,
 * and compares what they print. The validator cases form a table: the files of a case are written
 * to a fresh temporary folder, the folder is validated, and the printed lines are matched in order
 * after the folder's path is replaced by DIR. The shipped content then has to pass with its files
 * counted correctly. The last test compares the describer's output with the type registry, so a
 * type registered without a help text fails here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "app/describe_tool.h"
#include "app/validate_tool.h"
#include "engine/type_registry.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

using tales::testing::TempDir;
using tales::testing::WriteFile;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One row of the table: a small content folder and the report it must give. A new case needs just
// a new row in kBroken, since the test body and the test's name are both taken from the row.
struct BrokenContent {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters and digits, without spaces or dashes.
  const char* name;
  std::map<std::string, std::string> files;  // path in the content folder to its text
  // Each entry is matched as the start of a printed line, so it may stop before a long or
  // changeable tail, but the number of entries must equal the number of lines, the closing summary
  // included.
  std::vector<std::string> lines;            // the output, with the folder written as DIR
  // A problem gives 1. Warnings alone give 0, as in BookWithoutAWayBack.
  int exitCode;
};

// A flowchart "Story" with the blocks "Pressed" and "Page2", and a button "Play" whose action
// is filled in by each case.
std::string StoryWithButton(const std::string& action) {
  // The action is pasted unchanged into the onClick array, so it must be a complete JSON object.
  // The second block, Page2, gives the suggestions something to reject: for 'Presed' the answer
  // has to be Pressed alone.
  return R"({"objects": [
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Pressed", "components": [{"type": "Block"}]},
      {"name": "Page2", "components": [{"type": "Block"}]}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": [)" +
         action + R"(]}]}]})";
}

// A book's scene whose only button goes back to the main menu.
const char* kBookWithWayBack = R"({"objects": [
  {"name": "Home", "components": [
    {"type": "Button", "onClick": [{"target": "Home", "method": "BeginTransition"}]},
    {"type": "loadintro"}]}]})";

// Splits the output into lines and makes them independent of where the temporary folder lies: with
// the folder /tmp/x, "/tmp/x/scenes/A.json: ..." becomes "DIR/scenes/A.json: ...". A newline at
// the very end adds no empty line, but a blank line in the middle would count as one.
std::vector<std::string> Lines(const std::string& text, const std::string& folder) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The search starts again from the front after each replacement, so a line naming the folder
    // twice is fully rewritten. The loop ends because the folder's path does not occur in "DIR";
    // an empty folder text would be found forever.
    for (auto at = line.find(folder); at != std::string::npos; at = line.find(folder))
      line.replace(at, folder.size(), "DIR");
    lines.push_back(line);
  }
  return lines;
}

// Expected lines stand in the order the validator prints them, and one mistake can give several.
// In EveryProblemOfAFile the target Nowhere is reported once when the reference is read, as
// onClick: [0].target, and again when the action is checked, as onClick[0], which brings that file
// to 10 problems. In the summary, pictures are counted apart as not checked, while the stray
// notes.doc counts as checked: with Tale.json it makes 2 files.
const BrokenContent kBroken[] = {
    {"UnknownField",
     {{"scenes/A.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Text", "colour": 3}]}]})"}},
     {"DIR/scenes/A.json: object 'A': Text: unknown field colour",
      "Checked 1 file: 1 problem, 0 warnings"},
     1},
    {"EveryProblemOfAFile",
     {{"scenes/A.json", R"({"sprits": {}, "objects": [
        {"name": "A", "positon": [0, 0], "components": [
          {"type": "Txt"},
          {"type": "Text", "colour": 3, "fontSize": "big", "text": "Hello"},
          {"type": "Button", "onClick": [
            {"target": "Nowhere", "method": "Show"},
            {"target": "A", "metod": "Show", "argumnt": "1"}]}]}]})"}},
     {"DIR/scenes/A.json: unknown field sprits",
      "DIR/scenes/A.json: object 'A': unknown field positon",
      "DIR/scenes/A.json: object 'A': unknown component Txt",
      "DIR/scenes/A.json: object 'A': Text: unknown field colour",
      "DIR/scenes/A.json: object 'A': Text: fontSize: expected a whole number, got a text",
      "DIR/scenes/A.json: object 'A': Button: onClick: [0].target: no object at Nowhere",
      "DIR/scenes/A.json: object 'A': Button: onClick: [1].argumnt: unknown field of ButtonAction",
      "DIR/scenes/A.json: object 'A': Button: onClick: [1].metod: unknown field of ButtonAction",
      "DIR/scenes/A.json: object 'A': Button: onClick[0]: no target object",
      "DIR/scenes/A.json: object 'A': Button: onClick[1]: no component of 'A' has ",
      "Checked 1 file: 10 problems, 0 warnings"},
     1},
    {"MisspeltMethodOnAButton",
     {{"scenes/A.json",
       StoryWithButton(R"({"target": "Story", "method": "ExecuteBlok", "argument": "Pressed"})")}},
     {"DIR/scenes/A.json: object 'Play': Button: onClick[0]: no component of 'Story' has "
      "ExecuteBlok; did you mean ExecuteBlock?",
      "Checked 1 file: 1 problem, 0 warnings"},
     1},
    {"MisspeltBlockNameOnAButton",
     {{"scenes/A.json",
       StoryWithButton(R"({"target": "Story", "method": "ExecuteBlock", "argument": "Presed"})")}},
     {"DIR/scenes/A.json: object 'Play': Button: onClick[0]: ExecuteBlock on 'Story': unknown "
      "name 'Presed'; did you mean Pressed?",
      "Checked 1 file: 1 problem, 0 warnings"},
     1},
    {"MisspeltBlockNameOfACommand",
     {{"scenes/A.json", R"({"objects": [
        {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
          {"name": "Pressed", "components": [{"type": "Block"}]},
          {"name": "Start", "components": [{"type": "Block"},
            {"type": "ExecuteBlock", "blockName": "Presed"}]}]}]})"}},
     {"DIR/scenes/A.json: object 'Story/Start': ExecuteBlock: Story/Start: ExecuteBlock: no "
      "block named 'Presed'; did you mean Pressed?",
      "Checked 1 file: 1 problem, 0 warnings"},
     1},
    {"MisspeltMessageOfACommand",
     {{"scenes/A.json", R"({"objects": [
        {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
          {"name": "Pressed", "components": [{"type": "Block"}]},
          {"name": "Start", "components": [{"type": "Block"},
            {"type": "CallMethod", "target": "Story", "methodName": "ExecuteBlock",
             "argument": "Presed"},
            {"type": "CallMethod", "target": "Story", "methodName": "StopAllBlock"}]}]}]})"}},
     {"DIR/scenes/A.json: object 'Story/Start': CallMethod: Story/Start: CallMethod: "
      "ExecuteBlock on 'Story': unknown name 'Presed'; did you mean Pressed?",
      "DIR/scenes/A.json: object 'Story/Start': CallMethod: Story/Start: CallMethod: no "
      "component of 'Story' has StopAllBlock; did you mean StopAllBlocks or StopBlock?",
      "Checked 1 file: 2 problems, 0 warnings"},
     1},
    {"MazeWithABadTrackAndTooFewMazes",
     {{"scenes/A.json", R"({"objects": [
        {"name": "Track", "components": [{"type": "BezierPath", "spacing": 0,
          "points": [[0, 0], [1, 0], [2, 0], [3, 0], [4, 0]]}]},
        {"name": "M1"},
        {"name": "Levels", "components": [{"type": "LabirintGameManager", "currentLevel": 0,
          "totalLevel": 3, "mazes": ["M1"]}]}]})"}},
     {"DIR/scenes/A.json: object 'Track': BezierPath: points: a path needs 3 points per segment "
      "and a last anchor (4, 7, 10, ...), not 5",
      "DIR/scenes/A.json: object 'Track': BezierPath: spacing: the spacing of a path must be "
      "above 0",
      "DIR/scenes/A.json: object 'Levels': LabirintGameManager: currentLevel: must be from 1 "
      "to 100, not 0",
      "DIR/scenes/A.json: object 'Levels': LabirintGameManager: 3 levels but 1 mazes",
      "Checked 1 file: 4 problems, 0 warnings"},
     1},
    {"BundleListThatIsNoObject",
     {{"bundles/Art/bundle.json", "[]"}},
     {"DIR/bundles/Art/bundle.json: expected {\"assets\": {NAME: {\"sprite\": ...}, ...}}",
      "Checked 1 file: 1 problem, 0 warnings"},
     1},
    {"BundleListWithBadAssets",
     {{"bundles/Art/bundle.json",
       R"({"assets": {"Sun": {"sprite": {"file": "sun.png", "size": 2}},
                      "Song": {"sound": "../song.wav"}, "Moon": {"picture": "moon.png"}}})"}},
     {"DIR/bundles/Art/bundle.json: assets.Moon: expected {\"sprite\": {...}} or {\"sound\": "
      "\"FILE\"}",
      "DIR/bundles/Art/bundle.json: assets.Song.sound: ../song.wav is not a path inside the "
      "bundle's folder",
      "DIR/bundles/Art/bundle.json: assets.Sun.sprite: size: expected [x, y], got a whole number",
      "Checked 1 file: 3 problems, 0 warnings"},
     1},
    {"SettingsWithAWrongType",
     {{"settings.json", R"({"showScreenLog": "yes", "firstScene": 3, "firstScen": "Loading"})"}},
     {"DIR/settings.json: firstScene: expected a text",
      "DIR/settings.json: showScreenLog: expected true or false",
      "warning: DIR/settings.json: firstScen: not a setting this version reads",
      "Checked 1 file: 2 problems, 1 warning"},
     1},
    {"BookWithoutAWayBack",
     {{"books/Tale/Tale.json",
       R"({"objects": [{"name": "Title", "components": [{"type": "Text", "text": "Hi"}]}]})"},
      {"books/Tale/art/cover.png", "not looked at"}},
     {"warning: DIR/books/Tale/Tale.json: no way back to the main menu: no button or flowchart "
      "command opens MainMenuScene (such as a TaleMenu's ToMainMenu or an ExitWindow's "
      "exitConfirmBtnClick)",
      "Checked 1 file (1 not checked: pictures, sounds, scripts): 0 problems, 1 warning"},
     0},
    {"BookWithAWayBackAndAStrayFile",
     {{"books/Tale/Tale.json", kBookWithWayBack}, {"books/Tale/notes.doc", "draft"}},
     {"DIR/books/Tale/notes.doc: not a kind of file a content folder holds (scenes, "
      "settings.json, bundle.json, pictures, sounds)",
      "Checked 2 files: 1 problem, 0 warnings"},
     1},
    {"SceneNamingFilesThatAreNotThere",
     {{"scenes/A.json", R"({"sprites": {"sky": {"file": "art/sky.png"},
          "sun": {"file": "art/sun.png"}, "fox": {"drawing": "animals/no-such-fox.svg"}},
        "sounds": {"ding": {"file": "sounds/ding.wav"}},
        "objects": [{"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sky"}]}]})"},
      {"scenes/art/sun.png", "not looked at"}},
     {"DIR/scenes/A.json: sprite 'fox': drawing animals/no-such-fox.svg is not among the drawings "
      "of /usr/share/openclipart/svg",
      "DIR/scenes/A.json: sprite 'sky': file art/sky.png does not exist",
      "DIR/scenes/A.json: sound 'ding': file sounds/ding.wav does not exist",
      "Checked 1 file (1 not checked: pictures, sounds, scripts): 3 problems, 0 warnings"},
     1},
    {"NumbersPastADouble",
     {{"scenes/A.json", R"({"objects": [{"name": "A", "components": [
        {"type": "SpriteRenderer", "sortingOrder": 1e999}]}]})"},
      {"settings.json", R"({"designResolution": [1280, 1e999]})"}},
     {"DIR/settings.json: not valid JSON: [json.exception.out_of_range.406] number overflow",
      "DIR/scenes/A.json: not valid JSON: [json.exception.out_of_range.406] number overflow",
      "Checked 2 files: 2 problems, 0 warnings"},
     1},
    {"BookWithTwoScenes",
     {{"books/Tale/Tale.json", kBookWithWayBack}, {"books/Tale/Other.json", kBookWithWayBack}},
     {"DIR/books/Tale: expected one scene file (*.json) at the top, found 2",
      "Checked 2 files: 1 problem, 0 warnings"},
     1},
};

// Holds no state of its own; it carries the table row to the test body.
class BrokenContentTest : public ::testing::TestWithParam<BrokenContent> {};

TEST_P(BrokenContentTest, ReportsEveryProblemWithItsPlace) {
  TempDir dir;
  // The keys are paths relative to the folder, and the subfolder matters: the same kind of JSON is
  // judged as a scene, a book, a bundle list or the settings by where it lies.
  for (const auto& [path, text] : GetParam().files)
    WriteFile(dir / path, text);
  std::ostringstream out, err;
  int code = RunValidate({dir.path().string()}, out, err);
  std::vector<std::string> lines = Lines(out.str(), dir.path().string());
  std::vector<std::string> expected = GetParam().lines;
  // Has to stop the test on a mismatch, because the loop below indexes both lists with one counter
  // and would read past the end of the shorter one. The whole output is shown, so an extra or
  // absent line can be seen at once.
  ASSERT_EQ(lines.size(), expected.size()) << out.str();
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_THAT(lines[i], StartsWith(expected[i])) << out.str();
  EXPECT_EQ(code, GetParam().exitCode) << out.str();
  // Findings are the tool's normal result and belong to the first stream, even when the exit code
  // is 1.
  EXPECT_EQ(err.str(), "");
}

// Names the tests after their rows, so a failing case can be found and run by name instead of by
// its index.
INSTANTIATE_TEST_SUITE_P(Validate, BrokenContentTest, ::testing::ValuesIn(kBroken),
                         [](const auto& param) { return std::string(param.param.name); });

// Guards the content in the source tree: a scene edited into a broken state fails here, as does a
// JSON file that the validator passes over.
TEST(ValidateContentTest, TheShippedContentPassesAndItsFilesAreCounted) {
  const std::filesystem::path content = std::filesystem::path(TALES_SOURCE_DIR) / "content";
  int files = 0;
  // Counts the JSON files independently of the validator, at any depth. The totals agree as long
  // as the validator checks all of these and nothing else in the folder counts as checked.
  for (const auto& item : std::filesystem::recursive_directory_iterator(content))
    files += item.is_regular_file() && item.path().extension() == ".json";
  std::ostringstream out, err;
  EXPECT_EQ(RunValidate({content.string()}, out, err), 0) << out.str();
  std::vector<std::string> lines = Lines(out.str(), content.string());
  // Calling back() on an empty list is undefined, so the test must stop here if nothing was
  // printed.
  ASSERT_FALSE(lines.empty());
  // The opening bracket is part of the check: it begins the note on files not checked, which is
  // printed when there are pictures or sounds beside the scenes.
  EXPECT_THAT(lines.back(), StartsWith("Checked " + std::to_string(files) + " files ("));
  EXPECT_THAT(lines.back(), HasSubstr(": 0 problems, "));
  // Leaves out the last line, the summary. Warnings are accepted from the two demo folders named
  // here; one from elsewhere in the content fails the test.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_THAT(lines[i], AnyOf(StartsWith("warning: DIR/books/DemoTale/"),
                                StartsWith("warning: DIR/bundles/DemoCottage/")));
}

// Walks the registry and looks for each entry in the printed text, so new types are covered
// without a change here.
TEST(DescribeTest, EveryRegisteredTypeHasHelpAndEveryFieldADefault) {
  std::ostringstream out, err;
  ASSERT_EQ(RunDescribe({}, out, err), 0);
  // Fills the registry for the loop below. The describer's text is already in out by now, so this
  // call cannot add to what is being checked.
  RegisterAllTypes();
  for (const TypeInfo* type : TypeRegistry::Global().All()) {
    EXPECT_FALSE(type->help.empty()) << type->name << " has no help text";
    // A derived type is headed "NAME : BASE", one without a base by its name alone.
    std::string header = type->name + (type->base ? " : " + type->base->name : "");
    // The space before the header keeps a name from matching as the tail of a longer one, and the
    // line breaks require the help text to follow directly.
    EXPECT_THAT(out.str(), HasSubstr(" " + header + "\n  help: " + type->help + "\n"));
    // The check ends at the equals sign: a default must be printed, but its value is left open
    // here.
    for (const FieldInfo& field : type->fields)
      EXPECT_THAT(out.str(), HasSubstr("  field " + field.name + " " + field.type + " = "))
          << type->name;
  }
  EXPECT_THAT(out.str(), HasSubstr("record ButtonAction\n  help: "));
  // Matched as one piece, so the three fields must follow each other in this order. It also pins
  // how defaults are written: a reference to no object as null, an empty text as two quotes, and
  // an optional text that is not set as null.
  EXPECT_THAT(out.str(), HasSubstr("  field target object = null\n  field method text = \"\"\n"
                                   "  field argument text or null = null\n"));
  EXPECT_THAT(out.str(), HasSubstr("record LumAsset\n"));
  EXPECT_THAT(out.str(), HasSubstr("record LumBook\n"));
  EXPECT_THAT(out.str(), HasSubstr("  field isActive bool = false\n"));
}

}  // namespace
}  // namespace tales::app
