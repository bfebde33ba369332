#pragma once
// Work that must not hold up a frame (unpacking an archive, reading a large file) run on a
// thread of its own, its outcome handed to the main thread through the queue.

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "base/errors.h"
#include "base/main_thread_queue.h"

namespace tales::net {

struct BackgroundTaskState;

class BackgroundTask {
 public:
  using Work = std::function<Result<void>(const std::stop_token& stop)>;

  // `work` runs on the worker (an exception it throws becomes a failure with its text) and
  // should end soon once `stop` is requested; `done` runs inside queue.Drain() with its result.
  // The queue must outlive this object.
  BackgroundTask(MainThreadQueue& queue, Work work,
                 std::function<void(const Result<void>& outcome)> done);
  // Asks the work to stop and waits for it to end; `done` does not run afterwards.
  ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

 private:
  std::shared_ptr<BackgroundTaskState> shared_;
  std::jthread worker_;
};

}  // namespace tales::net
