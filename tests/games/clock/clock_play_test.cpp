// The clock book packed and served, opened from the games shelf and played to its win as a child
// plays it: reading the hands, tapping the wheels' arrows, one wrong answer among five right ones.

#include <gtest/gtest.h>

#include "games/clock/clock_face.h"
#include "games/clock/clock_game_manager.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

// The whole game is one test, because the book's state carries over from each page to the next and
// a later step needs the earlier ones done.
TEST(ClockPlay, FiveRightAnswersAndOneWrongFromTheGamesShelfToTheEndPage) {
  PackedBook book("books/Games-Clock");
  book.OpenFromMenu("ClockRu", "Intro/Play");
  book.Seconds(0.5);
  book.Picture("clock-1-start");
  TapWhere(book.engine(), "Intro/Play");
  ASSERT_TRUE(book.Shows("ClockGameCanvas/Clock"));

  // Counts right answers only: the wrong one is given inside round 2, before its right one, so the
  // loop submits six times.
  for (int right = 1; right <= 5; ++right) {
    if (right == 2) {
      const ShownTime shown = ReadClock(book.engine());
      // The remainder keeps the hour within 0 to 23: a shown 23 is entered as 0, still a valid
      // hour and still a wrong one.
      EnterTime(book.engine(), (shown.hour + 1) % 24, shown.minute);
      TapWhere(book.engine(), "ClockGameCanvas/Clock/Submit");
      ASSERT_TRUE(book.Shows("ClockGameCanvas/ErrorWindow"));
      // The window must give the time read from the hands, not the one just entered.
      EXPECT_EQ(ObjectAt(book.engine(), "ClockGameCanvas/ErrorWindow/CorrectTime")
                    .GetComponent<Text>()
                    ->text,
                ClockGameManager::TimeText(shown.hour, shown.minute));
      book.Seconds(0.5);
      book.Picture("clock-2-wrong-answer");
      // With the half second above this makes 3.1 seconds, the same wait as after a right answer.
      book.Seconds(2.6);
    }
    ASSERT_TRUE(book.Shows("ClockGameCanvas/Clock")) << right;
    const ShownTime shown = ReadClock(book.engine());
    EnterTime(book.engine(), shown.hour, shown.minute);
    if (right == 3) book.Picture("clock-3-mid-way");
    TapWhere(book.engine(), "ClockGameCanvas/Clock/Submit");
    ASSERT_TRUE(book.Shows("ClockGameCanvas/SuccessWindow")) << right;
    // No wait after the fifth: the win window is asserted straight after the success window.
    if (right < 5) book.Seconds(3.1);
  }
  ASSERT_TRUE(book.Shows("ClockGameCanvas/WinWindow"));
  book.Seconds(0.5);
  book.Picture("clock-4-win");
  TapWhere(book.engine(), "ClockGameCanvas/WinWindow/Continue");
  EXPECT_FALSE(book.Shows("ClockGameCanvas"));
  ASSERT_TRUE(book.Shows("End"));
  book.Picture("clock-5-end");
  TapWhere(book.engine(), "End/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return book.engine().ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
