#pragma once
// The outbox file: one encoded event per line, oldest first. Safe to use from the main thread
// and the delivery thread at once: events are only appended, and only delivered ones are
// removed from the front.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/errors.h"

namespace tales {

class AnalyticsOutbox {
 public:
  // Removes a last line cut short by a crash, so the next event starts on a line of its own.
  AnalyticsOutbox(std::filesystem::path folder, std::size_t maxBytes);

  // Fails when the file would grow past its bound or the line cannot be stored; a partly
  // written line is taken back.
  Result<void> Append(const std::string& line);
  // Up to `count` lines from the front; all lines when count is 0.
  Result<std::vector<std::string>> Front(std::size_t count = 0) const;
  // Removes `count` lines from the front by replacing the file whole; on failure the file keeps
  // every line.
  Result<void> DropFront(std::size_t count);

 private:
  Result<std::vector<std::string>> ReadLines() const;

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::size_t maxBytes_;
  mutable std::mutex mutex_;
};

}  // namespace tales
