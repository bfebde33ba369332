/*
 * Packs a small source tree into a served folder and reads the result back: the catalogue, the
 * package index, and the archives they name. WriteSource lays out a sound tree, which a test may
 * then spoil or extend before it packs into another folder of the same temporary directory. Most
 * tests call PackContent or RunPackContent in this process; those that change the environment run
 * the real executable instead. Listing the temporary directory afterwards shows whether packing
 * left anything behind beside the output.
 */
#include "app/pack_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/voices.h"
#include "delivery/net/sha256.h"
#include "delivery/net/zip_archive.h"
#include "services/temporary_files.h"
#include "support/ended_process.h"
#include "support/picture.h"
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

// A scene with no sprites and nothing read aloud, so its archive needs no pictures or voices
// beside the JSON.
constexpr const char* kScene =
    R"({"objects": [{"name": "Title", "components": [{"type": "Text"}]}]})";

// A sky twice as wide as high, shaded from blue at the top to white, with a green hill.
constexpr const char* kSky = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
  <defs><linearGradient id="air" x1="0" x2="0" y1="0" y2="1">
    <stop offset="0" stop-color="#0000ff"/><stop offset="1" stop-color="#ffffff"/>
  </linearGradient></defs>
  <rect width="40" height="20" fill="url(#air)"/>
  <circle cx="20" cy="30" r="15" fill="#00ff00"/></svg>)svg";

// A page showing a sprite of each SVG kind (its own sky, and a drawing of the clip art) whose
// caption a speaker reads aloud, in Russian and in English.
constexpr const char* kBookScene = R"({"sprites": {
    "sky": {"file": "art/sky.svg", "size": [2, 1]},
    "bug": {"drawing": "animals/bugs/ladybug_01.svg", "size": [1, 1], "label": "Bug"}},
  "objects": [
    {"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sky"}]},
    {"name": "Caption", "components": [{"type": "Text", "text": "Колобок", "size": [4, 1]}]},
    {"name": "Speaker", "components": [{"type": "Image"}, {"type": "Button"},
                                       {"type": "ReadAloud", "text": "Caption"}]},
    {"name": "Language", "components": [{"type": "LanguageController", "texts": [
      {"text": "Caption", "ruText": "Колобок", "enText": "The Bun"}]}]}]})";

// The voices of that page, sorted by file.
std::vector<std::string> Voices() {
  // The names are computed from the language and the text. They are sorted because archive entries
  // are compared in order, and the tests do not assume which of the two comes first.
  std::vector<std::string> voices = {VoiceFileName(Language::Russian, "Колобок"),
                                     VoiceFileName(Language::English, "The Bun")};
  std::sort(voices.begin(), voices.end());
  return voices;
}

// A book, a bundle with a scene, one with named assets only, and a package.
void WriteSource(const std::filesystem::path& src) {
  // The old tree goes first, so a file that one spoiled case added cannot reach the next.
  std::filesystem::remove_all(src);
  WriteFile(src / "books" / "Kolobok" / "Kolobok.json", kBookScene);
  // These are not the bytes of a picture. No sprite names the file, and the test expects it in the
  // archive all the same.
  WriteFile(src / "books" / "Kolobok" / "art" / "fox.png", "a fox");
  WriteFile(src / "books" / "Kolobok" / "art" / "sky.svg", kSky);
  WriteFile(src / "bundles" / "Teremok" / "Teremok.json", kScene);
  WriteFile(src / "bundles" / "Art" / "bundle.json",
            R"({"assets": {"Sun": {"sprite": {"shape": "circle"}},
                "Moon": {"sprite": {"file": "moon.svg", "size": [1, 2]}}}})");
  WriteFile(src / "bundles" / "Art" / "moon.svg", kSky);
  WriteFile(src / "packages" / "Coloring" / "Coloring.json", kScene);
}

class PackToolTest : public ::testing::Test {
 protected:
  // The paths below are set from dir before this body runs, so dir must stay declared above them.
  PackToolTest() { WriteSource(src); }

