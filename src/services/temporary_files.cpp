#include "services/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "base/log.h"
#include "services/whole_file.h"

namespace tales {
namespace {

constexpr std::string_view kPrefix = ".tales-tmp-";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;
// A taken name is another temporary of ours: after this many, something else is wrong.
constexpr int kAttempts = 100;

struct Owner {
  pid_t pid = 0;
  std::uint64_t start = 0;
};

// Field 22 of /proc/PID/stat; none where there is no such process or no /proc.
std::optional<std::uint64_t> StartTime(pid_t pid) {
  const auto stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096);
  if (!stat || !*stat) return std::nullopt;
  // The command name before the fields may hold spaces and ")": they follow its last ")".
  const std::string& text = **stat;
  const auto nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string skipped;
  for (int field = 3; field < 22; ++field)
    fields >> skipped;
  std::uint64_t start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

// Read at each call: a forked child must not name its temporaries after its parent.
std::string OwnPrefix() {
  const pid_t pid = ::getpid();
  return std::string(kPrefix) + std::to_string(pid) + "-" +
         std::to_string(StartTime(pid).value_or(0)) + "-";
}

// Takes a decimal number and the "-" after it off the front of TEXT.
template <class Number>
bool ReadNumber(std::string_view& text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '-')
    return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// The maker named by a name of our form; none for any other name.
std::optional<Owner> OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  Owner owner;
  if (!ReadNumber(name, owner.pid) || owner.pid <= 0 || !ReadNumber(name, owner.start))
    return std::nullopt;
  if (name.size() != kRandomLength || name.find_first_not_of(kAlphabet) != std::string_view::npos)
    return std::nullopt;
  return owner;
}

bool Ended(const Owner& owner) {
  if (::kill(owner.pid, 0) != 0 && errno == ESRCH) return true;
  // The id may have been given to a process started later. A maker that could not read its own
  // start wrote 0, and only its id can tell.
  if (owner.start == 0) return false;
  const auto start = StartTime(owner.pid);
  return start && *start != owner.start;
}

// Tries fresh names in FOLDER until MAKE, which creates one or fails with errno, finds one free.
template <class Make>
Result<std::filesystem::path> MakeFresh(const std::filesystem::path& folder, const char* what,
                                        const Make& make) {
  const std::filesystem::path in = folder.empty() ? std::filesystem::path(".") : folder;
  const auto failed = [&](int error) {
    return SystemFailure(std::string("cannot create a temporary ") + what + " in " + in.string(),
                         error);
  };
  const std::string prefix = OwnPrefix();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned char random[kRandomLength];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
      return failed(errno);
    std::string name = prefix;
    for (unsigned char byte : random)
      name += kAlphabet[byte % kAlphabet.size()];
    std::filesystem::path path = in / name;
    if (make(path)) return path;
    if (errno != EEXIST) return failed(errno);
  }
  return failed(EEXIST);
}

}  // namespace

Result<TemporaryFile> CreateTemporaryFile(const std::filesystem::path& folder) {
  int fd = -1;
  Result<std::filesystem::path> made =
      MakeFresh(folder, "file", [&fd](const std::filesystem::path& path) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd >= 0;
      });
  if (!made) return made.failure();
  return TemporaryFile{fd, std::move(*made)};
}

Result<std::filesystem::path> CreateTemporaryFolder(const std::filesystem::path& folder) {
  return MakeFresh(folder, "folder", [](const std::filesystem::path& path) {
    return ::mkdir(path.c_str(), 0755) == 0;
  });
}

void SweepStaleTemporaries(const std::filesystem::path& folder, SweepReach reach) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (reach == SweepReach::TopLevel) it.disable_recursion_pending();
    const std::optional<Owner> owner = OwnerOf(it->path().filename().string());
    if (!owner) continue;
    struct stat status {};
    if (::lstat(it->path().c_str(), &status) != 0 || status.st_uid != ::geteuid()) continue;
    if (S_ISDIR(status.st_mode))
      it.disable_recursion_pending();  // everything inside goes or stays with it
    else if (!S_ISREG(status.st_mode))
      continue;
    if (!Ended(*owner)) continue;
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);
    if (removeError)
      Log("Cannot remove " + it->path().string() + ", a temporary left by process " +
          std::to_string(owner->pid) + ": " + removeError.message());
    else
      Log("Removed " + it->path().string() + ", a temporary left by process " +
          std::to_string(owner->pid));
  }
}

}  // namespace tales
