#include "app/pack_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/voices.h"
#include "delivery/net/sha256.h"
#include "delivery/net/zip_archive.h"
#include "support/program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

using ::testing::ElementsAre;
using testing::FileNames;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kScene =
    R"({"objects": [{"name": "Title", "components": [{"type": "Text"}]}]})";

// A page whose caption a speaker reads aloud, in Russian and in English.
constexpr const char* kReadScene = R"({"objects": [
  {"name": "Caption", "components": [{"type": "Text", "text": "Колобок"}]},
  {"name": "Speaker", "components": [{"type": "Image"}, {"type": "Button"},
                                     {"type": "ReadAloud", "text": "Caption"}]},
  {"name": "Language", "components": [{"type": "LanguageController", "texts": [
    {"text": "Caption", "ruText": "Колобок", "enText": "The Bun"}]}]}]})";

// The voices of that page, sorted by file.
std::vector<std::string> Voices() {
  std::vector<std::string> voices = {VoiceFileName(Language::Russian, "Колобок"),
                                     VoiceFileName(Language::English, "The Bun")};
  std::sort(voices.begin(), voices.end());
  return voices;
}

// A book, a bundle with a scene, one with named assets only, and a package.
void WriteSource(const std::filesystem::path& src) {
  std::filesystem::remove_all(src);
  WriteFile(src / "books" / "Kolobok" / "Kolobok.json", kReadScene);
  WriteFile(src / "books" / "Kolobok" / "art" / "fox.png", "a fox");
  WriteFile(src / "bundles" / "Teremok" / "Teremok.json", kScene);
  WriteFile(src / "bundles" / "Art" / "bundle.json",
            R"({"assets": {"Sun": {"sprite": {"shape": "circle"}}}})");
  WriteFile(src / "packages" / "Coloring" / "Coloring.json", kScene);
}

class PackToolTest : public ::testing::Test {
 protected:
  PackToolTest() { WriteSource(src); }

  std::vector<std::string> Entries(const std::filesystem::path& archive) {
    auto reader = net::ZipReader::Open(archive);
    EXPECT_TRUE(reader) << reader.error();
    std::vector<std::string> names;
    if (reader)
      for (const auto& entry : (*reader)->entries())
        names.push_back(entry.name);
    return names;
  }
  std::string Entry(const std::filesystem::path& archive, const std::string& name) {
    auto reader = net::ZipReader::Open(archive);
    if (!reader) return "";
    Result<std::string> bytes = (*reader)->Read(name);
    return bytes ? *bytes : "";
  }

  TempDir dir;
  std::filesystem::path src = dir / "content";
  std::filesystem::path out = dir / "served";
};

TEST_F(PackToolTest, PacksEachKindWithDigestsAndTheSameBytesEveryTime) {
  PackSummary packed = PackContent(src, out);
  EXPECT_EQ(packed.books, 1u);
  EXPECT_EQ(packed.bundles, 2u);
  EXPECT_EQ(packed.packages, 1u);

  auto catalogue = nlohmann::json::parse(ReadFile(out / "catalog.json"));
  const auto& key = catalogue["keys"]["Kolobok"];
  EXPECT_EQ(key["scene"],
            (nlohmann::json{
                {"name", "Kolobok"}, {"path", "Books/Kolobok/Kolobok"}, {"file", "Kolobok.json"}}));
  ASSERT_EQ(key["bundles"].size(), 1u);
  auto bundle = key["bundles"][0];
  auto file = out / bundle["url"].get<std::string>();
  const Result<std::string> digest = net::Sha256OfFile(file);
  ASSERT_TRUE(digest);
  EXPECT_EQ(bundle["sha256"], *digest);
  EXPECT_EQ(bundle["size"], std::filesystem::file_size(file));
  EXPECT_THAT(
      bundle["url"].get<std::string>(),
      HasSubstr("addressables/Kolobok-" + bundle["sha256"].get<std::string>().substr(0, 12)));
  EXPECT_THAT(Entries(file), ElementsAre("Kolobok.json", "art/fox.png", Voices()[0], Voices()[1]));
  // Spoken Ogg Vorbis, a different voice for each language.
  for (const std::string& voice : Voices())
    EXPECT_EQ(Entry(file, voice).substr(0, 4), "OggS");
  EXPECT_NE(Entry(file, Voices()[0]), Entry(file, Voices()[1]));

  EXPECT_THAT(FileNames(out / "bundles" / "2022-1"), ElementsAre("Art.zip", "Teremok.zip"));
  auto list = nlohmann::json::parse(Entry(out / "bundles/2022-1/Teremok.zip", "bundle.json"));
  EXPECT_EQ(list["scenes"][0]["name"], "Teremok");
  EXPECT_EQ(list["scenes"][0]["path"], "Bundles/Teremok/Teremok");
  auto art = nlohmann::json::parse(Entry(out / "bundles/2022-1/Art.zip", "bundle.json"));
  EXPECT_TRUE(art["scenes"].empty());
  EXPECT_TRUE(art["assets"].contains("Sun"));

  auto index = nlohmann::json::parse(ReadFile(out / "packages" / "index.json"));
  auto package = out / index["packages"]["Coloring"]["url"].get<std::string>();
  EXPECT_THAT(Entries(package), ElementsAre("Coloring.json", "package.json"));

  // Again, over the first output: the same files with the same bytes.
  std::map<std::string, std::string> first;
  for (const auto& item : std::filesystem::recursive_directory_iterator(out))
    if (item.is_regular_file()) first[item.path().lexically_relative(out)] = ReadFile(item.path());
  PackContent(src, out);
  std::map<std::string, std::string> second;
  for (const auto& item : std::filesystem::recursive_directory_iterator(out))
    if (item.is_regular_file()) second[item.path().lexically_relative(out)] = ReadFile(item.path());
  EXPECT_TRUE(first == second);
}

