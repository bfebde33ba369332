/*
 * Reads the user's language and decimal separator from the POSIX locale variables, writes numbers
 * as text, tells the time and starts other programs. Both locale questions take the same path: the
 * first variable that is set is split into language and territory, which are then looked up in the
 * constant tables. The number formatters take the separator as an argument, and their shorter
 * overloads fetch it from the environment. OpenUrl vets an address and hands it to SpawnDetached.
 * No results are cached, so each call sees the environment as it is then.
 */
#include "services/system.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>

#include "base/log.h"

// POSIX leaves the declaration of this variable to the program. It is passed on below so that a
// started program inherits our environment.
extern char** environ;

namespace tales {
namespace {

struct LocaleName {
  std::string language;   // lower case, "c" for the portable locales
  std::string territory;  // upper case, may be empty
};

// language[_territory][.codeset][@modifier]
LocaleName ParseLocale(std::string_view locale) {
  LocaleName name;
  std::size_t i = 0;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 0x7f may have.
  for (; i < locale.size() && locale[i] != '_' && locale[i] != '.' && locale[i] != '@'; ++i)
    name.language += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  // A name without '_' keeps an empty territory: "C.UTF-8" gives "c" and "", while "pt_br.UTF-8"
  // gives "pt" and "BR".
  if (i < locale.size() && locale[i] == '_')
    for (++i; i < locale.size() && locale[i] != '.' && locale[i] != '@'; ++i)
      name.territory += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
  if (name.language == "posix") name.language = "c";
  return name;
}

// The order of the names is their precedence, and an empty value counts as unset. The view points
// into the environment itself, so use it before anything changes that variable.
std::string_view FirstSetVariable(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};

// Codes must be lower case, because ParseLocale lowers the name before the comparison. Several
// codes may share a language, as "he" and "iw" do, and "c" is what makes the portable locales
// English.
constexpr LanguageCode kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"c", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},         {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Languages whose usual locales write a decimal comma, and the territories that differ from
// their language's usual choice (the glibc locale data).
constexpr std::string_view kCommaLanguages[] = {
    "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr", "gl",
    "hr", "hu", "id", "is", "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk", "mn", "nb", "nl", "nn",
    "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tg", "tr", "tt", "uk", "vi",
};

struct TerritorySeparator {
  std::string_view language, territory;
  char separator;
};

// Exceptions in both directions: German is a comma language but "CH" writes a point, and English
// is not one but "DK" writes a comma. Territories must be upper case to match what ParseLocale
// returns.
constexpr TerritorySeparator kTerritorySeparators[] = {
    {"de", "CH", '.'}, {"de", "LI", '.'}, {"fr", "CH", '.'}, {"it", "CH", '.'}, {"es", "DO", '.'},
    {"es", "GT", '.'}, {"es", "HN", '.'}, {"es", "MX", '.'}, {"es", "NI", '.'}, {"es", "PA", '.'},
    {"es", "PR", '.'}, {"es", "SV", '.'}, {"es", "US", '.'}, {"az", "IR", '.'}, {"en", "DK", ','},
};

// Indexed by the number of decimals, so its length and the clamp to 0..15 in FormatNumber must
// change together. Each of these powers is exact as a double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The texts of the values that have no digits; nullptr for the others.
const char* SpecialValueText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}

// Writes the sign in both directions and at least two digits: -5 becomes "E-05", 7 becomes "E+07"
// and 38 becomes "E+38".
void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

bool HasAllowedScheme(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto startsWith = [&](std::string_view prefix) {
    // The strict comparison refuses a bare scheme with nothing after it.
    return lower.starts_with(prefix) && url.size() > prefix.size();
  };
  return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // As a signed char, the bytes of non-ASCII UTF-8 text would be negative and pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

SystemLanguage LanguageOfLocale(std::string_view locale) {
  const std::string language = ParseLocale(locale).language;
  for (const auto& entry : kLanguages)
    if (entry.code == language) return entry.language;
  return SystemLanguage::Unknown;
}

SystemLanguage DetectSystemLanguage() {
  const std::string_view locale = FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
  return locale.empty() ? SystemLanguage::English : LanguageOfLocale(locale);
}

char DecimalSeparatorOfLocale(std::string_view locale) {
  const LocaleName name = ParseLocale(locale);
  // The exceptions come before the language list, or "de_CH" would get the comma of "de". "de_AT"
  // matches no exception and falls through to that comma.
  for (const auto& entry : kTerritorySeparators)
    if (entry.language == name.language && entry.territory == name.territory)
      return entry.separator;
  const bool comma = std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages),
                               name.language) != std::end(kCommaLanguages);
  return comma ? ',' : '.';
}

char DecimalSeparator() {
  const std::string_view locale = FirstSetVariable({"LC_ALL", "LC_NUMERIC", "LANG"});
  return locale.empty() ? '.' : DecimalSeparatorOfLocale(locale);
}

