/*
 * Checks the system services: language and decimal separator taken from locale variables, number
 * formatting, the clock, and starting other programs to open addresses. The pure functions are
 * driven by tables, while the lookups run against a controlled environment. Started programs
 * outlive the call that starts them, so those tests put a recording script first in PATH or use a
 * real command, then poll the file system until the result shows up. Log lines are captured to
 * check the reason given for a refusal or a failed start.
 */
#include "services/system.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "base/log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// Starts each test with no locale variables set.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // Values inherited from the shell that runs the tests would otherwise decide the results, so
  // every variable these tests rely on is cleared first.
  LocaleEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
      env_.Unset(name);
  }
  void Set(const char* name, const char* value) { env_.Set(name, value); }

 private:
  testing::ScopedEnv env_;
};

TEST(SystemLanguage, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // Encoding, territory and modifier do not change the language, and case is ignored, as FR_fr
  // shows. C and POSIX count as English, while a code that is not recognised gives Unknown and not
  // English.
  const Case cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"uk_UA", SystemLanguage::Ukrainian},
      {"be_BY.UTF-8@latin", SystemLanguage::Belarusian},
      {"en_GB.UTF-8", SystemLanguage::English},
      {"de", SystemLanguage::German},
      {"FR_fr", SystemLanguage::French},
      {"es_MX.ISO-8859-1", SystemLanguage::Spanish},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"tlh_XX", SystemLanguage::Unknown},
      {"??", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

// Each step adds a variable that outranks those set before it: LANG, then LC_MESSAGES, then
// LC_ALL. With none set the answer is English. The order of the steps matters, because the
// environment builds up through the test.
TEST_F(LocaleEnvironment, LanguageComesFromTheFirstSetVariable) {
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::English);
  Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::German);
  Set("LC_MESSAGES", "uk_UA.UTF-8");
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Ukrainian);
  Set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Ukrainian);
  Set("LC_ALL", "ru_RU.UTF-8");
  Set("LC_NUMERIC", "en_US.UTF-8");  // numbers only
  EXPECT_EQ(DetectSystemLanguage(), SystemLanguage::Russian);
}

TEST(DecimalSeparator, FollowsTheLocaleAndItsTerritory) {
  struct Case {
    const char* locale;
    char separator;
  };
  // The territory can overrule the language: de_DE has a comma but de_CH a point, and en_US a
  // point but en_DK a comma. An unknown locale falls back to the point.
  const Case cases[] = {
      {"ru_RU.UTF-8", ','}, {"uk_UA", ','},       {"be_BY.UTF-8@latin", ','},
      {"de_DE", ','},       {"fr_FR.UTF-8", ','}, {"es_ES", ','},
      {"pt_BR", ','},       {"tr_TR", ','},       {"en_US.UTF-8", '.'},
      {"ja_JP", '.'},       {"de_CH.UTF-8", '.'}, {"es_MX", '.'},
      {"en_DK.UTF-8", ','}, {"C", '.'},           {"POSIX", '.'},
      {"tlh_XX", '.'},
  };
  for (const auto& [locale, separator] : cases)
    EXPECT_EQ(DecimalSeparatorOfLocale(locale), separator) << locale;
}