  // The names keep the order they have in the archive, so ElementsAre on them checks that order
  // too. An archive that cannot be opened records a failure and gives an empty list.
  std::vector<std::string> Entries(const std::filesystem::path& archive) {
    auto reader = net::ZipReader::Open(archive);
    EXPECT_TRUE(reader) << reader.error();
    std::vector<std::string> names;
    if (reader)
      for (const auto& entry : (*reader)->entries())
        names.push_back(entry.name);
    return names;
  }
  // A missing archive or entry gives an empty string without a failure of its own; the comparison
  // or the JSON parsing of the caller then fails.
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
  // The digest is computed anew from the archive on disk, so the catalogue must describe the file
  // as it was finally written. The URL below carries its first 12 hex digits, so an archive with
  // other content gets another URL.
  const Result<std::string> digest = net::Sha256OfFile(file);
  ASSERT_TRUE(digest);
  EXPECT_EQ(bundle["sha256"], *digest);
  EXPECT_EQ(bundle["size"], std::filesystem::file_size(file));
  EXPECT_THAT(
      bundle["url"].get<std::string>(),
      HasSubstr("addressables/Kolobok-" + bundle["sha256"].get<std::string>().substr(0, 12)));
  // The SVGs became pictures at 1x and 2x, which the packed scene names in their place.
  EXPECT_THAT(Entries(file),
              ElementsAre("Kolobok.json", "art/fox.png", "art/sky.png", "art/sky@2x.png",
                          "drawings/animals/bugs/ladybug_01.png",
                          "drawings/animals/bugs/ladybug_01@2x.png", Voices()[0], Voices()[1]));
  auto packedScene = nlohmann::json::parse(Entry(file, "Kolobok.json"));
  // The file now names the 1x picture and the size stays as it was. A clip art drawing changes
  // from "drawing" to "file" under drawings/ and keeps its label.
  EXPECT_EQ(packedScene["sprites"]["sky"],
            (nlohmann::json{{"file", "art/sky.png"}, {"size", {2, 1}}}));
  EXPECT_EQ(
      packedScene["sprites"]["bug"],
      (nlohmann::json{
          {"file", "drawings/animals/bugs/ladybug_01.png"}, {"size", {1, 1}}, {"label", "Bug"}}));
  // Only the sprites are rewritten; the objects must come through unchanged, the texts to be
  // spoken included.
  EXPECT_EQ(packedScene["objects"], nlohmann::json::parse(kBookScene)["objects"]);
  struct Size {
    std::string entry;
    int width, height;
  };
  // A 1x picture has 72 pixels for each unit of the sprite's size and a 2x picture 144: the sky of
  // 2 by 1 gives 144 by 72 and 288 by 144.
  for (const Size& size : {Size{"art/sky.png", 144, 72}, Size{"art/sky@2x.png", 288, 144},
                           Size{"drawings/animals/bugs/ladybug_01.png", 72, 72},
                           Size{"drawings/animals/bugs/ladybug_01@2x.png", 144, 144}}) {
    SCOPED_TRACE(size.entry);
    // LoadPicture takes a path, so the bytes go through a file that each round overwrites.
    WriteFile(dir / "unpacked.png", Entry(file, size.entry));
    testing::Picture picture = testing::LoadPicture(dir / "unpacked.png");
    EXPECT_EQ(picture.width, size.width);
    EXPECT_EQ(picture.height, size.height);
    // The top row is already shaded a little towards white, hence the tolerance of 40. The hill is
    // exact: its circle reaches from y 15 to 45 in a drawing 20 high, so the bottom middle lies
    // well inside plain green.
    if (size.entry.starts_with("art/sky")) {
      // Blue sky at the top, the green hill at the bottom middle.
      EXPECT_TRUE(testing::Near(picture.At(2, 0), {0, 0, 255}, 40));
      EXPECT_EQ(picture.At(size.width / 2, size.height - 1), (testing::Pixel{0, 255, 0}));
    }
  }
  // Spoken Ogg Vorbis, a different voice for each language.
  for (const std::string& voice : Voices())
    EXPECT_EQ(Entry(file, voice).substr(0, 4), "OggS");
  EXPECT_NE(Entry(file, Voices()[0]), Entry(file, Voices()[1]));

