// A book with a speaker button, packed with its voices by the real packer (espeak-ng and
// oggenc), served on loopback and opened through the addressable manager; the speaker is tapped
// with pointer presses as a child taps it.

#include "content/read_aloud.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/all_types.h"
#include "app/pack_tool.h"
#include "content/content_test_world.h"
#include "content/voices.h"
#include "sound/clip_length.h"
#include "sound/sound.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

// Both texts must equal the caption's ruText and enText in kBook letter for letter. The name of a
// voice file is made from the language and the text, so any difference would lead to another file.
constexpr const char* kRussian = "Жили-были старик со старухой.";
constexpr const char* kEnglish = "Once there lived an old man and an old woman.";

// Page 1 has two speakers, one for the caption and one for the hint, to show one voice giving way
// to another. Page 2 starts hidden, and its speaker has speakOnShow, so it needs no tap. The
// objects to be tapped lie apart on the screen because a tap goes to a place, not to an object.
// Next turns the page by running the Leave block, which hides one page and shows the other.
constexpr const char* kBook = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Pages", "children": [
    {"name": "1", "children": [
      {"name": "Caption", "position": [0, -3.4],
       "components": [{"type": "Text", "text": "Жили-были старик со старухой.", "size": [12, 1]}]},
      {"name": "Speaker", "position": [-7.6, -3.4],
       "components": [{"type": "Image", "size": [1, 1]}, {"type": "Button"},
                      {"type": "ReadAloud", "text": "Pages/1/Caption"}]},
      {"name": "Hint", "position": [4, -4.4],
       "components": [{"type": "Text", "text": "Нажми на стрелку", "size": [4, 0.6]}],
       "children": [{"name": "Speaker", "position": [-2.5, 0],
                     "components": [{"type": "Image", "size": [0.8, 0.8]}, {"type": "Button"},
                                    {"type": "ReadAloud", "text": "Pages/1/Hint"}]}]},
      {"name": "Next", "position": [7.6, 0],
       "components": [{"type": "Image", "size": [1, 1]},
                      {"type": "Button", "onClick": [{"target": "Story", "method": "ExecuteBlock",
                                                      "argument": "Leave"}]}]}]},
    {"name": "2", "active": false, "children": [
      {"name": "Praise", "components": [{"type": "Text", "text": "Молодец!", "size": [6, 1]}],
       "children": [{"name": "Speaker", "position": [-3.5, 0],
                     "components": [{"type": "Image", "size": [0.8, 0.8]}, {"type": "Button"},
                                    {"type": "ReadAloud", "text": "Pages/2/Praise",
                                     "speakOnShow": true}]}]}]}]},
  {"name": "LangEn", "position": [7.6, 4],
   "components": [{"type": "Image", "size": [1, 1]},
                  {"type": "Button", "onClick": [{"target": "Language",
                                                  "method": "SetCurrentLanguage", "argument": "en"}]}]},
  {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
    {"name": "Leave", "components": [{"type": "Block"},
                                     {"type": "SetActive", "target": "Pages/1", "active": false},
                                     {"type": "SetActive", "target": "Pages/2", "active": true}]}]},
  {"name": "Language", "components": [{"type": "LanguageController", "texts": [
    {"text": "Pages/1/Caption", "ruText": "Жили-были старик со старухой.",
     "enText": "Once there lived an old man and an old woman."},
    {"text": "Pages/2/Praise", "ruText": "Молодец!", "enText": "Well done!"}]}]}
]})";

class ReadAloudTest : public ContentTest {
 protected:
  ReadAloudTest() {
    // The book is written, packed and served in this order. The voices are made during packing
    // from the texts in this file, so a text that a test changes later has none.
    WriteFile(books / "books" / "Tale-Voice" / "Voice.json", kBook);
    app::PackContent(books, packed.path() / "site");
    server->SetFolder(packed / "site");
    Start();
    // The book uses types such as Camera and Flowchart, which have to be registered before its
    // scene is read.
    app::RegisterAllTypes();
    OpenMenu();
    Manager().LoadSceneByName("Tale-Voice");
    // gtest's ASSERT macros cannot be used in a constructor, so the outcome is kept here and each
    // test asserts it first.
    opened = world->StepUntil([&] { return world->engine.Find("Pages/1/Speaker") != nullptr; });
    world->Step();  // the scene's components have started
  }

