/*
 * Checks how a LanguageController settles on Russian or English at start, saves the choice and
 * shows it, and how a later choice does the same. Each test builds a small JSON scene around one
 * controller and runs its first frame. Results are read from the target components, from the
 * preference file opened afresh, and from the journal, where the flowchart's language blocks leave
 * their names. The device language comes from the environment and the earlier choice from the
 * preference file, so both have to be in place before the scene starts.
 */
#include "localisation/language_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "flowchart/flowchart.h"
#include "localisation/localisation_types.h"
#include "services/prefs.h"
#include "support/scoped_env.h"
#include "support/world.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes the name of the block it runs in, in its engine's journal, so a test sees which blocks
// ran and how often.
class RecordBlock : public Command {
 public:
  static void Describe(TypeBuilder<RecordBlock>& type) { DescribeCommand(type, {}); }
  void OnEnter() override {
    engine().Service<testing::Journal>().lines.push_back(GetBlock()->BlockName());
    Continue();
  }
};

// The flowchart "Story" with the two language blocks.
constexpr const char* kStory = R"(
  {"name": "Story", "id": "story", "components": [{"type": "Flowchart"}], "children": [
    {"name": "RU", "components": [{"type": "Block"}, {"type": "TestRecordBlock"}]},
    {"name": "EN", "components": [{"type": "Block"}, {"type": "TestRecordBlock"}]}]})";

// The bodies are empty because the tests compare names alone. Targets start as plain, so that name
// left in place shows a skipped target. Bush has no English sprite here.
constexpr const char* kSprites = R"("sprites": {
  "plain": {}, "btnRu": {}, "btnEn": {}, "imgRu": {}, "imgEn": {}, "a1Ru": {}, "a1En": {},
  "a2Ru": {}, "a2En": {}, "treeRu": {}, "treeEn": {}, "bushRu": {}})";

std::string SpriteName(const SpriteRef& sprite) {
  return sprite ? sprite->name : "none";
}

class LanguageControllerTest : public ::testing::Test {
 protected:
  // Runs anew for each test. LC_ALL and LC_MESSAGES take precedence over LANG, so a value left by
  // the machine would decide the language instead of the locale a test sets.
  LanguageControllerTest() {
    OpenPrefs("prefs.json");
    RegisterLocalisationTypes();
    TypeRegistry::Global().Register<RecordBlock>("TestRecordBlock", TypeKind::Command);
    env.Unset("LC_ALL");
    env.Unset("LC_MESSAGES");
    env.Set("LANG", "ru_RU.UTF-8");
  }

  // A fresh world with a store kept in its own file of the test folder.
  void OpenPrefs(const std::string& name) {
    // The old world ends first, while prefs and prefsFile still refer to the store it was built
    // on.
    world.reset();
    prefsFile = dir / name;
    prefs = std::make_shared<PreferenceStore>(prefsFile);
    Services services;
    services.Add(prefs);
    world.emplace(std::move(services));
  }

  // A choice made earlier, already on disk.
  void StoreBeforehand(const std::string& lang) {
    prefs->SetString("currentLang", lang);
    prefs->Save();
  }

  // The key as a store opened afresh finds it on disk.
  std::optional<std::string> LanguageOnDisk() const {
    // A second store reads the file itself, so a value that was set but not saved does not show up
    // here. An absent key gives nullopt, which keeps it apart from a stored empty text.
    PreferenceStore disk(prefsFile);
    if (!disk.HasKey("currentLang")) return std::nullopt;
    return disk.GetString("currentLang");
  }

  // Loads a scene of `objects` with the story flowchart, and runs its first frame.
  void Start(const std::string& objects) {
    // The flowchart comes first with a comma after it, so objects must hold at least one object.
    world->LoadScene(
        "Scene", std::string("{") + kSprites + R"(, "objects": [)" + kStory + "," + objects + "]}");
    world->Step();
  }

  // A wrong name throws with that name in the message. The object has to carry a T, since the
  // component is dereferenced as found.
  template <class T>
  T& Get(std::string_view name) {
    GameObject* object = world->engine.Find(name);
    if (object == nullptr) throw std::runtime_error("no object " + std::string(name));
    return *object->GetComponent<T>();
  }

  // Members are destroyed from last to first, so the world goes while its store, the environment
  // and the folder still exist.
  testing::TempDir dir;
  testing::ScopedEnv env;
  std::filesystem::path prefsFile;
  std::shared_ptr<PreferenceStore> prefs;
  std::optional<testing::World> world;
};

struct StartCase {
  const char* name;
  const char* locale;
  bool autoDetect;
  bool forceCurrentLanguage;
  const char* configured;  // nullptr: the default
  std::optional<std::string> stored;
  const char* expected;
};

