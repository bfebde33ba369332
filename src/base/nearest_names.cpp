/*
 * Scores each distinct known name against the word by edit distance, keeps those within an
 * allowance that grows with the word, and sorts them. DidYouMean turns that list into a phrase to
 * append to a message.
 */
#include "base/nearest_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace tales {
namespace {

constexpr std::size_t kMostSuggestions = 3;

// The cast matters: tolower is undefined for negative values other than EOF, and a plain char may
// be negative.
char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein distance over one row.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j - 1, which the write to row[j - 1] has already replaced.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      std::size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view word,
                                      const std::vector<std::string>& known) {
  // A word of 4 letters allows 2 edits (4 / 3 = 1, raised to 2), one of 12 allows 4.
  const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
  std::vector<std::pair<std::size_t, std::size_t>> near;  // distance, index
  for (std::size_t i = 0; i < known.size(); ++i) {
    if (std::find(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(i), known[i]) !=
        known.begin() + static_cast<std::ptrdiff_t>(i))
      continue;  // a name given twice is suggested once
    std::size_t distance = EditDistance(word, known[i]);
    if (distance <= allowed) near.emplace_back(distance, i);
  }
  // Has to be stable: equally distant names keep the order in which they were given.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (const auto& [distance, index] : near) {
    if (names.size() == kMostSuggestions) break;
    names.push_back(known[index]);
  }
  return names;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
  std::vector<std::string> names = NearestNames(word, known);
  if (names.empty()) return "";
  std::string text = "; did you mean " + names[0];
  // Three names read "A, B or C?": the last one alone is joined with "or".
  for (std::size_t i = 1; i < names.size(); ++i)
    text += (i + 1 == names.size() ? " or " : ", ") + names[i];
  return text + "?";
}

}  // namespace tales
