// Every text a child meets in the demo books can be heard: each title, instruction, hint, result
// and page text has a speaker whose voice the packer makes, in both languages. A text needs no
// voice of its own when it is a button's short label (the button is what is tapped), when it
// holds no letters (digits, a time), when it is a one-word label of the number beside it (a
// score's "Caught"), or when the scene leaves it empty for the code to fill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/all_types.h"
#include "app/content_scenes.h"
#include "content/voices.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "localisation/language_controller.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

// Russian comes first, and Unvoiced reports a text's languages in this order; the last test
// compares the whole list in order, so swapping the two would break it.
constexpr Language kLanguages[] = {Language::Russian, Language::English};

// Works on bytes, not characters: a byte of 0x80 or above counts as a letter, so UTF-8 Cyrillic
// passes without decoding. The cost is that non-ASCII punctuation, such as a long dash, counts as
// letters too.
bool HasLetters(const std::string& text) {
  // The unsigned type matters: with a signed char, Cyrillic bytes would be negative, failing the
  // 0x80 test and being invalid arguments for std::isalpha.
  for (const unsigned char c : text)
    if (c >= 0x80 || std::isalpha(c)) return true;
  return false;
}

// Counts the starts of runs between spaces and newlines, so repeated spaces add nothing and an
// empty text gives 0. Punctuation stays with its word: "Нажми на звезду, и она рассыплется" gives
// 6.
std::size_t Words(const std::string& text) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

// Keeps plain pointers into a built document, so a Book must be done with before
// SceneBuilder::Discard is called on that document.
class Book {
 public:
  // The whole tree is collected before any question is asked, because a LanguageController may
  // stand later in the tree than the texts it translates, as the one in Rule.json does.
  explicit Book(const std::vector<GameObject*>& roots) : roots_(roots) {
    for (GameObject* root : roots)
      Collect(*root);
  }

  // The texts that need a voice and have none, as "path (language): text".
  std::vector<std::string> Unvoiced() const {
    // The key is the language with the exact text, so a voice made for a differently spelt text
    // does not count, while one voice covers the same text wherever it appears in the scene.
    std::set<std::pair<Language, std::string>> voiced;
    for (const VoiceLine& line : VoiceLinesOf(roots_))
      voiced.emplace(line.language, line.text);
    std::vector<std::string> missing;
    for (const GameObject* object : texts_) {
      // Whether a voice is needed is decided once for both languages; the loop below then looks
      // for the voice in each language separately.
      if (!NeedsVoice(*object)) continue;
      for (Language language : kLanguages) {
        const std::string shown = Shown(*object, language);
        // A text may be empty in one language and lettered in the other; the empty side has
        // nothing to say and is skipped.
        if (!shown.empty() && !voiced.contains({language, shown}))
          missing.push_back(PathOf(*object) + " (" + VoiceCode(language) + "): " + shown);
      }
    }
    return missing;
  }

 private:
  // Visits a parent before its children, so texts_ and the final report follow the order of the
  // tree.
  void Collect(GameObject& object) {
    if (object.GetComponent<Text>() != nullptr) texts_.push_back(&object);
    for (const LanguageController* controller : object.GetComponents<LanguageController>()) {
      for (const LText& record : controller->texts)
        records_.emplace_back(record.target.get(), std::pair{record.ru, record.en});
      for (const LTextMesh& record : controller->textmeshes)
        records_.emplace_back(record.target.get(), std::pair{record.ru, record.en});
    }
    for (GameObject* child : object.children())
      Collect(*child);
  }

  // The first record that targets the object wins. Without a record the Text's own words stand for
  // both languages, which is why an untranslated Russian text is also looked up as an English one.
  // An object with no record must have a Text, since the fallback reads it unchecked.
  std::string Shown(const GameObject& object, Language language) const {
    for (const auto& [target, variants] : records_)
      if (target == &object)
        return language == Language::English ? variants.second : variants.first;
    return object.GetComponent<Text>()->text;
  }
  bool Lettered(const GameObject& object) const {
    return HasLetters(Shown(object, Language::Russian)) ||
           HasLetters(Shown(object, Language::English));
  }
  // A text that shows digits and no letters: a score, a time.
  bool IsNumber(const GameObject& object) const {
    // The Text check has to come first: siblings can be objects without a Text, and Shown would
    // dereference null for them. A text empty in both languages is no number, so a one-word
    // heading beside an empty field still needs a voice.
    return object.GetComponent<Text>() != nullptr && !Lettered(object) &&
           !(Shown(object, Language::Russian).empty() && Shown(object, Language::English).empty());
  }
  // The longer translation decides, so a caption of 3 words in Russian and 5 in English is treated
  // as having 5.
  std::size_t MostWords(const GameObject& object) const {
    return std::max(Words(Shown(object, Language::Russian)),
                    Words(Shown(object, Language::English)));
  }