std::string FormatNumber(double value, int decimals, char decimalSeparator) {
  if (const char* special = SpecialValueText(value)) return special;
  // With 37.456 and one decimal, the scale is 10: 374.56 rounds to 375, and dividing gives 37.5. A
  // tie such as 0.125 with two decimals goes from 12.5 to 12, so 0.12.
  const double scale = kPowersOfTen[static_cast<std::size_t>(std::clamp(decimals, 0, 15))];
  // From 2^52 on, the scaled value has no fraction left: the double is already no finer than
  // the last place asked for.
  if (std::abs(value * scale) < 0x1p52)
    value = std::nearbyint(value * scale) / scale;  // the default rounding mode: ties to even
  // Tested after the rounding, so that -0.04 with one decimal, which has become negative zero,
  // gives "0" and not "-0".
  if (value == 0) return "0";
  // The shortest fixed form that reads back as this value: 309 digits at most for a double.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string out(buffer, result.ptr);
  // std::to_chars ignores the locale and writes a point, so this swap is what applies the caller's
  // separator.
  std::replace(out.begin(), out.end(), '.', decimalSeparator);
  return out;
}

std::string FormatNumber(double value, int decimals) {
  return FormatNumber(value, decimals, DecimalSeparator());
}

std::string FormatFloat(float number, char decimalSeparator) {
  if (const char* special = SpecialValueText(number)) return special;
  if (number == 0) return "0";

  // d.dddddde±x: seven significant digits of the float's exact value, correctly rounded.
  char buffer[32];
  // Widening to double is exact, so the digits are those of the float itself. 1234.5 gives
  // "1.234500e+03". The exponent is read from the rounded text: 1e-5f is stored slightly below
  // 1e-5, yet prints as "1.000000e-05" and so has exponent -5.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(number),
                                    std::chars_format::scientific, 6);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const bool negative = text.front() == '-';
  const std::size_t mantissaStart = negative ? 1 : 0;
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t i = mantissaStart; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // One digit is kept in any case, since the code below relies on digits.front(). For 1234.5,
  // "1234500" becomes "12345".
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  int exponent = 0;
  const char* exponentStart = text.data() + e + 1;
  // std::from_chars accepts a leading '-' but not a '+', so the plus is stepped over first.
  if (*exponentStart == '+') ++exponentStart;
  std::from_chars(exponentStart, text.data() + text.size(), exponent);

  std::string out = negative ? "-" : "";
  // The sign is already written, so the three branches deal with the magnitude alone. 12345678 has
  // exponent 7 and becomes "1.234568E+07", while 9999999 has exponent 6 and stays in plain form.
  if (exponent < -4 || exponent > 6) {
    out += digits.front();
    if (digits.size() > 1) {
      out += decimalSeparator;
      out.append(digits, 1);
    }
    AppendExponent(out, exponent);
  } else if (exponent < 0) {
    out += '0';
    out += decimalSeparator;
    // For 0.0012 the digits are "12" and the exponent is -3, so two zeros go between the separator
    // and the digits.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Zeros trimmed earlier may belong to the integer part and are put back: 120 has the digits
    // "12" and exponent 2, needs three integer digits and gets one zero. 1234.5 has more digits
    // than its four integer places and takes the other branch.
    if (digits.size() <= integerDigits) {
      out += digits;
      out.append(integerDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, integerDigits);
      out += decimalSeparator;
      out.append(digits, integerDigits);
    }
  }
  return out;
}

std::string FormatFloat(float value) {
  return FormatFloat(value, DecimalSeparator());
}

std::int64_t UnixTimeSeconds() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // floor rounds towards the past, also for a clock set before 1970: half a second before the
  // epoch is -1, where duration_cast would give 0.
  return std::chrono::floor<std::chrono::seconds>(sinceEpoch).count();
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) {
    Log("Cannot start a program: no program given");
    return false;
  }
  // These pointers borrow the strings of argv, which outlive the spawn call. The const_cast is
  // there because the interface takes char* without writing through it, and the null pointer marks
  // the end of the list.
  std::vector<char*> arguments;
  for (const auto& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  // The child gets its own process group (a Ctrl+C in our terminal leaves it alone), no blocked
  // signals and the default SIGPIPE, whatever this process set up for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  // The attributes keep their own copy of the set, so adding SIGPIPE to it afterwards does not
  // block that signal in the child.
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setpgroup(&attributes, 0);
  // Each setting above is ignored unless its flag is given here. Process group 0 means a new group
  // named after the child's own id.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  // The error number is the return value, not errno, hence the message is made from `error`.
  const int error =
      posix_spawnp(&pid, arguments.front(), nullptr, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    Log("Cannot start " + argv.front() + ": " + std::generic_category().message(error));
    return false;
  }
  // Nobody waits for the program; this thread collects its exit status so no zombie is left.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool OpenUrl(const std::string& url) {
  // Since an accepted address starts with one of the known schemes, the opener cannot mistake it
  // for a command-line option.
  if (!HasAllowedScheme(url)) {
    Log("OpenUrl refused an address that is not http, https or mailto");
    return false;
  }
  if (HasControlCharacters(url)) {
    Log("OpenUrl refused an address with control characters");
    return false;
  }
  const char* opener = std::getenv(kUrlOpenerVariable);
  // The variable's whole value is taken as the program name and is not split at spaces, so it
  // cannot carry arguments.
  return SpawnDetached({opener != nullptr && *opener != '\0' ? opener : "xdg-open", url});
}

}  // namespace tales
