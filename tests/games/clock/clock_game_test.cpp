// The clock book's scene played on the screen: the wheels, the answers, the result pause, the
// time draw, the skip window and the rules of the game's texts and hands.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "flowchart/flowchart.h"
#include "games/clock/clock_face.h"
#include "games/clock/clock_game_manager.h"
#include "games/common/journal_block.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

// Open must come first in each test: the world does not exist before it, and the other helpers
// dereference it.
class ClockGame : public ::testing::Test {
 protected:
  // The book's own scene, copied beside its art with the manager's fields changed by `fields`,
  // started and its game opened with the play button. Every block of its flowchart notes its
  // runs in the journal, and "OwlEyeBlink" blinks on until it is stopped.
  void Open(const nlohmann::json& fields = nlohmann::json::object()) {
    RegisterTypesWithJournal();
    worlds.reset();
    World& opened = worlds.emplace();
    const fs::path book = opened.dir / "Games-Clock";
    // The whole book is copied into the world's own directory, so the edits below leave the source
    // tree as it was.
    fs::copy(fs::path(TALES_SOURCE_DIR) / "content/books/Games-Clock", book,
             fs::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(ReadFile(book / "Clock.json"));
    // update() merges into the object's first component, which must be the manager: the given keys
    // replace the scene's values and the rest stay.
    for (auto& object : scene["objects"])
      if (object["name"] == "ClockGame") object["components"][0].update(fields);
    for (auto& object : scene["objects"])
      if (object["name"] == "Story")
        for (auto& block : object["children"]) {
          auto& commands = block["components"];
          // Component 0 is the Block, so the journal command goes in right behind it and notes a
          // run before the block's own commands do anything.
          commands.insert(commands.begin() + 1, nlohmann::json{{"type", "JournalBlock"}});
          // A million seconds of waiting keep the block executing, so Blinks() turns false only
          // when something stops it.
          if (block["name"] == "OwlEyeBlink")
            commands.push_back(nlohmann::json{{"type", "Wait"}, {"duration", 1e6}});
        }
    WriteFile(book / "Clock.json", scene.dump());
    opened.engine.RegisterScene({"Clock", "Books/Games-Clock/Clock", book / "Clock.json"});
    opened.engine.LoadSceneNow("Clock");
    opened.Step(2);
    TapWhere(engine(), "Intro/Play");
  }
  World& world() { return *worlds; }
  Engine& engine() { return world().engine; }
  // Adding 0.5 before the cast rounds to the nearest frame. 2.9 seconds are 174 frames and 0.2 are
  // 12, even where the product falls a hair below the whole number.
  void Seconds(double seconds) { world().Step(static_cast<int>(seconds * 60 + 0.5)); }
  bool Shows(const std::string& path) { return ActiveAt(engine(), path); }
  bool Blinks() {
    return ObjectAt(engine(), "Story/OwlEyeBlink").GetComponent<Block>()->IsExecuting();
  }
  // The journal's runs since the last call, "Play" and "Start" left out.
  std::vector<std::string> Runs() {
    std::vector<std::string> runs;
    for (const std::string& run : world().journal())
      if (run != "Play" && run != "Start") runs.push_back(run);
    // Clears the left-out runs as well, so the next call reports only what happened after this
    // one.
    world().journal().clear();
    return runs;
  }
  void Submit() { TapWhere(engine(), "ClockGameCanvas/Clock/Submit"); }
  // Needs a visible clock with its wheels at 00:00, because EnterTime counts its taps from there.
  void AnswerRight() {
    ShownTime shown = ReadClock(engine());
    EnterTime(engine(), shown.hour, shown.minute);
    Submit();
  }

  std::optional<World> worlds;  // anew at each opening of the book
};

TEST_F(ClockGame, TheWheelsRunFrom00To23AndFrom00To59) {
  struct Case {
    std::vector<std::pair<std::string, int>> taps;
    std::string shown;
  };
  // The upper end of the second hour wheel depends on the first at the moment of the tap: 9 after
  // a 0 or 1, but 3 after a 2. Turning the first wheel does not correct the second, so 07 can
  // become 27; the next tap down gives 26, while a tap up wraps to 20.
  const Case cases[] = {
      {{{"Hour1Up", 2}, {"Hour2Up", 3}}, "23:00"},
      {{{"Hour1Up", 2}, {"Hour2Up", 4}}, "20:00"},
      {{{"Hour1Up", 2}, {"Hour2Down", 1}}, "23:00"},
      {{{"Hour2Up", 9}}, "09:00"},
      {{{"Hour2Up", 10}}, "00:00"},
      {{{"Hour1Up", 1}, {"Hour2Up", 9}}, "19:00"},
      {{{"Hour1Up", 1}, {"Hour2Up", 10}}, "10:00"},
      {{{"Hour1Up", 1}, {"Hour2Down", 1}}, "19:00"},
      {{{"Hour2Up", 7}, {"Hour1Up", 2}}, "27:00"},
      {{{"Hour2Up", 7}, {"Hour1Up", 2}, {"Hour2Down", 1}}, "26:00"},
      {{{"Hour2Up", 4}, {"Hour1Up", 2}, {"Hour2Down", 1}}, "23:00"},
      {{{"Hour2Up", 7}, {"Hour1Up", 2}, {"Hour2Up", 1}}, "20:00"},
      {{{"Hour1Up", 3}}, "00:00"},
      {{{"Hour1Down", 1}}, "20:00"},
      {{{"Minute1Up", 5}, {"Minute2Up", 9}}, "00:59"},
      {{{"Minute1Up", 6}}, "00:00"},
      {{{"Minute1Down", 1}, {"Minute2Down", 1}}, "00:59"},
      {{{"Minute2Up", 10}}, "00:00"},
  };
  for (const Case& c : cases) {
    // A fresh game for each case, so that the taps count from 00:00.
    Open();
    std::string taps;
    for (const auto& [arrow, times] : c.taps) {
      TapArrow(engine(), arrow, times);
      taps += arrow + " x" + std::to_string(times) + " ";
    }
    EXPECT_EQ(ReadWheels(engine()), c.shown) << taps;
  }
}

TEST_F(ClockGame, ARightAnswerShowsSuccessForThreeSecondsThenANewTimeOnWheelsAt0000) {
  Open();
  AnswerRight();
  EXPECT_TRUE(Shows("ClockGameCanvas/SuccessWindow"));
  EXPECT_FALSE(Shows("ClockGameCanvas/Clock"));
  // 174 frames are still inside the pause of 180, and the 12 that follow carry it past the end.
  Seconds(2.9);
  EXPECT_TRUE(Shows("ClockGameCanvas/SuccessWindow"));
  Seconds(0.2);
  EXPECT_FALSE(Shows("ClockGameCanvas/SuccessWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));
  // The right answer had moved the wheels, so 00:00 shows that the new level put them back. The
  // next AnswerRight depends on that.
  EXPECT_EQ(ReadWheels(engine()), "00:00");
}

TEST_F(ClockGame, AWrongAnswerShowsTheRightTimeWithTwoDigitsOnEachSide) {
  Open();
  const ShownTime shown = ReadClock(engine());
  // Twelve hours more give the same hands but a different time on the wheels: for 3:30 the answer
  // entered is 15:30, which must count as wrong.
  EnterTime(engine(), shown.hour + 12, shown.minute);
  Submit();
  ASSERT_TRUE(Shows("ClockGameCanvas/ErrorWindow"));
  EXPECT_FALSE(Shows("ClockGameCanvas/SuccessWindow"));
  EXPECT_EQ(
      ObjectAt(engine(), "ClockGameCanvas/ErrorWindow/CorrectTime").GetComponent<Text>()->text,
      ClockGameManager::TimeText(shown.hour, shown.minute));
  Seconds(2.9);
  EXPECT_TRUE(Shows("ClockGameCanvas/ErrorWindow"));
  Seconds(0.2);
  EXPECT_FALSE(Shows("ClockGameCanvas/ErrorWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));
}

TEST_F(ClockGame, TheResultPauseStandsStillWhileTheTaleIsPaused) {
  Open();
  AnswerRight();
  TapWhere(engine(), "ControlBar/PauseButton");
  // Without the menu open, the ten seconds below would simply run the pause out.
  ASSERT_TRUE(Shows("ControlBar/TaleMenu/Block"));
  Seconds(10);
  EXPECT_TRUE(Shows("ClockGameCanvas/SuccessWindow"));
  TapWhere(engine(), "ControlBar/TaleMenu/Block/Continue");
  // The pause resumes after Continue and has about its full three seconds left, since the ten
  // seconds in the menu did not count.
  Seconds(3.1);
  EXPECT_FALSE(Shows("ClockGameCanvas/SuccessWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));
}

TEST_F(ClockGame, TheFifthRightAnswerWithWrongOnesBetweenOpensTheWinWindowAndNoNewLevel) {
  Open();
  for (int right = 1; right <= 5; ++right) {
    // A wrong answer after two right ones must neither add to the count nor reset it, or the win
    // window would not come with exactly the fifth right answer.
    if (right == 3) {
      Submit();  // 00:00 is never a time the clock shows
      ASSERT_TRUE(Shows("ClockGameCanvas/ErrorWindow"));
      Seconds(3.1);
    }
    AnswerRight();
    ASSERT_TRUE(Shows("ClockGameCanvas/SuccessWindow")) << right;
    // No waiting after the fifth, because the win window has to open together with that answer's
    // success window.
    if (right < 5) Seconds(3.1);
  }
  EXPECT_TRUE(Shows("ClockGameCanvas/WinWindow"));
  // Far longer than a result pause: a new level would have closed the success window and brought
  // back the clock.
  Seconds(10);
  EXPECT_TRUE(Shows("ClockGameCanvas/WinWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/SuccessWindow"));
  EXPECT_FALSE(Shows("ClockGameCanvas/Clock"));
  TapWhere(engine(), "ClockGameCanvas/WinWindow/Continue");
  EXPECT_FALSE(Shows("ClockGameCanvas"));
  EXPECT_TRUE(Shows("End"));
}

TEST_F(ClockGame, TheSkipWindowClosesOrLeavesTheGameAndAPendingPauseBringsNothingBack) {
  Open();
  TapWhere(engine(), "ClockGameCanvas/Skip");
  ASSERT_TRUE(Shows("ClockGameCanvas/SkipWindow"));
  TapWhere(engine(), "ClockGameCanvas/SkipWindow/No");
  EXPECT_FALSE(Shows("ClockGameCanvas/SkipWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));

  // The untouched wheels make this a wrong answer, so a result pause is still running when the
  // game is left.
  Submit();
  TapWhere(engine(), "ClockGameCanvas/Skip");
  TapWhere(engine(), "ClockGameCanvas/SkipWindow/Yes");
  EXPECT_FALSE(Shows("ClockGameCanvas"));
  EXPECT_TRUE(Shows("End"));
  Seconds(4);
  // Reads the clock's own flag, which the hidden canvas above it does not change, so a level
  // started late by the pause would show up here.
  EXPECT_FALSE(ObjectAt(engine(), "ClockGameCanvas/Clock").activeSelf());
}

TEST_F(ClockGame, TimesComeFromOneToTenWithTheMinutesOfTheDifficultyOnTheFaceOfTheirHour) {
  struct Case {
    bool hard;
    std::set<int> minutes;
  };
  // The sets are compared whole, so an extra value fails the test just as a lacking one does: 45
  // must not turn up in the easy game, nor 55 in the hard one.
  const Case cases[] = {{false, {0, 15, 30}}, {true, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}}};
  for (const Case& c : cases) {
    Open({{"hardDifficulty", c.hard}});
    std::set<int> hours, minutes;
    // Enough draws to meet each value: if they are even, the chance of missing a given one of the
    // eleven hard minutes is (10/11)^400, about 3e-17.
    for (int level = 0; level < 400; ++level) {
      const ShownTime shown = ReadClock(engine());
      hours.insert(shown.hour);
      minutes.insert(shown.minute);
      EXPECT_EQ(shown.face, shown.hour <= 6 ? "NightClock" : "DayClock") << shown.hour;
      // "Again" on the end page starts the game afresh with a new time.
      TapWhere(engine(), "ClockGameCanvas/Skip");
      // Leaving by the skip window needs no answer and no result pause, which keeps 400 rounds
      // short.
      TapWhere(engine(), "ClockGameCanvas/SkipWindow/Yes");
      TapWhere(engine(), "End/Again");
    }
    EXPECT_EQ(hours, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << c.hard;
    EXPECT_EQ(minutes, c.minutes) << c.hard;
  }
}

TEST_F(ClockGame, TheFlowchartHearsOfTheBlinkingOwlAndOfEveryWindowShown) {
  using Runs = std::vector<std::string>;
  Open({{"CorrectToWin", 2}});
  // The local alias hides the method of the same name, hence this->. The call also empties the
  // journal of the opening's runs, so each later check sees only its own step.
  EXPECT_EQ(this->Runs(), Runs{"OwlEyeBlink"});
  EXPECT_TRUE(Blinks());
  Submit();  // 00:00 is never a time the clock shows
  EXPECT_EQ(this->Runs(), Runs{"ErrorWindow"});
  Seconds(3.1);
  AnswerRight();
  EXPECT_EQ(this->Runs(), Runs{"SuccessWindow"});
  Seconds(3.1);
  // With CorrectToWin at 2 this answer wins, and the journal then holds "WinWindow" alone, without
  // a "SuccessWindow" before it.
  AnswerRight();
  EXPECT_EQ(this->Runs(), Runs{"WinWindow"});
  EXPECT_TRUE(Shows("ClockGameCanvas/WinWindow"));
  // The owl goes on blinking behind the win window; only leaving the game stops it.
  EXPECT_TRUE(Blinks());
  TapWhere(engine(), "ClockGameCanvas/WinWindow/Continue");
  EXPECT_EQ(this->Runs(), Runs{"ClockWin"});
  EXPECT_FALSE(Blinks());

  Open();
  ASSERT_TRUE(Blinks());
  TapWhere(engine(), "ClockGameCanvas/Skip");
  TapWhere(engine(), "ClockGameCanvas/SkipWindow/Yes");
  // The journal was not read after this second Open, so it holds the opening's run and the one
  // made by leaving.
  EXPECT_EQ(this->Runs(), (Runs{"OwlEyeBlink", "ClockWin"}));
  EXPECT_FALSE(Blinks());
}

// Looks at the window after 1.4 and 1.6 seconds. The three seconds seen in the other tests would
// still show it at the second look.
TEST_F(ClockGame, ThePauseAfterAWrongAnswerIsTheScenes) {
  Open({{"delayAfterWrong", 1.5}});
  Submit();
  Seconds(1.4);
  EXPECT_TRUE(Shows("ClockGameCanvas/ErrorWindow"));
  Seconds(0.2);
  EXPECT_FALSE(Shows("ClockGameCanvas/ErrorWindow"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));
}

TEST_F(ClockGame, EverySubmitHasItsOwnPauseAndALaterOneDoesNotPutTheFirstOff) {
  Open();
  // The first pause runs from about 0 to 3 seconds and the second from about 1 to 4. At 3.1 the
  // clock must be back, so the later submit did not push the first pause on.
  Submit();
  Seconds(1);
  // The submit button hides with the clock; the flowchart can still press it.
  ObjectAt(engine(), "ClockGame").GetComponent<ClockGameManager>()->SubmitBtn();
  Seconds(2.1);
  EXPECT_FALSE(Shows("ClockGameCanvas/ErrorWindow"));
  ASSERT_TRUE(Shows("ClockGameCanvas/Clock"));
  // Moves the wheels to 00:01, so that their return to 00:00 can only come from the level which
  // the second pause starts.
  TapArrow(engine(), "Minute2Up", 1);
  // The second pause ends too and starts a level of its own.
  Seconds(1);
  EXPECT_EQ(ReadWheels(engine()), "00:00");
}

TEST_F(ClockGame, ARestartDuringAResultPauseStartsAfreshAndThePauseBringsNoLevelLater) {
  Open();
  AnswerRight();
  Seconds(1);
  // Runs the same block "Play" of the flowchart one second into the pause, while the success
  // window still shows.
  ASSERT_TRUE(ObjectAt(engine(), "Story").GetComponent<Flowchart>()->ExecuteBlock("Play"));
  EXPECT_TRUE(Shows("ClockGameCanvas/Clock"));
  EXPECT_FALSE(Shows("ClockGameCanvas/SuccessWindow"));
  // Serves as a marker: the old pause would end about two seconds from here, and a level started
  // by it would set the wheels back from 01:00 to 00:00.
  TapArrow(engine(), "Hour2Up", 1);
  Seconds(2.5);
  EXPECT_EQ(ReadWheels(engine()), "01:00");
  // One right answer was given before the restart, so a count of 0 shows that it was reset as
  // well.
  EXPECT_NE(ObjectAt(engine(), "ClockGame")
                .GetComponent<ClockGameManager>()
                ->DumpState()
                .find("right 0 of 5"),
            std::string::npos);
}

TEST(ClockGameRules, TheRightTimeIsWrittenWithTwoDigitsOnEachSideOfTheColon) {
  const std::tuple<int, int, const char*> cases[] = {
      {7, 5, "07:05"}, {10, 30, "10:30"}, {1, 0, "01:00"}, {9, 45, "09:45"}, {10, 0, "10:00"}};
  for (const auto& [hour, minute, text] : cases)
    EXPECT_EQ(ClockGameManager::TimeText(hour, minute), text);
}

TEST(ClockGameRules, TheHandsTurnThirtyDegreesAnHourAndSixAMinuteClockwise) {
  // Negative angles turn clockwise. The hour hand also moves half a degree a minute: 7:05 gives
  // 210 + 2.5 = 212.5, and 6:50 gives 180 + 25 = 205. The minute hand goes by the minute alone, 5
  // * 6 = 30.
  const std::tuple<int, int, float, float> cases[] = {
      {3, 30, -105, -180}, {10, 0, -300, 0}, {7, 5, -212.5f, -30}, {6, 50, -205, -300}};
  for (const auto& [hour, minute, hourAngle, minuteAngle] : cases) {
    EXPECT_FLOAT_EQ(ClockGameManager::HourHandAngle(hour, minute), hourAngle);
    EXPECT_FLOAT_EQ(ClockGameManager::MinuteHandAngle(minute), minuteAngle);
  }
}

}  // namespace
}  // namespace tales::testing
