// The list of clip-art drawings in docs/assets.md against the drawings the content names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// One row of the table without its drawing, which is the key of the map that holds it.
struct Listed {
  std::string author;
  std::string licence;
  std::string usedIn;
};

// Searches the whole JSON value recursively, so a "drawing" key counts at any depth and whatever
// encloses it. A key whose value is not a string is not collected itself, but the loop below still
// looks inside it. The set keeps a drawing named by several files down to one entry.
void CollectDrawings(const nlohmann::json& value, std::set<std::string>& drawings) {
  if (value.is_object()) {
    if (auto it = value.find("drawing"); it != value.end() && it->is_string())
      drawings.insert(it->get<std::string>());
    for (const auto& [key, item] : value.items())
      CollectDrawings(item, drawings);
  } else if (value.is_array()) {
    for (const auto& item : value)
      CollectDrawings(item, drawings);
  }
}

// Every drawing a JSON file under `content` names, in scenes and asset lists alike.
std::set<std::string> DrawingsNamedUnder(const fs::path& content) {
  std::set<std::string> drawings;
  // Text that is not valid JSON makes parse throw, which fails the test instead of passing over
  // the drawings in that file.
  for (const auto& item : fs::recursive_directory_iterator(content))
    if (item.is_regular_file() && item.path().extension() == ".json")
      CollectDrawings(nlohmann::json::parse(ReadFile(item.path())), drawings);
  return drawings;
}

// Strips spaces and backticks from both ends, as the table writes its paths in code quotes. A cell
// of nothing else becomes "", which is how ListProblems recognises a missing licence or use.
std::string Trimmed(std::string text) {
  auto first = text.find_first_not_of(" `");
  auto last = text.find_last_not_of(" `");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the list's table, by drawing.
std::map<std::string, Listed> ListedDrawings(const fs::path& list) {
  std::map<std::string, Listed> rows;
  std::istringstream lines(ReadFile(list));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("|")) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes the drawing the first cell. The closing bar adds no cell,
    // because getline finds nothing after it: "| a | b | c | d |" gives four.
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');)
      cells.push_back(Trimmed(cell));
    // Leaves out the heading row, the ruler of dashes under it and rows too short to fill a
    // Listed.
    if (cells.size() < 4 || cells[0] == "drawing" || cells[0].starts_with("---")) continue;
    // A drawing listed twice keeps its last row.
    rows[cells[0]] = {cells[1], cells[2], cells[3]};
  }
  return rows;
}

// The author the drawing's metadata names: the title of its creator's agent.
std::string AuthorOf(const fs::path& drawing) {
  std::string text = ReadFile(drawing);
  auto creator = text.find("<dc:creator");
  // When there is no creator, these searches start at npos and find nothing, so the positions can
  // be tested together afterwards.
  auto end = text.find("</dc:creator>", creator);
  auto title = text.find("<dc:title>", creator);
  // npos is the largest position, so title > end covers a missing title as well as one that
  // belongs to a later element.
  if (creator == std::string::npos || end == std::string::npos || title > end) return "";
  title += std::string_view("<dc:title>").size();
  return text.substr(title, text.find("</dc:title>", title) - title);
}

// Goes from the content to the list, so a row for a drawing the content does not name is no
// problem. The problems come out in the set's sorted order, and one drawing can add two of them.
std::vector<std::string> ListProblems(const fs::path& content, const fs::path& list) {
  std::vector<std::string> problems;
  auto listed = ListedDrawings(list);
  for (const std::string& drawing : DrawingsNamedUnder(content)) {
    auto row = listed.find(drawing);
    if (row == listed.end()) {
      problems.push_back(drawing + " is not listed");
      continue;
    }
    std::string author = AuthorOf(fs::path(kDrawingsFolder) / drawing);
    if (row->second.author != author)
      problems.push_back(drawing + ": listed by " + row->second.author + ", made by " + author);
    if (row->second.licence.empty() || row->second.usedIn.empty())
      problems.push_back(drawing + ": its licence and where it is used are needed");
  }
  return problems;
}

// The heading and ruler that ListedDrawings skips, so the tests below add only their own rows.
constexpr const char* kHeader = "| drawing | author | licence | where used |\n|---|---|---|---|\n";

TEST(DrawingList, EveryDrawingTheContentNamesIsListedWithItsAuthor) {
  fs::path source = TALES_SOURCE_DIR;
  EXPECT_THAT(ListProblems(source / "content", source / "docs" / "assets.md"), IsEmpty());
}

// The two files name their drawings at different depths, under a sprite and under an asset's
// sprite, so both are found only if the search is recursive.
TEST(DrawingList, AMissingRowOrAnotherAuthorIsFound) {
  TempDir dir;
  WriteFile(dir / "content/books/Bugs/Bugs.json",
            R"({"sprites": {"bug": {"drawing": "animals/bugs/ladybug_01.svg"}}})");
  WriteFile(dir / "content/bundles/Art/bundle.json",
            R"({"assets": {"Bee": {"sprite": {"drawing": "animals/bugs/bee1_mimooh_01.svg"}}}})");
  std::string bee = "| `animals/bugs/bee1_mimooh_01.svg` | " +
                    AuthorOf(fs::path(kDrawingsFolder) / "animals/bugs/bee1_mimooh_01.svg") +
                    " | public domain | bundle Art |\n";
  // The row's author was read from the drawing itself and would agree with it whatever AuthorOf
  // returned. This pins the name, so an empty result cannot pass.
  ASSERT_NE(bee.find("| mimooh |"), std::string::npos) << bee;

  WriteFile(dir / "assets.md", std::string(kHeader) + bee);
  EXPECT_THAT(ListProblems(dir / "content", dir / "assets.md"),
              ElementsAre("animals/bugs/ladybug_01.svg is not listed"));

  WriteFile(dir / "assets.md",
            std::string(kHeader) + bee +
                "| `animals/bugs/ladybug_01.svg` | someone | public domain | book Bugs |\n");
  EXPECT_THAT(ListProblems(dir / "content", dir / "assets.md"),
              ElementsAre("animals/bugs/ladybug_01.svg: listed by someone, made by vance"));

  WriteFile(dir / "assets.md",
            std::string(kHeader) + bee +
                "| `animals/bugs/ladybug_01.svg` | vance | public domain | book Bugs |\n");
  EXPECT_THAT(ListProblems(dir / "content", dir / "assets.md"), IsEmpty());
}

}  // namespace
}  // namespace tales::app
