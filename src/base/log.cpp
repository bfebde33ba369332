/*
 * Keeps one process-wide list of sinks and passes each logged line to them in the order they were
 * added. A capture is itself a sink, registered for as long as its object lives.
 */
#include "base/log.h"

#include <algorithm>
#include <utility>

namespace tales {
namespace {

struct Sinks {
  std::uint64_t nextId = 1;
  std::vector<std::pair<std::uint64_t, LogSink>> entries;
};

Sinks& AllSinks() {
  // Built on first use, so a sink added during another file's static initialisation finds a ready
  // list.
  static Sinks sinks;
  return sinks;
}

}  // namespace

void Log(std::string_view line) {
  // A sink may add or remove sinks while it runs; iterate over a snapshot.
  auto snapshot = AllSinks().entries;
  for (auto& [id, sink] : snapshot)
    sink(line);
}

std::uint64_t AddLogSink(LogSink sink) {
  auto& sinks = AllSinks();
  sinks.entries.emplace_back(sinks.nextId, std::move(sink));
  // Ids only count up, so an id that was already removed can't match a newer sink.
  return sinks.nextId++;
}

void RemoveLogSink(std::uint64_t id) {
  std::erase_if(AllSinks().entries, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : id_(AddLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
  RemoveLogSink(id_);
}

bool LogCapture::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace tales
