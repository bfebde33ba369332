/*
 * Checks that a line reaches the sinks registered when it is logged, and that removing one leaves
 * the others receiving.
 */
#include "base/log.h"

#include <gtest/gtest.h>

namespace tales {

TEST(Log, SinksSeeLinesInOrderUntilRemoved) {
  std::vector<std::string> seen;
  auto id = AddLogSink([&](std::string_view line) { seen.emplace_back(line); });
  LogCapture capture;
  Log("one");
  RemoveLogSink(id);
  Log("two");
  EXPECT_EQ(seen, (std::vector<std::string>{"one"}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace tales
