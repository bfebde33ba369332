/*
 * Runs a work function on a thread of its own and posts the outcome to the main thread's queue.
 * The state shared with the posted call outlives the task object, so a call still queued after
 * destruction finds `alive` false and does nothing.
 */
#include "delivery/net/background_task.h"

#include <exception>
#include <utility>

namespace tales::net {

struct BackgroundTaskState {
  bool alive = true;  // main thread only
  std::function<void(const Result<void>&)> done;
};

BackgroundTask::BackgroundTask(MainThreadQueue& queue, Work work,
                               std::function<void(const Result<void>& outcome)> done)
    : shared_(std::make_shared<BackgroundTaskState>()) {
  shared_->done = std::move(done);
  worker_ = std::jthread([&queue, shared = shared_, work = std::move(work)](std::stop_token stop) {
    Result<void> outcome;
    try {
      outcome = work(stop);
    } catch (const std::exception& failure) {
      outcome = Failure{failure.what()};
    }
    queue.Post([shared, outcome = std::move(outcome)] {
      if (!shared->alive) return;
      // A copy, since the handler may destroy the task that owns it.
      if (auto handler = shared->done) handler(outcome);
    });
  });
}

BackgroundTask::~BackgroundTask() {
  worker_.request_stop();
  // Once joined, the worker has posted its outcome and no longer touches the queue.
  worker_.join();
  shared_->alive = false;
  shared_->done = nullptr;
}

}  // namespace tales::net
