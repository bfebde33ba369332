#pragma once
// The device: its language and number culture, the wall clock, and opening addresses in the
// browser.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tales {

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown,
};

// The language of a POSIX locale name such as "ru_RU.UTF-8" or "be_BY.UTF-8@latin". The
// portable locales "C" and "POSIX" (with or without a codeset) are English; a language not in
// the list, or a malformed name, is Unknown.
SystemLanguage LanguageOfLocale(std::string_view locale);

// The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG; English when none is set.
SystemLanguage DetectSystemLanguage();

// The decimal separator of a locale name: ',' or '.'. The portable locales use '.'.
char DecimalSeparatorOfLocale(std::string_view locale);

// The separator of the first non-empty of LC_ALL, LC_NUMERIC and LANG; '.' when none is set.
char DecimalSeparator();

// A number rounded to `decimals` places (0 to 15; ties go to the even neighbour) and written in
// its shortest form: no trailing zeros, no separator when nothing is left after it ("37.5",
// "100", "0"). Zero of either sign is "0"; the others are "NaN", "Infinity" and "-Infinity".
std::string FormatNumber(double value, int decimals, char decimalSeparator);
// The same with the separator of the user's culture.
std::string FormatNumber(double value, int decimals);

// A single-precision value in the general form: up to 7 significant digits, without trailing
// zeros. Exponent form ("1E-05", "1.234568E+07") only when the decimal exponent is below -4 or
// above 6. Zero of either sign is "0"; the others are "NaN", "Infinity" and "-Infinity".
std::string FormatFloat(float value, char decimalSeparator);
// The same with the separator of the user's culture.
std::string FormatFloat(float value);

// The system's current time in whole seconds since 1970-01-01 00:00 UTC (fractions dropped).
std::int64_t UnixTimeSeconds();

// The wall clock one engine reads, in the same seconds, among its services: the system's on the
// desktop, one of their own that tests set and step. Its readers are handed it, so two engines
// never share a clock.
struct UnixClock {
  std::function<std::int64_t()> secondsSinceEpoch = UnixTimeSeconds;
};

// Starts a program found on PATH with exactly these arguments (argv[0] is the program) and
// does not wait for it; it is reaped when it ends. No shell is involved. False, with a log
// line, when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// The environment variable that names the program OpenUrl starts instead of xdg-open (found on
// PATH unless it holds a '/'); headless runs and tests point it at a recorder.
inline constexpr const char* kUrlOpenerVariable = "TALES_URL_OPENER";

// Opens an http, https or mailto address in the user's browser: starts xdg-open with the address
// as its one argument and does not wait for it. Other addresses, and addresses holding control
// characters, are refused with a log line. True when the opener was started.
bool OpenUrl(const std::string& url);

}  // namespace tales
