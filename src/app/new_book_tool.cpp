/*
 * Makes a new tale in two places, a folder with a scene and its drawing, and an entry with two
 * covers in the main menu. The title, key and existing content are checked first, and the new menu
 * text is built in memory before anything is written. The book's folder is then written under a
 * temporary name and renamed into place, and the menu is replaced last, so the menu does not name
 * a book whose folder is not there yet. If the menu cannot be replaced, the new folder is removed
 * again.
 */
#include "app/new_book_tool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/application.h"
#include "app/arguments.h"
#include "app/build_scenes.h"
#include "app/content_scenes.h"
#include "app/json_layout.h"
#include "base/json_depth.h"
#include "services/temporary_files.h"
#include "services/whole_file.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// 64 MiB, the limit given when the main menu's file is read.
constexpr std::size_t kLargestMenu = 64 << 20;
constexpr const char* kDrawing = "art/page.svg";
// The cover colours, taken in turn as books are added.
constexpr const char* kCoverColours[] = {"#e0913a", "#5b9bd5", "#6cbf5a",
                                         "#b07cc6", "#e4572e", "#2a9d8f"};

// The key serves as folder name, scene name, addressable name and the start of both cover names,
// so it must be free in each of those places. The titles are only shown to the reader.
struct NewBook {
  std::string key;
  std::string titleRu;
  std::string titleEn;
};

// A sky, hills, a sun and a little house, at the design resolution.
constexpr const char* kPageDrawing =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#8fd0f0"/>
      <stop offset="1" stop-color="#e6f6fd"/>
    </linearGradient>
  </defs>
  <rect width="1280" height="720" fill="url(#sky)"/>
  <circle cx="1080" cy="130" r="70" fill="#ffd23f"/>
  <ellipse cx="300" cy="720" rx="620" ry="260" fill="#8cc084"/>
  <ellipse cx="1040" cy="740" rx="560" ry="230" fill="#6fae6a"/>
  <rect x="760" y="360" width="200" height="150" fill="#f2c48d"/>
  <polygon points="740,370 860,270 980,370" fill="#c0504d"/>
  <rect x="835" y="425" width="50" height="85" fill="#8a4a2a"/>
  <rect x="785" y="395" width="36" height="36" fill="#bfe3f2"/>
  <rect x="270" y="330" width="26" height="120" fill="#8a4a2a"/>
  <circle cx="283" cy="300" r="70" fill="#4f8f4a"/>
</svg>
)svg";

Json TextOf(const std::string& text, int fontSize, const std::string& colour, Json size,
            int order) {
  return {{"type", "Text"},          {"text", text},
          {"fontSize", fontSize},    {"color", colour},
          {"size", std::move(size)}, {"sortingOrder", order}};
}

// An empty sprite or colour leaves the member out of the scene altogether, in place of writing an
// empty string.
Json ImageOf(Json size, int order, const std::string& sprite, const std::string& colour) {
  Json image = {{"type", "Image"}, {"size", std::move(size)}, {"sortingOrder", order}};
  if (!sprite.empty()) image["sprite"] = sprite;
  if (!colour.empty()) image["color"] = colour;
  return image;
}

// A click list with a single call; Json::array makes the outer braces an array whatever they hold.
Json Action(const std::string& target, const std::string& method) {
  return Json::array({{{"target", target}, {"method", method}}});
}