// The rows fix the order of precedence: detection, then the forced configured language, then the
// stored choice, then the configured language, then Russian. With both switches on, a Russian
// device and en both configured and stored, detection gives ru. Detection takes ru and uk as
// Russian, and be, de, en and C as English.
TEST_F(LanguageControllerTest, StartDecidesStoresAndAppliesTheLanguage) {
  const StartCase cases[] = {
      {"russian device overwrites a choice", "ru_RU.UTF-8", true, false, "en", "en", "ru"},
      {"ukrainian device", "uk_UA.UTF-8", true, false, "en", std::nullopt, "ru"},
      {"belarusian device", "be_BY.UTF-8", true, false, "ru", std::nullopt, "en"},
      {"english device overwrites a choice", "en_US.UTF-8", true, false, "ru", "ru", "en"},
      {"german device", "de_DE.UTF-8", true, false, "ru", std::nullopt, "en"},
      {"portable locale", "C", true, false, "ru", std::nullopt, "en"},
      {"detection before forcing", "ru_RU.UTF-8", true, true, "en", "en", "ru"},
      {"forced over a choice", "ru_RU.UTF-8", false, true, "en", "ru", "en"},
      {"stored choice over configured", "ru_RU.UTF-8", false, false, "en", "ru", "ru"},
      {"stored english", "ru_RU.UTF-8", false, false, nullptr, "en", "en"},
      {"configured, nothing stored", "ru_RU.UTF-8", false, false, "en", std::nullopt, "en"},
      {"default, nothing stored", "en_US.UTF-8", false, false, nullptr, std::nullopt, "ru"},
      {"stored upper case is russian", "en_US.UTF-8", false, false, "en", "EN", "ru"},
  };
  int number = 0;
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A file for each case, from case1.json on, keeps the language saved by one start from
    // becoming the stored choice of the next.
    OpenPrefs("case" + std::to_string(++number) + ".json");
    if (c.stored) StoreBeforehand(*c.stored);
    env.Set("LANG", c.locale);
    // A null configured leaves the key out of the JSON, so the controller's own default applies.
    std::string configured =
        c.configured ? std::string(R"("currentLang": ")") + c.configured + "\", " : "";
    Start(R"({"name": "Title", "id": "title", "components": [{"type": "Text"}]},
             {"name": "Language", "components": [{"type": "LanguageController", )" +
          configured + R"("autoDetect": )" + (c.autoDetect ? "true" : "false") +
          R"(, "forceCurrentLanguage": )" + (c.forceCurrentLanguage ? "true" : "false") +
          R"(, "flowchart": "#story",
               "texts": [{"text": "#title", "ruText": "Сказки", "enText": "Tales"}]}]})");
    bool english = std::string(c.expected) == "en";
    EXPECT_EQ(LanguageOnDisk(), c.expected);
    EXPECT_EQ(Get<Text>("Title").text, english ? "Tales" : "Сказки");
    // Exactly one name: the block of the chosen language ran once and the other did not run.
    EXPECT_THAT(world->journal(), ElementsAre(english ? "EN" : "RU"));
  }
}

// The key exists, though it holds no text, so the configured en does not step in. Anything stored
// other than en counts as Russian, and the start writes ru over the number.
TEST_F(LanguageControllerTest, ANumberStoredUnderTheKeyIsNoEnglishAndIsRewrittenAsRussian) {
  prefs->SetInt("currentLang", 1);
  prefs->Save();
  Start(R"({"name": "Title", "components": [{"type": "Text"}]},
           {"name": "Language", "components": [{"type": "LanguageController",
             "currentLang": "en", "flowchart": "#story",
             "texts": [{"text": "Title", "ruText": "Сказки", "enText": "Tales"}]}]})");
  EXPECT_EQ(Get<Text>("Title").text, "Сказки");
  EXPECT_EQ(LanguageOnDisk(), "ru");
  EXPECT_THAT(world->journal(), ElementsAre("RU"));
}