// LC_NUMERIC outranks LANG, and LC_ALL outranks both. The formatters are called without a
// separator here, so they must pick up the current one on each call and not keep an earlier
// answer.
TEST_F(LocaleEnvironment, SeparatorComesFromTheNumericVariables) {
  EXPECT_EQ(DecimalSeparator(), '.');
  Set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(FormatNumber(37.5, 1), "37,5");
  EXPECT_EQ(FormatFloat(0.25f), "0,25");
  Set("LC_MESSAGES", "en_US.UTF-8");  // messages only
  EXPECT_EQ(DecimalSeparator(), ',');
  Set("LC_NUMERIC", "en_US.UTF-8");
  EXPECT_EQ(FormatNumber(37.5, 1), "37.5");
  EXPECT_EQ(FormatFloat(0.25f), "0.25");
  Set("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(DecimalSeparator(), ',');
}

TEST(FormatNumber, RoundsTiesToEvenAndDropsTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Ties go to the even digit, so 12.25 gives 12.2 and 12.75 gives 12.8. A negative value that
  // rounds to zero loses its sign. A negative count of decimals acts as 0. The sum 0.1 + 0.2 is
  // about 0.30000000000000004, so printing 0.3 for 20 decimals needs the count to be capped below
  // 17. The literal 9007199254740993.0 has no exact double and is already ...992 before the call.
  const Case cases[] = {
      {37.5, 1, "37.5"},
      {100, 1, "100"},
      {0, 1, "0"},
      {-0.04, 1, "0"},
      {0.375f * 100, 1, "37.5"},
      {static_cast<double>(1.0f / 3 * 100), 1, "33.3"},
      {12.25, 1, "12.2"},  // a true tie: 12.25 is exact
      {12.75, 1, "12.8"},
      {0.5, 0, "0"},
      {1.5, 0, "2"},
      {2.5, 0, "2"},
      {-2.5, 0, "-2"},
      {99.96, 1, "100"},
      {2.0 / 3, 3, "0.667"},
      {1.23456, -3, "1"},
      {0.1 + 0.2, 20, "0.3"},
      {1e20, 2, "100000000000000000000"},
      {9007199254740993.0, 1, "9007199254740992"},
      {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
      {std::numeric_limits<double>::infinity(), 1, "Infinity"},
      {-std::numeric_limits<double>::infinity(), 0, "-Infinity"},
  };
  for (const auto& [value, decimals, text] : cases)
    EXPECT_EQ(FormatNumber(value, decimals, '.'), text) << value << " to " << decimals;
  EXPECT_EQ(FormatNumber(-37.55, 2, ','), "-37,55");
}

TEST(FormatFloat, PrintsSevenSignificantDigitsInTheGeneralForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Fixed notation holds from 0.0001 up to seven integer digits; outside that range an exponent of
  // at least two digits is used. 12345678 is 1.2345678E+07, which seven digits round to
  // 1.234568E+07. Floats near ten million are whole numbers, so 9999999.6f is already 10000000 and
  // prints as 1E+07.
  const Case cases[] = {
      {75, "75"},
      {0, "0"},
      {-0.0f, "0"},
      {100, "100"},
      {37.5f, "37.5"},
      {-3.25f, "-3.25"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {2.0f / 3.0f, "0.6666667"},
      {123.456789f, "123.4568"},
      {0.0001f, "0.0001"},
      {0.00012345678f, "0.0001234568"},
      {1e-5f, "1E-05"},
      {-1.5e-7f, "-1.5E-07"},
      {1234567, "1234567"},
      {9999999.6f, "1E+07"},
      {12345678, "1.234568E+07"},
      {1e20f, "1E+20"},
      {3e38f, "3E+38"},
      {16777216.0f, "1.677722E+07"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(FormatFloat(value, '.'), text) << value;
  EXPECT_EQ(FormatFloat(37.5f, ','), "37,5");
  EXPECT_EQ(FormatFloat(1.25e-6f, ','), "1,25E-06");
}

TEST(UnixTime, AClockFollowsTheSystemsUnlessItIsGivenOneOfItsOwn) {
  // Rounding down to whole seconds keeps the lower bound true when both readings fall within the
  // same second. The upper bound leaves five seconds for a slow machine.
  const auto before =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const auto now = UnixTimeSeconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 5);

  const UnixClock fixed{[] { return std::int64_t{1700000000}; }}, system;
  EXPECT_EQ(fixed.secondsSinceEpoch(), 1700000000);
  EXPECT_GE(system.secondsSinceEpoch(), before);
}

// A fake opener in a fresh folder: each run writes its arguments, each ended by a NUL, into a
// file of its own there.
class FakeOpener : public ::testing::Test {
 protected:
  FakeOpener() {
    WriteScript("xdg-open");
    const char* path = std::getenv("PATH");
    // The script's folder comes first so that a lookup by name finds the fake before an installed
    // xdg-open. The rest of PATH stays because the script itself needs mktemp, basename and mv.
    // The old value is copied into the new string before Set changes the environment.
    env_.Set("PATH", dir_.path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    env_.Unset(kUrlOpenerVariable);
  }

  void WriteScript(const std::string& name) {
    const auto script = dir_ / name;
    // The script writes to a .part file and renames it over the empty file made by mktemp, so a
    // reader never meets a half-written record. printf repeats its format for each argument, which
    // puts a NUL after every one and keeps spaces, newlines and empty arguments distinct.
    testing::WriteFile(script,
                       "#!/bin/sh\n"
                       "record=$(mktemp '" +
                           (dir_ / "run.XXXXXX").string() +
                           "')\n"
                           "printf '%s\\0' \"$(basename \"$0\")\" \"$@\" > \"$record.part\"\n"
                           "mv \"$record.part\" \"$record\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  // The argument vectors of the runs so far (the program's own name first).
  std::set<std::vector<std::string>> Runs() const {
    // A set, because runs finish in no fixed order. Identical runs therefore collapse into one and
    // cannot be counted.
    std::set<std::vector<std::string>> runs;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("run.") || name.ends_with(".part")) continue;
      const std::string content = testing::ReadFile(entry.path());
      if (content.empty()) continue;  // made by mktemp, not written yet
      std::vector<std::string> argv;
      // Every argument is closed by a NUL, so the search finds one each time. For "xdg-open", NUL,
      // "x", NUL the size is 11: the starts are 0 and 9, and the next, 11, ends the loop.
      for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\0', start);
        argv.push_back(content.substr(start, end - start));
        start = end + 1;
      }
      runs.insert(argv);
    }
    return runs;
  }

  testing::TempDir dir_;
  testing::ScopedEnv env_;
};

// Polls until the condition holds or about ten seconds have passed, and returns false on timeout.
// The condition runs repeatedly, so it must be free of side effects. The steady clock keeps the
// deadline unaffected by changes to the system time.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(FakeOpener, WebAndMailAddressesReachXdgOpenAsOneArgument) {
  // The second address is full of shell syntax. It must arrive as a single, unexpanded argument,
  // which would fail if a shell parsed the command. The upper-case scheme is accepted and passed
  // on without being lowered.
  const std::set<std::vector<std::string>> expected{
      {"xdg-open", "http://example.org/"},
      {"xdg-open", "https://example.org/a b;c?q=$(touch pwned)&r=`id`|x'\"y\"' > out"},
      {"xdg-open", "HTTPS://EXAMPLE.ORG"},
      {"xdg-open", "mailto:someone@example.org?subject=Hello there"},
  };
  for (const auto& run : expected)
    EXPECT_TRUE(OpenUrl(run[1])) << run[1];
  ASSERT_TRUE(WaitFor([&] { return Runs().size() >= expected.size(); }));
  EXPECT_EQ(Runs(), expected);
}

TEST_F(FakeOpener, TheOpenerVariableNamesAnotherProgram) {
  WriteScript("recorder");
  env_.Set(kUrlOpenerVariable, (dir_ / "recorder").string());
  EXPECT_TRUE(OpenUrl("https://example.org/"));
  ASSERT_TRUE(WaitFor([&] { return !Runs().empty(); }));
  EXPECT_EQ(Runs(), (std::set<std::vector<std::string>>{{"recorder", "https://example.org/"}}));

  // An opener that cannot be started makes the call itself fail, so the caller learns of it at
  // once and not only through the log.
  LogCapture log;
  env_.Set(kUrlOpenerVariable, (dir_ / "missing").string());
  EXPECT_FALSE(OpenUrl("https://example.org/"));
  EXPECT_TRUE(
      log.Contains("Cannot start " + (dir_ / "missing").string() + ": No such file or directory"));
}

TEST_F(FakeOpener, OtherAddressesAreRefusedWithALogLineAndStartNothing) {
  // Besides foreign schemes, the list holds a bare scheme with nothing after it, a leading space,
  // and --help, which an opener could take for an option.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "--help", "example.org",
                          "http://", "ftp://example.org", " https://example.org", "mailto:"}) {
    LogCapture log;
    EXPECT_FALSE(OpenUrl(url)) << url;
    EXPECT_TRUE(log.Contains("OpenUrl refused an address that is not http, https or mailto"))
        << url;
  }
  LogCapture log;
  // The scheme is acceptable here, so the newline alone causes the refusal, with a message of its
  // own.
  EXPECT_FALSE(OpenUrl("https://example.org/\nsecond line"));
  EXPECT_TRUE(log.Contains("OpenUrl refused an address with control characters"));

  // The one accepted address afterwards is the only run.
  ASSERT_TRUE(OpenUrl("https://example.org/last"));
  ASSERT_TRUE(WaitFor([&] { return !Runs().empty(); }));
  EXPECT_EQ(Runs(), (std::set<std::vector<std::string>>{{"xdg-open", "https://example.org/last"}}));
}

// Zombie children of this process, read from /proc.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names in /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // pid (comm) state ppid ...; comm may hold spaces, so read after the last ')'.
    const auto close = content.rfind(')');
    // A process may end between the listing and the read; its content is then empty and it is
    // skipped.
    if (close == std::string::npos) continue;
    std::istringstream rest(content.substr(close + 1));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    // For "12 (a b) Z 7 ..." the rest starts at " Z 7", giving state Z and parent 7. It counts if
    // 7 is this process.
    if (state == 'Z' && parent == getpid()) ++zombies;
  }
  return zombies;
}

