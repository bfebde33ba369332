#include "delivery/net/background_task.h"

#include <exception>
#include <utility>

namespace tales::net {

struct BackgroundTaskState {
  bool alive = true;  // main thread only
  std::function<void(const std::string&)> done;
};

BackgroundTask::BackgroundTask(MainThreadQueue& queue, std::function<std::string()> work,
                               std::function<void(const std::string& error)> done)
    : shared_(std::make_shared<BackgroundTaskState>()) {
  shared_->done = std::move(done);
  worker_ = std::thread([&queue, shared = shared_, work = std::move(work)] {
    std::string error;
    try {
      error = work();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    queue.Post([shared, error = std::move(error)] {
      if (!shared->alive) return;
      // A copy, since the handler may destroy the task that owns it.
      if (auto handler = shared->done) handler(error);
    });
  });
}

BackgroundTask::~BackgroundTask() {
  worker_.join();
  shared_->alive = false;
  shared_->done = nullptr;
}

}  // namespace tales::net
