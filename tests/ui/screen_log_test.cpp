/*
 * Checks the on-screen log that each engine keeps as a service: how many lines it holds on to and
 * which of them are recent enough to show.
 */
#include "ui/screen_log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/world.h"

namespace tales {
namespace {

TEST(ScreenLog, KeepsTheLatestLinesOfItsEngine) {
  testing::World world;
  ScreenLog& log = world.engine.Service<ScreenLog>();
  testing::World other;
  EXPECT_NE(&log, &other.engine.Service<ScreenLog>());
  for (std::size_t i = 1; i <= ScreenLog::kKeptLines + 2; ++i)
    log.Write("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), ScreenLog::kKeptLines);
  EXPECT_EQ(log.lines().front(), "line 3");
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(ScreenLog::kKeptLines + 2));
  log.Clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(ScreenLog, ShowsOnlyTheLinesOfTheLastSecondsOfRealTime) {
  testing::World world;
  ScreenLog& log = world.engine.Service<ScreenLog>();
  log.Write("old");
  world.Step(1, 4);
  log.Write("new");
  double now = world.engine.time().realtimeSinceStartup;
  EXPECT_EQ(log.Recent(now), (std::vector<std::string_view>{"old", "new"}));
  EXPECT_EQ(log.Recent(now + 2.5), (std::vector<std::string_view>{"new"}));
  // A line exactly kShownSeconds old is no longer shown, though it is still kept.
  EXPECT_TRUE(log.Recent(now + ScreenLog::kShownSeconds).empty());
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace tales