TEST(SpawnDetached, PassesEachArgumentUntouchedAndLeavesNoZombie) {
  testing::TempDir dir;
  const std::string first = "plain";
  // Used as a file name, so it may hold any shell syntax but no slash. Splitting or expanding it
  // would make touch create other names than the two expected.
  const std::string second = "a b; touch pwned $(touch pwned2) `touch pwned3` | & > out";
  ASSERT_TRUE(SpawnDetached({"touch", (dir / first).string(), (dir / second).string()}));

  auto names = [&] {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      found.insert(entry.path().filename().string());
    return found;
  };
  ASSERT_TRUE(WaitFor([&] { return names().size() >= 2; }));
  EXPECT_EQ(names(), (std::set<std::string>{first, second}));
  // A finished child can be a zombie for a moment before it is reaped, so the count is polled and
  // not read once.
  EXPECT_TRUE(WaitFor([] { return ZombieChildren() == 0; }));
}

TEST(SpawnDetached, AMissingProgramIsReported) {
  LogCapture log;
  EXPECT_FALSE(SpawnDetached({"tales-no-such-program-here"}));
  EXPECT_TRUE(log.Contains("Cannot start tales-no-such-program-here: No such file or directory"));
  // An empty argument list names no program and is reported as a failure too.
  EXPECT_FALSE(SpawnDetached({}));
}

}  // namespace
}  // namespace tales