  EXPECT_THAT(FileNames(out / "bundles" / "2022-1"), ElementsAre("Art.zip", "Teremok.zip"));
  // The source of Teremok has no bundle.json, so this list of scenes is made by the packer.
  auto list = nlohmann::json::parse(Entry(out / "bundles/2022-1/Teremok.zip", "bundle.json"));
  EXPECT_EQ(list["scenes"][0]["name"], "Teremok");
  EXPECT_EQ(list["scenes"][0]["path"], "Bundles/Teremok/Teremok");
  auto art = nlohmann::json::parse(Entry(out / "bundles/2022-1/Art.zip", "bundle.json"));
  // A bundle of assets alone still gets a scene list, an empty one. Sun is a shape and needs no
  // picture, while the file of Moon is changed from SVG to PNG.
  EXPECT_TRUE(art["scenes"].empty());
  EXPECT_TRUE(art["assets"].contains("Sun"));
  EXPECT_EQ(art["assets"]["Moon"]["sprite"]["file"], "moon.png");
  EXPECT_THAT(Entries(out / "bundles/2022-1/Art.zip"),
              ElementsAre("bundle.json", "moon.png", "moon@2x.png"));

  auto index = nlohmann::json::parse(ReadFile(out / "packages" / "index.json"));
  auto package = out / index["packages"]["Coloring"]["url"].get<std::string>();
  EXPECT_THAT(Entries(package), ElementsAre("Coloring.json", "package.json"));

  // Again, over the first output: the same files with the same bytes.
  std::map<std::string, std::string> first;
  // Paths are kept relative to the output, so the two maps differ only if a file was added, lost,
  // renamed or changed.
  for (const auto& item : std::filesystem::recursive_directory_iterator(out))
    if (item.is_regular_file()) first[item.path().lexically_relative(out)] = ReadFile(item.path());
  PackContent(src, out);
  std::map<std::string, std::string> second;
  for (const auto& item : std::filesystem::recursive_directory_iterator(out))
    if (item.is_regular_file()) second[item.path().lexically_relative(out)] = ReadFile(item.path());
  // A plain comparison keeps a failure from printing the bytes of whole archives.
  EXPECT_TRUE(first == second);
}

// Each case starts from a sound tree and spoils one thing, so the message can be traced to that
// one cause. A good pack made first gives the refused runs something they must not touch.
TEST_F(PackToolTest, BadSourcesAreRefusedAndTheOutputStaysAsItWas) {
  PackContent(src, out);
  auto before = ReadFile(out / "catalog.json");
  struct Case {
    std::string name;
    // Called after WriteSource has laid the tree out again; run before it, the change would be
    // wiped.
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
      {"a broken drawing of the book's own",
       [&] { WriteFile(src / "books" / "Kolobok" / "art" / "sky.svg", "<svg><rect"); },
       "Kolobok.json: sprite 'sky': " + (src / "books/Kolobok/art/sky.svg").string() +
           ": not a readable SVG drawing"},
      {"a drawing the clip art does not have",
       [&] {
         WriteFile(src / "books" / "Kolobok" / "Kolobok.json",
                   R"({"sprites": {"owl": {"drawing": "animals/no-such-owl.svg"}}})");
       },
       "Kolobok.json: sprite 'owl': /usr/share/openclipart/svg/animals/no-such-owl.svg: no such "
       "drawing"},
      {"a bundle's broken asset drawing",
       [&] { WriteFile(src / "bundles" / "Art" / "moon.svg", "a moon"); },
       "bundle.json: sprite 'Moon': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSource(src);
    c.spoil();
    std::ostringstream stdout_, stderr_;
    // A bad source ends with 1; wrong arguments end with 2, as another test checks.
    EXPECT_EQ(RunPackContent({src.string(), out.string()}, stdout_, stderr_), 1);
    EXPECT_THAT(stderr_.str(), HasSubstr(c.message));
    EXPECT_EQ(ReadFile(out / "catalog.json"), before);
    // The source and the output are the only entries, so a refused pack has also removed whatever
    // it built beside them.
    EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "served"));
  }
}

// The search path points to an empty folder, so espeak-ng cannot be found even where it is
// installed. The executable runs as a child process that inherits this path.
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
  // There was no earlier output here, so the failed pack must not leave even a folder.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PackToolTest, NeverReplacesTheSourceItself) {
  std::ostringstream stdout_, stderr_;
  // The output is the parent of the source, so replacing that folder would delete the source with
  // it.
  EXPECT_EQ(RunPackContent({src.string(), dir.path().string()}, stdout_, stderr_), 1);
  EXPECT_THAT(stderr_.str(), HasSubstr("would replace the source folder"));
  EXPECT_TRUE(std::filesystem::exists(src / "books" / "Kolobok" / "Kolobok.json"));
  // With the output folder left out, the command ends with 2.
  EXPECT_EQ(RunPackContent({src.string()}, stdout_, stderr_), 2);
}