// Null targets and targets of the wrong kind stand ahead of good ones, so a loop that stopped at
// the first bad entry would leave later targets unswapped. Picture appears twice under images, and
// the later entry decides: a2Ru remains, not a1Ru.
TEST_F(LanguageControllerTest, SwapsInListOrderAndSkipsWhatIsMissing) {
  Start(R"(
    {"name": "Flag", "components": [{"type": "Button"}, {"type": "Image", "sprite": "plain"}]},
    {"name": "BareButton", "components": [{"type": "Button"}]},
    {"name": "Picture", "components": [{"type": "Image", "sprite": "plain"}]},
    {"name": "Tree", "components": [{"type": "SpriteRenderer", "sprite": "plain"}]},
    {"name": "Bush", "components": [{"type": "SpriteRenderer", "sprite": "plain"}]},
    {"name": "Sign", "components": [{"type": "TextMesh"}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Gone", "components": [{"type": "Text", "text": "kept"}]},
    {"name": "Language", "components": [{"type": "LanguageController", "flowchart": "#story",
      "buttons": [{"button": null, "ruImage": "btnRu", "enImage": "btnEn"},
                  {"button": "BareButton", "ruImage": "btnRu", "enImage": "btnEn"},
                  {"button": "Flag", "ruImage": "btnRu", "enImage": "btnEn"}],
      "images": [{"mimage": null, "ruImage": "imgRu", "enImage": "imgEn"},
                 {"mimage": "Tree", "ruImage": "imgRu", "enImage": "imgEn"},
                 {"mimage": "Flag", "ruImage": "imgRu", "enImage": "imgEn"},
                 {"mimage": "Picture", "ruImage": "a1Ru", "enImage": "a1En"},
                 {"mimage": "Picture", "ruImage": "a2Ru", "enImage": "a2En"}],
      "sprites": [{"mimage": "Picture", "ruImage": "treeRu", "enImage": "treeEn"},
                  {"mimage": null, "ruImage": "treeRu", "enImage": "treeEn"},
                  {"mimage": "Tree", "ruImage": "treeRu", "enImage": "treeEn"},
                  {"mimage": "Bush", "ruImage": "bushRu"}],
      "texts": [{"text": null, "ruText": "x", "enText": "x"},
                {"text": "Gone", "ruText": "Ушёл", "enText": "Gone"},
                {"text": "Sign", "ruText": "Табличка", "enText": "Sign"},
                {"text": "Label", "ruText": "Две\\nстроки", "enText": "Two\\nlines"}],
      "textmeshes": [{"text": null, "ruText": "x", "enText": "x"},
                     {"text": "Sign", "ruText": "Две\\nстроки", "enText": "Two\\nlines"}]}]})");

  // Images come after buttons, and text meshes after texts, so those win on a shared target.
  EXPECT_EQ(SpriteName(Get<Image>("Flag").sprite), "imgRu");
  EXPECT_EQ(SpriteName(Get<Image>("Picture").sprite), "a2Ru");
  EXPECT_EQ(SpriteName(Get<SpriteRenderer>("Tree").sprite), "treeRu");
  EXPECT_EQ(SpriteName(Get<SpriteRenderer>("Bush").sprite), "bushRu");
  // In the raw string the doubled backslash reaches JSON as an escaped one, so the text holds a
  // backslash and an n. A TextMesh turns the pair into a line break, while a Text keeps both
  // characters.
  EXPECT_EQ(Get<TextMesh>("Sign").text, "Две\nстроки");
  EXPECT_EQ(Get<Text>("Label").text, "Две\\nстроки");
  EXPECT_EQ(Get<Text>("Gone").text, "Ушёл");

  // The texts list still has an entry for Gone after this. The next swap must pass over it and go
  // on to Label and Sign.
  world->engine.Destroy(*world->engine.Find("Gone"));
  world->Step();
  // No step follows, so the call itself has to swap the targets, save the key and run the block.
  Get<LanguageController>("Language").SetCurrentLanguage("en");

  EXPECT_EQ(SpriteName(Get<Image>("Flag").sprite), "imgEn");
  EXPECT_EQ(SpriteName(Get<Image>("Picture").sprite), "a2En");
  EXPECT_EQ(SpriteName(Get<SpriteRenderer>("Tree").sprite), "treeEn");
  // The Bush entry names no enImage, and that clears the sprite instead of leaving bushRu in
  // place.
  EXPECT_EQ(SpriteName(Get<SpriteRenderer>("Bush").sprite), "none");
  EXPECT_EQ(Get<TextMesh>("Sign").text, "Two\nlines");
  EXPECT_EQ(Get<Text>("Label").text, "Two\\nlines");
  EXPECT_EQ(LanguageOnDisk(), "en");
  EXPECT_THAT(world->journal(), ElementsAre("RU", "EN"));
}

TEST_F(LanguageControllerTest, ATargetWithoutItsKindOfDisplayIsSkippedWithOneLineEach) {
  // Set up before the scene loads, because the lines are written during Start.
  LogCapture log;
  Start(R"(
    {"name": "Flag", "components": [{"type": "Button"}, {"type": "Image", "sprite": "plain"}]},
    {"name": "Picture", "components": [{"type": "Image", "sprite": "plain"}]},
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "Sign", "components": [{"type": "TextMesh"}]},
    {"name": "Empty"},
    {"name": "Language", "components": [{"type": "LanguageController", "flowchart": "#story",
      "buttons": [{"button": "Picture", "ruImage": "btnRu", "enImage": "btnEn"},
                  {"button": "Flag", "ruImage": "btnRu", "enImage": "btnEn"}],
      "images": [{"mimage": "Empty", "ruImage": "imgRu", "enImage": "imgEn"}],
      "sprites": [{"mimage": "Picture", "ruImage": "treeRu", "enImage": "treeEn"}],
      "texts": [{"text": "Empty", "ruText": "Нет", "enText": "No"},
                {"text": "Title", "ruText": "Сказки", "enText": "Tales"}],
      "textmeshes": [{"text": "Title", "ruText": "Нет", "enText": "No"},
                     {"text": "Sign", "ruText": "Табличка", "enText": "Sign"}]}]})");

  EXPECT_EQ(SpriteName(Get<Image>("Flag").sprite), "btnRu");
  EXPECT_EQ(SpriteName(Get<Image>("Picture").sprite), "plain");
  EXPECT_EQ(Get<Text>("Title").text, "Сказки");
  EXPECT_EQ(Get<TextMesh>("Sign").text, "Табличка");
  EXPECT_EQ(LanguageOnDisk(), "ru");
  EXPECT_THAT(world->journal(), ElementsAre("RU"));
  // The order is that in which the lists are handled: buttons, images, sprites, texts, text
  // meshes. A bad entry costs one line and holds up neither the good entries, the saving nor the
  // block.
  EXPECT_THAT(log.lines(), ElementsAre("LButton skipped: object 'Picture' has no Button",
                                       "LImage skipped: object 'Empty' has no Image",
                                       "LSprites skipped: object 'Picture' has no SpriteRenderer",
                                       "LText skipped: object 'Empty' has no Text",
                                       "LTextMesh skipped: object 'Title' has no TextMesh"));
}

// The picture that changes is the Image on the same object as the Button. The fixture's locale is
// Russian and detection would beat forcing, so btnEn also shows that autoDetect is off when a
// scene leaves it out.
TEST_F(LanguageControllerTest, SwapsTheButtonsOwnImage) {
  Start(R"(
    {"name": "Flag", "components": [{"type": "Button"}, {"type": "Image", "sprite": "plain"}]},
    {"name": "Language", "components": [{"type": "LanguageController", "currentLang": "en",
      "forceCurrentLanguage": true,
      "buttons": [{"button": "Flag", "ruImage": "btnRu", "enImage": "btnEn"}]}]})");
  EXPECT_EQ(SpriteName(Get<Image>("Flag").sprite), "btnEn");
}

TEST_F(LanguageControllerTest, LanguageButtonsLogTheChoiceAndStoreItNormalised) {
  Start(R"(
    {"name": "Title", "components": [{"type": "Text"}]},
    {"name": "English", "components": [{"type": "Button", "onClick": [
      {"target": "#lang", "method": "SetCurrentLanguage", "argument": "en"}]}]},
    {"name": "Shouting", "components": [{"type": "Button", "onClick": [
      {"target": "#lang", "method": "SetCurrentLanguage", "argument": "EN"}]}]},
    {"name": "Language", "id": "lang", "components": [{"type": "LanguageController",
      "flowchart": "#story",
      "texts": [{"text": "Title", "ruText": "Сказки", "enText": "Tales"}]}]})");
  // Drops the RU left by the start, so the journal holds only what the taps cause.
  world->journal().clear();

  LogCapture log;
  Get<Button>("English").OnTap();
  EXPECT_THAT(log.lines(), ElementsAre("Set Lang - en"));
  EXPECT_EQ(LanguageOnDisk(), "en");
  EXPECT_EQ(Get<Text>("Title").text, "Tales");

  log.Clear();
  Get<Button>("Shouting").OnTap();
  // The log has the argument as given, but the store gets the normalised code: EN is not exactly
  // en, so ru replaces the en saved by the first tap.
  EXPECT_THAT(log.lines(), ElementsAre("Set Lang - EN"));
  EXPECT_EQ(LanguageOnDisk(), "ru");
  EXPECT_EQ(Get<Text>("Title").text, "Сказки");
  EXPECT_THAT(world->journal(), ElementsAre("EN", "RU"));
}

// Start adds the Story flowchart here too, but this controller has no reference to it, so its RU
// block does not run.
TEST_F(LanguageControllerTest, WithoutElementsOrFlowchartOnlyTheKeyIsNormalised) {
  StoreBeforehand("EN");
  Start(R"({"name": "Language", "components": [{"type": "LanguageController"}]})");
  EXPECT_EQ(LanguageOnDisk(), "ru");
  EXPECT_THAT(world->journal(), IsEmpty());
}

}  // namespace
}  // namespace tales
