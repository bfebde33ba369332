// `tales new-book` on a copy of the demo content: the tale it makes passes the checks, packs, and
// opens from its cover on the menu in both languages, as a child taps through it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

ProgramResult Tales(std::vector<std::string> words) {
  words.insert(words.begin(), TALES_BINARY);
  return RunProgram(words);
}

// Whether a line of the dump shows the sprite on an image.
bool ShowsSprite(const std::string& line, const std::string& sprite) {
  const std::string shown = "image " + sprite;
  const auto at = line.find(shown);
  return at != std::string::npos &&
         (at + shown.size() == line.size() || line[at + shown.size()] == ';');
}

// The content folder of the repository, copied for one test.
class NewBookTest : public ::testing::Test {
 protected:
  NewBookTest() {
    // The menu starts in Russian, as on a Russian device.
    env.SetDeviceLanguage("ru_RU.UTF-8");
    fs::copy(fs::path(TALES_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  }

  nlohmann::json Menu() const {
    return nlohmann::json::parse(ReadFile(content / "scenes/Scenes/MainMenu/MainMenuScene.json"));
  }

  // The world point of an object of the menu scene, by its path of names.
  std::string WorldPoint(const std::string& path) const {
    const nlohmann::json menu = Menu();
    nlohmann::json objects = menu["objects"];
    double x = 0, y = 0;
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
      auto found = std::find_if(objects.begin(), objects.end(), [&](const nlohmann::json& object) {
        return object["name"] == name;
      });
      if (found == objects.end()) throw std::runtime_error("no object " + path + " in the menu");
      const nlohmann::json object = *found;
      x += object.value("position", nlohmann::json::array({0, 0}))[0].get<double>();
      y += object.value("position", nlohmann::json::array({0, 0}))[1].get<double>();
      objects = object.value("children", nlohmann::json::array());
    }
    return std::to_string(x) + " " + std::to_string(y);
  }

  std::string Touch(const std::string& path) const {
    return "press " + WorldPoint(path) + "\nwait 2\nrelease\nwait 2\n";
  }

  // Plays the menu from the served pack with the script; fails the test on a failed run.
  std::string PlayMenu(const std::string& script) {
    WriteFile(dir / "script.txt", script);
    const ProgramResult result =
        Tales({"run", "--headless", "--frames", "600", "--content", content.string(),
               "--serve-content", pack.string(), "--data-dir", data.string(), "--script",
               (dir / "script.txt").string(), "--dump"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
  }

  // The taps of the arrow and the slot that show the cover, in the language in force.
  std::optional<std::string> FindCover(const std::string& cover, const std::string& before) {
    std::string arrows;
    for (int page = 0; page < 4; ++page) {
      const std::string dump = PlayMenu(before + arrows + "wait 0.5s\n");
      // The slots are the lines under "  MyBooks" indented by four.
      std::istringstream lines(dump.substr(dump.find("\n  MyBooks\n") + 11));
      for (std::string line; std::getline(lines, line) && line.starts_with("    ");)
        if (line[4] != ' ' && line.find("[inactive]") == std::string::npos &&
            ShowsSprite(line, cover))
          return arrows + Touch("MyBooks/" + line.substr(4, line.find(' ', 4) - 4));
      arrows += Touch("MyBooks/Down");
    }
    return std::nullopt;
  }

  ScopedEnv env;
  TempDir dir;
  fs::path content = dir / "content";
  fs::path pack = dir / "pack";
  fs::path data = dir / "data";
};

TEST_F(NewBookTest, TheNewTaleIsCheckedPackedAndOpenedFromItsCoverInBothLanguages) {
  const ProgramResult made = Tales({"new-book", "Fox", "--title-ru", "Лиса", "--title-en",
                                    "The Fox", "--content", content.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_TRUE(fs::is_regular_file(content / "books/Fox/Fox.json"));
  const std::string drawing = ReadFile(content / "books/Fox/art/page.svg");
  EXPECT_THAT(drawing, HasSubstr("<svg "));
  EXPECT_THAT(ReadFile(content / "books/Fox/Fox.json"), HasSubstr(R"("file": "art/page.svg")"));

  // The tale's own folder and the application's scenes, the menu among them.
  for (const fs::path& folder : {content / "books/Fox", content / "scenes"}) {
    const ProgramResult checked = Tales({"validate", folder.string()});
    EXPECT_EQ(checked.exitCode, 0) << folder << checked.out << checked.err;
  }
  const ProgramResult packed = Tales({"pack-content", content.string(), pack.string()});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  EXPECT_THAT(ReadFile(pack / "catalog.json"), HasSubstr(R"("path": "Books/Fox/Fox")"));

  // The first start asks about the privacy policy; the child accepts it. The awaits wait on
  // the real clock for what comes from the loopback server, as long as a loaded machine needs.
  PlayMenu("await 240s MyBooks/0\nwait 0.5s\n" + Touch("PolicyWindow/AcceptButton"));
  const std::string atMenu = "await 240s MyBooks/0\nwait 0.5s\n";
  const std::string afterTheCover = "await 240s Picture\nwait 0.5s\n";

  const auto russian = FindCover("FoxRu", atMenu);
  ASSERT_TRUE(russian) << "no cover FoxRu on the tale shelf";
  const std::string inRussian = PlayMenu(atMenu + *russian + afterTheCover);
  const std::string tale = inRussian.substr(inRussian.find("scene Fox (Books/Fox/Fox)"));
  EXPECT_THAT(tale, HasSubstr("  Title  text \"Лиса\"\n"));
  EXPECT_THAT(tale, HasSubstr("  Caption  text \"Здесь начинается новая сказка.\"\n"));
  EXPECT_THAT(tale, HasSubstr("    Caption  text \"В меню\"\n"));

  const std::string toEnglish = atMenu + Touch("LangEn") + "wait 2s\n" + atMenu;
  const auto english = FindCover("FoxEn", toEnglish);
  ASSERT_TRUE(english) << "no cover FoxEn on the tale shelf";
  const std::string inEnglish = PlayMenu(toEnglish + *english + afterTheCover);
  const std::string taleEn = inEnglish.substr(inEnglish.find("scene Fox (Books/Fox/Fox)"));
  EXPECT_THAT(taleEn, HasSubstr("  Title  text \"The Fox\"\n"));
  EXPECT_THAT(taleEn, HasSubstr("  Caption  text \"A new tale begins here.\"\n"));
  EXPECT_THAT(taleEn, HasSubstr("    Caption  text \"To the menu\"\n"));
  EXPECT_THAT(taleEn, Not(HasSubstr("Лиса")));
}

TEST_F(NewBookTest, KeysThatAreTakenOrNotPlainNamesAreRefusedAndNothingIsWritten) {
  const auto before = TreeOf(content);
  const struct {
    std::string key;
    const char* message;
  } cases[] = {
      {"Tales-Kolobok", "already exists"},  // a book folder
      {"Ryaba", "the menu already has an entry Ryaba"},
      {"SwanGeese", "the menu already has an entry SwanGeese"},
      {"Kolobok", "the scene name Kolobok is taken"},
      {"MainMenuScene", "the scene name MainMenuScene is taken"},
      {"../Fox", "is not a plain name"},
      {"books/Fox", "is not a plain name"},
      {".Fox", "is not a plain name"},
      {"Лиса", "is not a plain name"},
      {"Fox Tale", "is not a plain name"},
      {"", "is not a plain name"},
      {std::string(65, 'a'), "is not a plain name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const ProgramResult result = Tales({"new-book", c.key, "--content", content.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("tales new-book: "));
    EXPECT_THAT(result.err, HasSubstr(c.message));
  }
  // A cover of that name is taken as well.
  nlohmann::json menu = Menu();
  menu["sprites"]["OwlRu"] = {{"shape", "circle"}};
  WriteFile(content / "scenes/Scenes/MainMenu/MainMenuScene.json", menu.dump());
  const auto withOwl = TreeOf(content);
  const ProgramResult owl = Tales({"new-book", "Owl", "--content", content.string()});
  EXPECT_EQ(owl.exitCode, 2);
  EXPECT_THAT(owl.err, HasSubstr("already has a sprite OwlRu"));
  EXPECT_EQ(TreeOf(content), withOwl);
  WriteFile(content / "scenes/Scenes/MainMenu/MainMenuScene.json",
            before.at("scenes/Scenes/MainMenu/MainMenuScene.json"));
  EXPECT_EQ(TreeOf(content), before);
}

TEST_F(NewBookTest, TheMenuKeepsEverythingElseItHeld) {
  const nlohmann::json before = Menu();
  ASSERT_EQ(Tales({"new-book", "Owl", "--content", content.string()}).exitCode, 0);
  nlohmann::json after = Menu();
  nlohmann::json* catalogue = nullptr;
  for (nlohmann::json& object : after["objects"])
    if (object["name"] == "Menu") catalogue = &object["components"][0];
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ((*catalogue)["games"].back(), (nlohmann::json{{"bookName", "Owl"},
                                                          {"m_Sprite", "OwlRu"},
                                                          {"m_SpriteEn", "OwlEn"},
                                                          {"objectType", "Tale"},
                                                          {"sceneName", "Owl"},
                                                          {"addressableName", "Owl"},
                                                          {"isActive", true}}));
  EXPECT_EQ(after["sprites"]["OwlEn"]["label"], "Owl");
  (*catalogue)["games"].erase((*catalogue)["games"].size() - 1);
  after["sprites"].erase("OwlRu");
  after["sprites"].erase("OwlEn");
  EXPECT_EQ(after, before);
  // A second tale after it is refused as taken once it is there.
  EXPECT_EQ(Tales({"new-book", "Owl", "--content", content.string()}).exitCode, 2);
}

}  // namespace
}  // namespace tales::testing
