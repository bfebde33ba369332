#pragma once
// What a test's components write down as they run, one journal per engine among its services,
// so a fresh world starts with an empty one and two engines keep theirs apart.

#include <string>
#include <vector>

namespace tales::testing {

struct Journal {
  std::vector<std::string> lines;
};

}  // namespace tales::testing