TEST_F(PackToolTest, ReplacesOnlyAnEmptyFolderOrAnEarlierPack) {
  WriteFile(dir / "precious" / "notes.txt", "hi");
  std::filesystem::create_directories(dir / "empty");
  std::ostringstream stdout_, stderr_;
  EXPECT_EQ(RunPackContent({src.string(), (dir / "precious").string()}, stdout_, stderr_), 1);
  // The whole text can be compared only here, at the first run that writes to this stream; the
  // later runs add to the same one.
  EXPECT_EQ(stderr_.str(), "tales pack-content: " + (dir / "precious").string() +
                               ": holds files that are not an earlier pack; name an empty or a "
                               "new folder\n");
  EXPECT_THAT(FileNames(dir / "precious"), ElementsAre("notes.txt"));
  EXPECT_EQ(ReadFile(dir / "precious" / "notes.txt"), "hi");

  // A file where the folder would go is refused as well.
  WriteFile(dir / "plain", "a file");
  EXPECT_EQ(RunPackContent({src.string(), (dir / "plain").string()}, stdout_, stderr_), 1);
  EXPECT_EQ(ReadFile(dir / "plain"), "a file");

  // A folder that exists but holds nothing is accepted, just as a new one is.
  EXPECT_EQ(RunPackContent({src.string(), (dir / "empty").string()}, stdout_, stderr_), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "empty" / "catalog.json"));
  // The earlier pack is replaced whole, also with a file of its own that packing did not write.
  WriteFile(dir / "empty" / "stale.txt", "from before");
  EXPECT_EQ(RunPackContent({src.string(), (dir / "empty").string()}, stdout_, stderr_), 0);
  // The stray file is gone, so the new pack takes the place of the old folder instead of being
  // written into it.
  EXPECT_FALSE(std::filesystem::exists(dir / "empty" / "stale.txt"));
  // Neither the refused runs nor the ones that worked left a folder of their own here.
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "empty", "plain", "precious"));
}

TEST_F(PackToolTest, AnyNumberOfWorkersPacksTheSameBytes) {
  // Two of each kind of job, so that the workers finish them in another order each time.
  WriteFile(src / "bundles" / "Art" / "sun.svg", kSky);
  WriteFile(src / "bundles" / "Art" / "bundle.json",
            R"({"assets": {"Sun": {"sprite": {"file": "sun.svg", "size": [3, 1]}},
                "Moon": {"sprite": {"file": "moon.svg", "size": [1, 2]}}}})");
  // The pack made by a single worker is the measure for the others.
  PackContent(src, dir / "one", 1);
  const std::map<std::string, std::string> alone = testing::TreeOf(dir / "one");
  for (unsigned workers : {2u, 8u}) {
    SCOPED_TRACE(workers);
    // The second round packs over the output of the first. Since whole trees are compared, a file
    // left from the earlier round would show up too.
    PackContent(src, dir / "many", workers);
    EXPECT_TRUE(testing::TreeOf(dir / "many") == alone);
  }
  // The entries are in order of name, whichever picture was finished first.
  EXPECT_THAT(Entries(dir / "one" / "bundles/2022-1/Art.zip"),
              ElementsAre("bundle.json", "moon.png", "moon@2x.png", "sun.png", "sun@2x.png"));
}

// Every archive the catalogue and the package index name is there with its digest.
void ExpectWholePack(const std::filesystem::path& out) {
  // An ASSERT that fails here ends only this helper; the calling test records the failure and goes
  // on.
  ASSERT_TRUE(std::filesystem::is_regular_file(out / kPackMarker));
  const auto catalogue = nlohmann::json::parse(ReadFile(out / "catalog.json"));
  const auto index = nlohmann::json::parse(ReadFile(out / "packages" / "index.json"));
  // Gathers the first bundle of each book and each package; both carry a url and a sha256, so one
  // loop can check them.
  std::vector<nlohmann::json> named;
  for (const auto& [key, book] : catalogue["keys"].items())
    named.push_back(book["bundles"][0]);
  for (const auto& [name, package] : index["packages"].items())
    named.push_back(package);
  // Without this, a pack that names no archives would pass, because the loop below would have
  // nothing to check.
  ASSERT_FALSE(named.empty());
  for (const nlohmann::json& file : named) {
    const Result<std::string> digest = net::Sha256OfFile(out / file["url"].get<std::string>());
    ASSERT_TRUE(digest) << file["url"];
    EXPECT_EQ(*digest, file["sha256"]);
  }
}