TEST_F(PackToolTest, BadSourcesAreRefusedAndTheOutputStaysAsItWas) {
  PackContent(src, out);
  auto before = ReadFile(out / "catalog.json");
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::string message;
  };
  const Case cases[] = {
      {"two scenes in a book", [&] { WriteFile(src / "books" / "Kolobok" / "Other.json", kScene); },
       "expected one scene file"},
      {"a broken scene",
       [&] {
         WriteFile(src / "books" / "Kolobok" / "Kolobok.json",
                   R"({"objects": [{"components": [{"type": "Nope"}]}]})");
       },
       "Kolobok.json"},
      {"a key that is no plain name",
       [&] { WriteFile(src / "books" / "Ko lobok" / "Ko.json", kScene); }, "a name of up to 64"},
      {"a scene name used twice",
       [&] { WriteFile(src / "bundles" / "Teremok" / "Kolobok.json", kScene); },
       "the scene name Kolobok is taken"},
      {"a file where a voice is made",
       [&] { WriteFile(src / "books" / "Kolobok" / Voices()[0], "a recording of its own"); },
       "the packer makes this file"},
      {"a broken asset list",
       [&] { WriteFile(src / "bundles" / "Art" / "bundle.json", R"({"scenes": []})"); },
       "expected {\"assets\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSource(src);
    c.spoil();
    std::ostringstream stdout_, stderr_;
    EXPECT_EQ(RunPackContent({src.string(), out.string()}, stdout_, stderr_), 1);
    EXPECT_THAT(stderr_.str(), HasSubstr(c.message));
    EXPECT_EQ(ReadFile(out / "catalog.json"), before);
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "served"));
  }
}

TEST_F(PackToolTest, WithoutEspeakNgTheBookWithVoicesIsNotPacked) {
  TempDir noTools;
  testing::ScopedEnv env;
  env.Set("PATH", noTools.path().string());
  const testing::ProgramResult packed =
      testing::RunProgram({TALES_BINARY, "pack-content", src.string(), out.string()});
  EXPECT_EQ(packed.exitCode, 1);
  EXPECT_THAT(packed.err, HasSubstr((src / "books" / "Kolobok").string() + ": the voice of \""));
  EXPECT_THAT(packed.err, HasSubstr("cannot run espeak-ng"));
  EXPECT_THAT(packed.err, HasSubstr("install the Debian package espeak-ng"));
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PackToolTest, NeverReplacesTheSourceItself) {
  std::ostringstream stdout_, stderr_;
  EXPECT_EQ(RunPackContent({src.string(), dir.path().string()}, stdout_, stderr_), 1);
  EXPECT_THAT(stderr_.str(), HasSubstr("would replace the source folder"));
  EXPECT_TRUE(std::filesystem::exists(src / "books" / "Kolobok" / "Kolobok.json"));
  EXPECT_EQ(RunPackContent({src.string()}, stdout_, stderr_), 2);
}

TEST_F(PackToolTest, ReplacesOnlyAnEmptyFolderOrAnEarlierPack) {
  WriteFile(dir / "precious" / "notes.txt", "hi");
  std::filesystem::create_directories(dir / "empty");
  std::ostringstream stdout_, stderr_;
  EXPECT_EQ(RunPackContent({src.string(), (dir / "precious").string()}, stdout_, stderr_), 1);
  EXPECT_EQ(stderr_.str(), (dir / "precious").string() +
                               ": holds files that are not an earlier pack; name an empty or a "
                               "new folder\n");
  EXPECT_THAT(FileNames(dir / "precious"), ElementsAre("notes.txt"));
  EXPECT_EQ(ReadFile(dir / "precious" / "notes.txt"), "hi");

  // A file where the folder would go is refused as well.
  WriteFile(dir / "plain", "a file");
  EXPECT_EQ(RunPackContent({src.string(), (dir / "plain").string()}, stdout_, stderr_), 1);
  EXPECT_EQ(ReadFile(dir / "plain"), "a file");

  EXPECT_EQ(RunPackContent({src.string(), (dir / "empty").string()}, stdout_, stderr_), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "empty" / "catalog.json"));
  // The earlier pack is replaced whole, also with a file of its own that packing did not write.
  WriteFile(dir / "empty" / "stale.txt", "from before");
  EXPECT_EQ(RunPackContent({src.string(), (dir / "empty").string()}, stdout_, stderr_), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "empty" / "stale.txt"));
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "empty", "plain", "precious"));
}

TEST_F(PackToolTest, TakesPathsRelativeToTheWorkingFolder) {
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::ostringstream stdout_, stderr_;
  int status = RunPackContent({"content", "packed"}, stdout_, stderr_);
  int again = RunPackContent({"content", "packed/"}, stdout_, stderr_);
  std::filesystem::current_path(before);
  EXPECT_EQ(status, 0) << stderr_.str();
  EXPECT_EQ(again, 0) << stderr_.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "packed" / "catalog.json"));
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "packed"));
}

}  // namespace
}  // namespace tales::app
