/*
 * Hands drawings to worker threads and keeps each result under its key until it is taken. An entry
 * in `asked_` is empty while its drawing waits or runs, then holds a surface or a failure. One
 * mutex guards the entries, the waiting requests and the counts.
 */
#include "render/drawing_queue.h"

#include <SDL.h>
#include <SDL_image.h>

#include "render/drawing_process.h"

namespace tales::render {
namespace {

// The stream reads `png` in place, so the bytes must outlive the decoding. The caller owns the
// surface.
Result<SDL_Surface*> Decoded(const std::filesystem::path& file, const std::string& png) {
  SDL_RWops* bytes = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* surface = bytes != nullptr ? IMG_LoadPNG_RW(bytes) : nullptr;
  if (bytes != nullptr) SDL_RWclose(bytes);
  if (surface == nullptr) return Failure{file.string() + ": its picture cannot be read back"};
  return surface;
}

}  // namespace

DrawingQueue::DrawingQueue(unsigned workers) {
  for (unsigned i = 0; i < std::max(1u, workers); ++i)
    workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

DrawingQueue::~DrawingQueue() {
  // All are told to stop before any is joined, so their drawings end side by side.
  for (std::jthread& worker : workers_)
    worker.request_stop();
  wake_.notify_all();
  workers_.clear();
  // Surfaces nobody took still belong to the queue.
  for (auto& [key, drawing] : asked_)
    if (drawing && *drawing) SDL_FreeSurface(**drawing);
}

void DrawingQueue::Ask(const std::string& key, const std::filesystem::path& file, PixelSize size,
                       SvgArea area) {
  {
    std::lock_guard lock(mutex_);
    // A key already waiting, running or finished but not taken is not queued twice.
    if (!asked_.emplace(key, std::nullopt).second) return;
    waiting_.push_back({key, file, size, area});
  }
  wake_.notify_one();
}

std::optional<Result<SDL_Surface*>> DrawingQueue::Take(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = asked_.find(key);
  if (it == asked_.end() || !it->second) return std::nullopt;
  std::optional<Result<SDL_Surface*>> drawing = std::move(it->second);
  // Once taken, the key can be asked for again.
  asked_.erase(it);
  return drawing;
}

bool DrawingQueue::WaitForAll() {
  std::unique_lock lock(mutex_);
  // False tells the caller there was nothing to wait for.
  if (waiting_.empty() && underWay_ == 0) return false;
  settled_.wait(lock, [this] { return waiting_.empty() && underWay_ == 0; });
  return true;
}

std::uint64_t DrawingQueue::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void DrawingQueue::Work(std::stop_token stop) {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      // Gives up only when stopped with nothing waiting.
      if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
      request = std::move(waiting_.front());
      waiting_.pop_front();
      // Counted under the lock that removed the request, so WaitForAll sees no gap.
      ++underWay_;
    }
    Result<std::vector<std::string>> drawn =
        DrawSvgApart(request.file, {request.size}, request.area, {}, stop);
    Result<SDL_Surface*> surface =
        drawn ? Decoded(request.file, drawn->front()) : Result<SDL_Surface*>(drawn.failure());
    {
      std::lock_guard lock(mutex_);
      asked_[request.key] = std::move(surface);
      --underWay_;
      // Failures count as well.
      ++done_;
    }
    settled_.notify_all();
  }
}

}  // namespace tales::render