  // A press and a release on the object's place on the screen, a frame each.
  void Tap(const std::string& path) {
    // The object's position is turned into a screen point and the pointer is pressed there. The
    // object must therefore be in view, with nothing else lying over it.
    Vec2 at = Camera::main(world->engine)->WorldToScreenPoint(Object(path).WorldPosition());
    world->engine.input().Report(true, at);
    world->Step();
    world->engine.input().Report(false, at);
    world->Step();
  }
  // The book lists no AudioSource for its speakers, so one must have been added by the time the
  // scene has started; the tests read it before the first tap.
  AudioSource& Speaker(const std::string& path = "Pages/1/Speaker") {
    return *Object(path).GetComponent<AudioSource>();
  }
  // Gives the file name of the clip being played, or "nothing" when the source is silent or has no
  // clip, so a failed comparison tells which voice was heard instead.
  std::string Playing(const std::string& path = "Pages/1/Speaker") {
    AudioSource& source = Speaker(path);
    return source.isPlaying() && source.clip ? source.clip->file.filename().string() : "nothing";
  }
  // Only the last part of the path is kept, to match what Playing returns.
  static std::string FileOf(Language language, const std::string& text) {
    return std::filesystem::path(VoiceFileName(language, text)).filename().string();
  }
  // A step counts as a sixtieth of a second, and adding 0.5 before the cast rounds to the nearest
  // step: 1.26 seconds is 75.6 steps and becomes 76.
  void Seconds(double seconds) { world->Step(static_cast<int>(seconds * 60 + 0.5)); }

  TempDir packed;
  // Built from packed, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::filesystem::path books = packed / "content";
  bool opened = false;
};

TEST_F(ReadAloudTest, TheSpeakerPlaysThePageInTheCurrentLanguageAndStartsOverWhenTappedAgain) {
  ASSERT_TRUE(opened);
  EXPECT_EQ(Playing(), "nothing");
  Tap("Pages/1/Speaker");
  ASSERT_EQ(Playing(), FileOf(Language::Russian, kRussian));
  const std::optional<double> length = sound::ClipLength(Speaker().clip->file);
  ASSERT_TRUE(length);
  EXPECT_GT(*length, 1.0);

  // Tapped again late in the voice, it is heard to its end once more.
  Seconds(*length * 0.7);
  Tap("Pages/1/Speaker");
  // Take a voice of 2 seconds. It is tapped again at 1.4, and 1.2 seconds later it would have been
  // over long ago had it not started anew. One more second brings the new start to 2.2, past its
  // end.
  Seconds(*length * 0.6);
  EXPECT_EQ(Playing(), FileOf(Language::Russian, kRussian));
  Seconds(*length * 0.5);
  EXPECT_EQ(Playing(), "nothing");

  // The hint's speaker takes over from the caption's.
  Tap("Pages/1/Speaker");
  Tap("Pages/1/Hint/Speaker");
  EXPECT_EQ(Playing(), "nothing");
  EXPECT_TRUE(Object("Pages/1/Hint/Speaker").GetComponent<AudioSource>()->isPlaying());

  Tap("LangEn");
  EXPECT_EQ(Object("Pages/1/Caption").GetComponent<Text>()->text, kEnglish);
  Tap("Pages/1/Speaker");
  // The voice follows both the language and the text now on the page, so the caption has to be
  // switched before the speaker is tapped.
  EXPECT_EQ(Playing(), FileOf(Language::English, kEnglish));

  // Turning the page silences it.
  Tap("Pages/1/Next");
  EXPECT_FALSE(Active("Pages/1"));
  EXPECT_FALSE(Speaker().isPlaying());
}

TEST_F(ReadAloudTest, APageSpeaksByItselfEachTimeItShowsInTheLanguageInForce) {
  ASSERT_TRUE(opened);
  const std::string praise = "Pages/2/Praise/Speaker";
  Tap("Pages/1/Next");
  ASSERT_TRUE(Active("Pages/2"));
  EXPECT_EQ(Playing(praise), FileOf(Language::Russian, "Молодец!"));
  // Longer than this short word takes to say; silence afterwards shows that the voice does not
  // repeat while the page stays open.
  Seconds(3);
  EXPECT_EQ(Playing(praise), "nothing");
  // Shown again after the language changed, it speaks again, in English.
  Object("Pages/2").SetActive(false);
  // The language changes while the page is hidden, so the voice has to be chosen when the page is
  // shown and not when the scene is loaded.
  Tap("LangEn");
  Object("Pages/2").SetActive(true);
  world->Step();
  EXPECT_EQ(Playing(praise), FileOf(Language::English, "Well done!"));
}

TEST_F(ReadAloudTest, AMissingVoiceIsToldOnceAndPlaysNothing) {
  ASSERT_TRUE(opened);
  Object("Pages/1/Caption").GetComponent<Text>()->text = "Текст, которого не было при упаковке.";
  log.Clear();
  Tap("Pages/1/Speaker");
  // The second tap asks for the same missing voice and must not add another line to the log.
  Tap("Pages/1/Speaker");
  // Only lines with this beginning are counted, so whatever else is logged during the taps does
  // not matter.
  const auto told =
      std::count_if(log.lines().begin(), log.lines().end(),
                    [](const std::string& line) { return line.starts_with("No voice"); });
  EXPECT_EQ(told, 1);
  EXPECT_EQ(Playing(), "nothing");
}

}  // namespace
}  // namespace tales::testing
