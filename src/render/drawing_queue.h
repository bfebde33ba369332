#pragma once
// Drawings for the screen made off the main thread, a few at a time, each in a process of its own
// (see drawing_process.h): a frame never waits for librsvg, however slow a drawing is. A drawing
// shows from the first frame after it is done.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "render/svg_picture.h"

struct SDL_Surface;

namespace tales::render {

class DrawingQueue {
 public:
  explicit DrawingQueue(unsigned workers = 2);
  // Stops the drawings under way.
  ~DrawingQueue();
  DrawingQueue(const DrawingQueue&) = delete;
  DrawingQueue& operator=(const DrawingQueue&) = delete;

  // Asks for the drawing known by `key` unless it was asked for already.
  void Ask(const std::string& key, const std::filesystem::path& file, PixelSize size, SvgArea area);
  // The drawing, once it is done, taken out of the queue: its pixels (the caller frees them) or
  // the error naming the file. Nothing while it is being drawn or was never asked for.
  std::optional<Result<SDL_Surface*>> Take(const std::string& key);
  // Waits until every drawing asked for is done; false when none was under way.
  bool WaitForAll();
  // Counts the drawings done so far, so a frame can tell it looks different.
  std::uint64_t done() const;

 private:
  struct Request {
    std::string key;
    std::filesystem::path file;
    PixelSize size;
    SvgArea area;
  };
  void Work(std::stop_token stop);

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable settled_;
  std::deque<Request> waiting_;
  std::map<std::string, std::optional<Result<SDL_Surface*>>> asked_;  // empty while drawn
  std::size_t underWay_ = 0;
  std::uint64_t done_ = 0;
  std::vector<std::jthread> workers_;
};

}  // namespace tales::render
