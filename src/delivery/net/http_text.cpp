/*
 * Reads and writes the text of HTTP fields: trimmed values, comma lists, names compared without
 * case, and dates in both directions. The date parser picks one of three forms by the separators
 * it meets and works through the Take helpers, which get the unread text by reference and cut what
 * they matched off its front. TrimSpaces and ListElements return views into the caller's text, so
 * that text must outlive them.
 */
#include "delivery/net/http_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tales::net {
namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Done by hand because std::tolower follows the locale; bytes outside A to Z pass unchanged.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reads `count` digits (a space may stand for a leading zero where `spaced`) off the front.
std::optional<int> TakeNumber(std::string_view& text, std::size_t count, bool spaced = false) {
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    char c = text[i];
    // Only the first place may be blank: with a count of 2, " 6" reads as 6, while "6 " and two
    // spaces fail.
    if (spaced && i == 0 && c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  text.remove_prefix(count);
  return value;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

std::optional<int> TakeMonth(std::string_view& text) {
  // Counts from zero, as tm_mon does, so "Nov" gives 10. The case must match.
  for (std::size_t month = 0; month < kMonths.size(); ++month)
    if (TakeText(text, kMonths[month])) return static_cast<int>(month);
  return std::nullopt;
}

// "HH:MM:SS" into `parts`.
bool TakeClock(std::string_view& text, std::tm& parts) {
  auto hour = TakeNumber(text, 2);
  if (!hour || !TakeText(text, ":")) return false;
  auto minute = TakeNumber(text, 2);
  if (!minute || !TakeText(text, ":")) return false;
  auto second = TakeNumber(text, 2);
  // 60 is let through for a leap second; timegm carries it into the next minute.
  if (!second || *hour > 23 || *minute > 59 || *second > 60) return false;
  parts.tm_hour = *hour;
  parts.tm_min = *minute;
  parts.tm_sec = *second;
  return true;
}

// The day name and what separates it from the date: ", " in two forms, " " in asctime's.
std::optional<std::string_view> DayName(std::string_view text) {
  auto end = text.find_first_of(", ");
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(0, end);
}

}  // namespace

std::string_view TrimSpaces(std::string_view text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The search from the end cannot fail here, since a character other than a blank was found
  // above.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::vector<std::string_view> ListElements(std::string_view list) {
  std::vector<std::string_view> elements;
  for (std::size_t start = 0; start <= list.size();) {
    // After the last comma find gives npos, which min turns into the size; `start` then becomes
    // size + 1 and ends the loop. For "a, b" the commas are 1 and then 4, giving "a" and "b".
    auto comma = std::min(list.find(',', start), list.size());
    auto element = TrimSpaces(list.substr(start, comma - start));
    if (!element.empty()) elements.push_back(element);
    start = comma + 1;
  }
  return elements;
}

std::string FormatHttpDate(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[64];
  // Passing data() to %s works only because the tables view string literals, which end in a null
  // character.
  std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT",
                kDays[static_cast<std::size_t>(parts.tm_wday)].data(), parts.tm_mday,
                kMonths[static_cast<std::size_t>(parts.tm_mon)].data(), parts.tm_year + 1900,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
  auto day = DayName(text);
  if (!day) return std::nullopt;
  std::string_view rest = text.substr(day->size());
  std::tm parts{};
  std::optional<int> date;
  std::optional<int> month;
  std::optional<int> year;
  if (TakeText(rest, ", ")) {
    date = TakeNumber(rest, 2);
    // Two digits follow the day name in both comma forms; the character after them, a space or a
    // dash, tells which it is. A failed step leaves `year` empty, so one check below covers them
    // all.
    if (date && TakeText(rest, " ")) {
      // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT".
      month = TakeMonth(rest);
      if (month && TakeText(rest, " ")) year = TakeNumber(rest, 4);
    } else if (date && TakeText(rest, "-")) {
      // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT", its year of two digits read as 19xx or 20xx,
      // whichever is not more than 50 years ahead.
      month = TakeMonth(rest);
      if (month && TakeText(rest, "-")) year = TakeNumber(rest, 2);
      if (year) {
        std::tm now{};
        std::time_t clock = std::time(nullptr);
        gmtime_r(&clock, &now);
        int thisYear = now.tm_year + 1900;
        *year += thisYear / 100 * 100;
        // In 2025, "94" first becomes 2094, which is past 2075 and so drops to 1994, while "30"
        // stays 2030.
        if (*year > thisYear + 50) *year -= 100;
      }
    }
    if (!year || !TakeText(rest, " ") || !TakeClock(rest, parts) || rest != " GMT")
      return std::nullopt;
  } else if (TakeText(rest, " ")) {
    // asctime: "Sun Nov  6 08:49:37 1994".
    month = TakeMonth(rest);
    if (!month || !TakeText(rest, " ")) return std::nullopt;
    date = TakeNumber(rest, 2, true);
    if (!date || !TakeText(rest, " ") || !TakeClock(rest, parts) || !TakeText(rest, " "))
      return std::nullopt;
    year = TakeNumber(rest, 4);
    if (!year || !rest.empty()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Date, month and year are all set here, because each form reads its year only after the other
  // two.
  if (*date < 1 || *date > 31) return std::nullopt;
  parts.tm_mday = *date;
  parts.tm_mon = *month;
  parts.tm_year = *year - 1900;
  // Takes the fields as UTC, where mktime would apply the local time zone.
  return timegm(&parts);
}

}  // namespace tales::net