// The first pack is the old output. The second is killed partway with one more book in the source,
// and the third runs to its end and must clean up after the killed one.
TEST_F(PackToolTest, AKilledPackLeavesAWholeOutputAndTheNextPackSweepsWhatItLeft) {
  PackContent(src, out);
  const std::string before = ReadFile(out / "catalog.json");
  // The new book makes the next catalogue differ from the old one. Its scene is not called
  // Teremok, because the bundle already has a scene of that name and a repeated name is refused.
  WriteFile(src / "books" / "Teremok" / "Teremok2.json", kScene);
  const std::filesystem::path scratch = dir / "tmp";
  std::filesystem::create_directories(scratch);
  // A scratch folder of a voice step that was killed.
  testing::RunInAProcessThatEnds([&] {
    if (!CreateTemporaryFolder(scratch)) throw std::runtime_error("no scratch folder");
  });
  testing::ScopedEnv env;
  // Both packs started below inherit this, so their scratch files go to a folder the test can
  // list, apart from those of other programs.
  env.Set("TMPDIR", scratch.string());
  {
    // These settings last only for this block, so the pack after it runs without the preloaded
    // library.
    testing::ScopedEnv killer;
    killer.Set("LD_PRELOAD", TALES_KILL_AFTER_RENAME);
    killer.Set("TALES_KILL_AFTER_RENAME", std::filesystem::weakly_canonical(out).string());
    // AddressSanitizer refuses to start when another library is loaded ahead of its runtime, as a
    // preloaded one is, so that check is turned off. Options already set are kept, and an unset
    // variable counts as empty.
    const char* asan = std::getenv("ASAN_OPTIONS");
    killer.Set("ASAN_OPTIONS",
               std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    const testing::ProgramResult killed =
        testing::RunProgram({TALES_BINARY, "pack-content", src.string(), out.string()});
    // -1 shows that the process did not exit by itself. Had it finished, the checks below would
    // say nothing about a killed pack.
    ASSERT_EQ(killed.exitCode, -1) << killed.err;
  }
  ExpectWholePack(out);
  // The catalogue is no longer the old one, so the kill came after the new pack had taken its
  // place; the call above has checked that this pack is whole.
  EXPECT_NE(ReadFile(out / "catalog.json"), before);

  const testing::ProgramResult again =
      testing::RunProgram({TALES_BINARY, "pack-content", src.string(), out.string()});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  ExpectWholePack(out);
  // Only the source, the output and the scratch folder made by this test remain, so whatever the
  // killed pack left beside the output has been swept.
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "served", "tmp"));
  // ElementsAre without arguments matches only an empty list, so the scratch folder of the ended
  // process must be gone as well.
  EXPECT_THAT(FileNames(scratch), ElementsAre());
}

TEST_F(PackToolTest, TakesPathsRelativeToTheWorkingFolder) {
  auto before = std::filesystem::current_path();
  // The working folder belongs to the whole process. It is set back before the first check, and
  // only plain calls stand between, so a failed check cannot leave the later tests in a folder
  // that is about to be removed.
  std::filesystem::current_path(dir.path());
  std::ostringstream stdout_, stderr_;
  int status = RunPackContent({"content", "packed"}, stdout_, stderr_);
  // With the slash at its end the path has an empty file name in std::filesystem, yet it must mean
  // the same folder. This run therefore replaces the pack made by the one before it.
  int again = RunPackContent({"content", "packed/"}, stdout_, stderr_);
  std::filesystem::current_path(before);
  EXPECT_EQ(status, 0) << stderr_.str();
  EXPECT_EQ(again, 0) << stderr_.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "packed" / "catalog.json"));
  // A path resolved wrongly could put the pack or a working folder elsewhere in this directory;
  // the list shows only the two expected names.
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("content", "packed"));
}

}  // namespace
}  // namespace tales::app