// Letters, not bytes, of a UTF-8 text.
std::size_t Letters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A round button that reads the text of `path` aloud, placed left of where that text's letters
// begin (at `fontSize`, in a box `width` wide): `shown` are its texts in both languages.
Json Speaker(const std::string& path, const std::vector<std::string>& shown, int fontSize,
             double width, bool speakOnShow) {
  // The longer of the two texts decides the place, so the button stays clear of the letters after
  // a change of language.
  std::size_t longest = 0;
  for (const std::string& text : shown)
    longest = std::max(longest, Letters(text));
  // Andika's letters are about six tenths of the size wide; 72 pixels make a unit.
  const double letters = std::min(width, static_cast<double>(longest) * fontSize * 0.6 / 72);
  Json reader = {{"type", "ReadAloud"}, {"text", path}};
  if (speakOnShow) reader["speakOnShow"] = true;
  // The button is 0.7 units wide, so a centre 0.55 left of the text leaves a gap of 0.2. For the
  // caption, the longer text has 30 letters: 30 * 36 * 0.6 / 72 is 9 units, which puts the button
  // at -4.5 - 0.55 = -5.05.
  return {{"name", "Speaker"},
          {"position", {-letters / 2 - 0.55, 0}},
          {"components", {ImageOf({0.7, 0.7}, 6, "speaker", ""), {{"type", "Button"}}, reader}},
          {"children",
           {{{"name", "Icon"}, {"components", {ImageOf({0.49, 0.49}, 6, "speakerIcon", "")}}}}}};
}