  // Exemptions are tried in turn, and a text that meets none of them needs a voice. Only the
  // object itself and its direct parent are looked at for a Button; one higher up does not exempt
  // the text.
  bool NeedsVoice(const GameObject& object) const {
    if (!Lettered(object)) return false;
    const GameObject* parent = object.parent();
    const bool onButton = object.GetComponent<Button>() != nullptr ||
                          (parent != nullptr && parent->GetComponent<Button>() != nullptr);
    // Four words is the longest caption let off: "Играть" (1) passes, while the Help caption (6)
    // goes on to need a voice.
    if (onButton && MostWords(object) <= 4) return false;
    if (MostWords(object) == 1) {
      // Root objects have no parent to list them, so their neighbours are taken from the
      // document's roots.
      const std::vector<GameObject*>& siblings = parent != nullptr ? parent->children() : roots_;
      for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] != &object) continue;
        // For the first sibling i - 1 wraps round to the largest size_t, and the j <
        // siblings.size() test rejects it just as it rejects i + 1 past the end.
        for (std::size_t j : {i - 1, i + 1})
          if (j < siblings.size() && IsNumber(*siblings[j])) return false;
      }
    }
    return true;
  }

  // Recurses up to the root, so the caption under Help becomes "Help/Caption".
  static std::string PathOf(const GameObject& object) {
    return object.parent() == nullptr ? object.name : PathOf(*object.parent()) + "/" + object.name;
  }

  std::vector<GameObject*> roots_;
  std::vector<const GameObject*> texts_;
  // Each entry holds the target, then its Russian and English texts in that order; Shown relies on
  // it.
  std::vector<std::pair<const GameObject*, std::pair<std::string, std::string>>> records_;
};

TEST(VoicedBooks, EveryTextOfEveryDemoBookHasItsVoiceInBothLanguages) {
  app::RegisterAllTypes();
  Engine engine;
  const std::vector<SceneEntry> scenes =
      app::FindContentScenes(fs::path(TALES_SOURCE_DIR) / "content");
  // Guards against a wrong folder: with no scenes found, the loop would not run and the test would
  // pass without checking anything.
  ASSERT_GT(scenes.size(), 10u);
  std::vector<std::string> unvoiced;
  for (const SceneEntry& scene : scenes) {
    SceneBuilder builder(engine);
    auto document = builder.Build(scene);
    // Unvoiced returns strings by value, so the list stays valid after the temporary Book is gone.
    for (const std::string& text : Book(document->roots).Unvoiced())
      unvoiced.push_back(scene.file.filename().string() + ": " + text);
    builder.Discard(*document);
  }
  // Missing voices are gathered over all the scenes and shown in one failure, one per line,
  // instead of stopping at the first.
  std::string list;
  for (const std::string& text : unvoiced)
    list += "\n  " + text;
  EXPECT_TRUE(unvoiced.empty()) << "texts without a voice:" << list;
}

TEST(VoicedBooks, ATaleMadeByNewBookHasItsVoicesToo) {
  app::RegisterAllTypes();
  Engine engine;
  TempDir dir;
  const fs::path content = dir / "content";
  fs::create_directories(content);
  // The new book is written into a temporary content folder that starts with a copy of the scenes
  // folder, leaving the source tree untouched. The copy must not itself count as a content scene,
  // since exactly one is expected below.
  fs::copy(fs::path(TALES_SOURCE_DIR) / "content" / "scenes", content / "scenes",
           fs::copy_options::recursive);
  const ProgramResult made =
      RunProgram({TALES_BINARY, "new-book", "Owl", "--title-ru", "Сова и звёзды", "--title-en",
                  "The Owl and the Stars", "--content", content.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::vector<SceneEntry> scenes = app::FindContentScenes(content);
  ASSERT_EQ(scenes.size(), 1u);
  SceneBuilder builder(engine);
  auto document = builder.Build(scenes.front());
  EXPECT_EQ(Book(document->roots).Unvoiced(), std::vector<std::string>{});
  builder.Discard(*document);
}

// The rule itself, on a page that holds each kind of text once.
TEST(VoicedBooks, TheTextsThatNeedAVoiceAreTheOnesAChildMustUnderstand) {
  app::RegisterAllTypes();
  Engine engine;
  TempDir dir;
  // Title has no language record, so its Russian word must be voiced for both languages; the
  // ReadAloud on its Speaker does that. Label is let off by the "0" beside it, Play's caption by
  // its button, and Filled by having no letters.
  WriteFile(dir / "Rule.json", R"({"objects": [
    {"name": "Title", "components": [{"type": "Text", "text": "Рыбки"}],
     "children": [{"name": "Speaker", "components": [{"type": "Image"}, {"type": "Button"},
                                                     {"type": "ReadAloud", "text": "Title"}]}]},
    {"name": "Hint", "components": [{"type": "Text", "text": "Перетащи рыбку в кружок"}]},
    {"name": "Play", "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Caption", "components": [{"type": "Text", "text": "Играть"}]}]},
    {"name": "Help", "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Caption",
                   "components": [{"type": "Text", "text": "Нажми на звезду, и она рассыплется"}]}]},
    {"name": "Score", "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "Поймано"}]},
      {"name": "Current", "components": [{"type": "Text", "text": "0"}]}]},
    {"name": "Heading", "components": [{"type": "Text", "text": "Глазурь"}]},
    {"name": "Filled", "components": [{"type": "Text"}]},
    {"name": "Language", "components": [{"type": "LanguageController", "texts": [
      {"text": "Hint", "ruText": "Перетащи рыбку в кружок", "enText": "Drag a fish to the circle"}]}]}
  ]})");
  SceneBuilder builder(engine);
  auto document = builder.Build({"Rule", "Rule", dir / "Rule.json"});
  // Heading is one word, but its neighbours are Score, which has no Text, and Filled, which is
  // empty, so no number lets it off.
  EXPECT_EQ(Book(document->roots).Unvoiced(),
            (std::vector<std::string>{"Hint (ru): Перетащи рыбку в кружок",
                                      "Hint (en): Drag a fish to the circle",
                                      "Help/Caption (ru): Нажми на звезду, и она рассыплется",
                                      "Help/Caption (en): Нажми на звезду, и она рассыплется",
                                      "Heading (ru): Глазурь", "Heading (en): Глазурь"}));
  builder.Discard(*document);
}

}  // namespace
}  // namespace tales::testing
