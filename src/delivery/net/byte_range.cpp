#include "delivery/net/byte_range.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "delivery/net/http_text.h"

namespace tales::net {
namespace {

constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits without leading zeros, so that two numbers of any length compare by size, then
// by text.
std::string_view Significant(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0')
    digits.remove_prefix(1);
  return digits;
}

bool Less(std::string_view a, std::string_view b) {
  a = Significant(a);
  b = Significant(b);
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The number, or kHuge when it does not fit: past the end of any file.
std::uint64_t Saturated(std::string_view digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (kHuge - digit) / 10) return kHuge;
    value = value * 10 + digit;
  }
  return value;
}

struct OneRange {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
  bool satisfiable = false;  // it overlaps the file, or is a suffix of one that is empty
};

// One range of the list, or empty when it is not a valid one.
std::optional<OneRange> ParseOneRange(std::string_view text, std::uint64_t size) {
  auto dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto firstText = text.substr(0, dash);
  auto lastText = text.substr(dash + 1);
  if (firstText.empty()) {
    if (!IsDigits(lastText)) return std::nullopt;
    auto suffix = Saturated(lastText);
    auto length = std::min(suffix, size);
    return OneRange{size - length, length, suffix > 0};
  }
  if (!IsDigits(firstText) || (!lastText.empty() && !IsDigits(lastText))) return std::nullopt;
  if (!lastText.empty() && Less(lastText, firstText)) return std::nullopt;
  auto first = Saturated(firstText);
  if (first >= size) return OneRange{};
  auto last = lastText.empty() ? size - 1 : std::min(Saturated(lastText), size - 1);
  return OneRange{first, last - first + 1, true};
}

}  // namespace

ByteRange ParseByteRange(std::string_view field, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  field = TrimSpaces(field);
  if (!EqualsIgnoringCase(field.substr(0, kUnit.size()), kUnit)) return {};
  auto elements = ListElements(field.substr(kUnit.size()));
  if (elements.empty()) return {};
  bool satisfiable = false;
  OneRange only;
  for (auto element : elements) {
    auto one = ParseOneRange(element, size);
    if (!one) return {};
    satisfiable = satisfiable || one->satisfiable;
    only = *one;
  }
  if (!satisfiable) return {ByteRange::Kind::kUnsatisfiable, 0, 0};
  // Several ranges, or a suffix of an empty file, which has no byte to send a part of.
  if (elements.size() > 1 || only.length == 0) return {};
  return {ByteRange::Kind::kSlice, only.first, only.length};
}

}  // namespace tales::net