// The objects refer to each other by name: the speakers and the language texts name "Title" and
// "Caption", and the button's action names "ControlBar". Renaming an object means changing those
// strings too. The label inside the button is also called "Caption", which is why its path is
// written "ToMenu/Caption".
Json BookScene(const NewBook& book) {
  const std::string ink = "#3b2a1a";
  const std::string caption = "Здесь начинается новая сказка.";
  const std::string captionEn = "A new tale begins here.";
  // In these braces a list made up only of pairs that begin with a string becomes a JSON object,
  // and other lists become arrays. So {0, 4.2} is an array of two numbers, while {{"shape",
  // "rounded"}} is an object with one member.
  return {
      {"sprites",
       {{"page", {{"file", kDrawing}, {"size", {17.8, 10}}}},
        {"rounded", {{"shape", "rounded"}}},
        {"speaker", {{"shape", "circle"}, {"color", "#3c668d"}}},
        {"speakerIcon", {{"drawing", "office/megaphone_nicu_buculei_01.svg"}, {"size", {1, 1}}}}}},
      {"objects",
       {{{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"components",
          {{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", "#bfe3f2"}}}}},
        {{"name", "Picture"},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", "page"}, {"sortingOrder", -10}}}}},
        {{"name", "Title"},
         {"position", {0, 4.2}},
         {"components", {TextOf(book.titleRu, 56, ink, {12, 1.2}, 5)}},
         {"children", {Speaker("Title", {book.titleRu, book.titleEn}, 56, 12, false)}}},
        {{"name", "Caption"},
         {"position", {0, -3.2}},
         {"components", {TextOf(caption, 36, ink, {14, 1}, 5)}},
         {"children", {Speaker("Caption", {caption, captionEn}, 36, 14, true)}}},
        {{"name", "ToMenu"},
         {"position", {0, -4.35}},
         {"components",
          {ImageOf({4.4, 1}, 20, "rounded", "#6cbf5a"),
           {{"type", "Button"}, {"onClick", Action("ControlBar", "ToMainMenu")}}}},
         {"children",
          {{{"name", "Caption"},
            {"components", {TextOf("В меню", 34, "#ffffff", {4.4, 1}, 21)}}}}}},
        {{"name", "ControlBar"},
         {"components", {{{"type", "ControlBar"}, {"addressableBook", book.key}}}}},
        {{"name", "Language"},
         {"components",
          {{{"type", "LanguageController"},
            {"texts",
             {{{"text", "Title"}, {"ruText", book.titleRu}, {"enText", book.titleEn}},
              {{"text", "Caption"}, {"ruText", caption}, {"enText", captionEn}},
              {{"text", "ToMenu/Caption"},
               {"ruText", "В меню"},
               {"enText", "To the menu"}}}}}}}}}}};
}

// The cover is a coloured shape with the title as its label, so a new book needs no cover picture.
Json Cover(const std::string& title, const std::string& colour) {
  return {{"shape", "rounded"}, {"color", colour}, {"size", {2.1, 2.6}},
          {"labelSize", 28},    {"label", title},  {"labelColor", "#ffffff"}};
}

// The components of every object of the scene, depth first.
void EachComponent(Json& objects, const std::function<void(Json&)>& visit) {
  // Parts that do not have the expected form are passed over without an error. An object's own
  // components are visited before those of its children, and the visitor may change them in place.
  if (!objects.is_array()) return;
  for (Json& object : objects) {
    if (!object.is_object()) continue;
    if (object.contains("components") && object["components"].is_array())
      for (Json& component : object["components"])
        visit(component);
    if (object.contains("children")) EachComponent(object["children"], visit);
  }
}

// The reference returned points into `menu` itself, so what is added through it ends up in the
// menu that is written. The search does not stop at a match: if there are several, the last one
// visited is used.
Json& Catalogue(Json& menu, const std::string& file) {
  Json* found = nullptr;
  if (menu.is_object() && menu.contains("objects"))
    EachComponent(menu["objects"], [&](Json& component) {
      if (component.is_object() && component.value("type", "") == "MainMenuManager")
        found = &component;
    });
  if (found == nullptr) throw DataError(file + ": no MainMenuManager, so no tale shelf");
  return *found;
}

// The menu scene with the book on its tale shelf; throws UsageError when the menu has the key.
Json WithBook(Json menu, const NewBook& book, const std::string& file) {
  Json& catalogue = Catalogue(menu, file);
  // The key is compared with three fields of each entry, since an older entry may use it as a
  // scene or addressable name under another book name. A list that is absent is skipped.
  for (const char* list : {"books", "games", "videos"}) {
    if (!catalogue.contains(list) || !catalogue[list].is_array()) continue;
    for (const Json& entry : catalogue[list])
      for (const char* field : {"bookName", "sceneName", "addressableName"})
        if (entry.is_object() && entry.value(field, "") == book.key)
          throw UsageError("the menu already has an entry " + book.key + " (" + list + ")");
  }
  if (!menu.contains("sprites")) menu["sprites"] = Json::object();
  Json& sprites = menu["sprites"];
  // The key "fox" gives the sprites "foxRu" and "foxEn". Both are looked up before either is
  // written, so a sprite of the menu is never replaced by a cover.
  const std::string coverRu = book.key + "Ru", coverEn = book.key + "En";
  for (const std::string& cover : {coverRu, coverEn})
    if (sprites.contains(cover))
      throw UsageError("the menu scene already has a sprite " + cover + " for a cover");
  // At the end of `games`, not of `books`: the tale shelf pads only the tales of `books` to a
  // row of three, so a tale added there would leave empty slots before the later entries, while
  // one of `games` (not a game) joins the tale shelf last and leaves none.
  if (!catalogue.contains("games")) catalogue["games"] = Json::array();
  Json& games = catalogue["games"];
  // The number of entries already in `games` picks the colour: with 8 entries, 8 % 6 is 2, the
  // third colour. Both covers of a book share it.
  const std::string colour = kCoverColours[games.size() % std::size(kCoverColours)];
  sprites[coverRu] = Cover(book.titleRu, colour);
  sprites[coverEn] = Cover(book.titleEn, colour);
  // The entry uses the key for all three names that the check above compares, so running the
  // command again with the same key is refused there as well.
  games.push_back({{"bookName", book.key},
                   {"m_Sprite", coverRu},
                   {"m_SpriteEn", coverEn},
                   {"objectType", "Tale"},
                   {"sceneName", book.key},
                   {"addressableName", book.key},
                   {"isActive", true}});
  return menu;
}

// Looks through both the build's scenes and the content's scenes, since a name taken in either
// would clash with the book's.
void CheckSceneNameFree(const fs::path& content, const std::string& name) {
  std::vector<SceneEntry> scenes = FindBuildScenes(content / "scenes");
  for (SceneEntry& scene : FindContentScenes(content))
    scenes.push_back(std::move(scene));
  for (const SceneEntry& scene : scenes)
    if (scene.name == name)
      throw UsageError("the scene name " + name + " is taken by " + scene.file.string());
}

void Write(const fs::path& file, const std::string& bytes) {
  // The drawing goes into a subfolder that a new staging folder does not have yet, so the parent
  // is made first.
  fs::create_directories(file.parent_path());
  if (const Result<void> written = ReplaceFile(file, bytes); !written)
    throw DataError(written.error());
}

// Writes the book's folder whole under a temporary name, then renames it into place.
void WriteBookFolder(const fs::path& folder, const NewBook& book) {
  // Staging is asked for beside the final folder, because a rename cannot move a folder from one
  // file system to another.
  const Result<fs::path> staging = CreateTemporaryFolder(folder.parent_path());
  if (!staging) throw DataError(staging.error());
  try {
    Write(*staging / (book.key + ".json"), LayOutJson(BookScene(book)));
    Write(*staging / kDrawing, kPageDrawing);
    fs::rename(*staging, folder);
  } catch (...) {
    // Whichever step failed, the half-written folder is removed and the same error goes on to the
    // caller.
    fs::remove_all(*staging);
    throw;
  }
}

}  // namespace

int RunNewBook(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  return ReportingErrors("new-book", err, [&] {
    Arguments args(words, {"title-ru", "title-en", "content"}, {});
    if (args.positional().size() != 1)
      throw UsageError(
          "usage: tales new-book KEY [--title-ru TITLE] [--title-en TITLE] "
          "[--content DIR]");
    NewBook book;
    book.key = args.positional()[0];
    // Checked before the key is joined to any path: a key with a slash, or one such as "..", would
    // otherwise lead out of the books folder.
    if (!IsPlainName(book.key))
      throw UsageError("the key " + book.key +
                       " is not a plain name: up to 64 letters, digits, '-', '_' or '.', not "
                       "starting with '.'");
    // Without a title the key itself is shown, so the command works with a key alone.
    book.titleRu = args.Value("title-ru").value_or(book.key);
    book.titleEn = args.Value("title-en").value_or(book.key);
    if (book.titleRu.empty() || book.titleEn.empty()) throw UsageError("a title cannot be empty");
    const fs::path content = args.Value("content").value_or(DefaultContentDir().string());
    if (!fs::is_directory(content)) throw UsageError(content.string() + ": not a folder");

    const fs::path bookFolder = content / "books" / book.key;
    std::error_code unseen;
    // symlink_status looks at the link and not at its target, so even a broken link counts as
    // taken. With the error code it does not throw; a lookup that fails for another reason than
    // absence gives a different type and is refused too.
    if (fs::symlink_status(bookFolder, unseen).type() != fs::file_type::not_found)
      throw UsageError(bookFolder.string() + " already exists");
    CheckSceneNameFree(content, book.key);
    const fs::path menuFile = content / kMainMenuScene;
    const Result<std::optional<std::string>> menuText = ReadWholeFile(menuFile, kLargestMenu);
    // Two different outcomes: a failed result means the file could not be read, while an empty
    // optional inside a good result means there is no file.
    if (!menuText) throw DataError(menuText.error());
    if (!*menuText) throw DataError(menuFile.string() + ": no main menu scene here");
    Json menu;
    try {
      // The second argument limits how deeply the menu's JSON may nest while it is parsed.
      menu = Json::parse(**menuText, JsonDepthLimit(menuFile.string()));
    } catch (const Json::exception& e) {
      throw DataError(menuFile.string() + ": not valid JSON: " + e.what());
    }
    // Duplicate keys, taken cover names and a missing shelf all throw here, before the disk has
    // been touched.
    const std::string newMenu = LayOutJson(WithBook(std::move(menu), book, menuFile.string()));

    // The staging folder is made inside this one, so it must exist first, also for the first book
    // of a content folder.
    fs::create_directories(bookFolder.parent_path());
    WriteBookFolder(bookFolder, book);
    if (const Result<void> written = ReplaceFile(menuFile, newMenu); !written) {
      // The folder is the one just renamed from our staging: it did not exist before.
      fs::remove_all(bookFolder);
      throw DataError(written.error());
    }
    out << "Made the tale " << book.key << " in " << bookFolder.string()
        << " and put it on the tale shelf of " << menuFile.string() << ".\n"
        << "Check it:  tales validate " << content.string() << "\n"
        << "See it:    tales shot --content " << content.string() << " --scene " << book.key
        << " --out " << book.key << ".png\n";
    return 0;
  });
}

}  // namespace tales::app
