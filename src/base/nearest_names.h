#pragma once
// Suggestions for a misspelt name: the known names a few letters away from it.

#include <string>
#include <string_view>
#include <vector>

namespace tales {

// The known names whose edit distance to `word` (ignoring case) is at most a third of its
// length and at least two, nearest first and then in their given order; three at most.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& known);

// "; did you mean A or B?" for the nearest names, or "" when none is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& known);

}  // namespace tales
