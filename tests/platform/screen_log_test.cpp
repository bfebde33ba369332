/*
 * Writes two lines more than a ScreenLog keeps and checks that the oldest two are gone.
 */
#include "platform/screen_log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/world.h"

namespace tales {
namespace {

TEST(ScreenLog, KeepsTheLatestLinesOfTheCurrentEngine) {
  testing::World world;
  ScreenLog& log = OnScreenLog();
  // The free function must return the engine's own service, not a separate log.
  EXPECT_EQ(&log, &world.engine.Service<ScreenLog>());
  for (std::size_t i = 1; i <= ScreenLog::kKeptLines + 2; ++i)
    log.Write("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), ScreenLog::kKeptLines);
  EXPECT_EQ(log.lines().front(), "line 3");
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(ScreenLog::kKeptLines + 2));
  log.Clear();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tales
