#pragma once
// The independent steps of packing (a drawing, a lesson's video, a voice) run on a pool of
// workers, one for each processor unless told otherwise. What the jobs make is taken in an order
// fixed by the content, so a pack is the same bytes whatever the number of workers.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace tales::app {

class JobPool {
 public:
  // 0 workers: one for each processor.
  explicit JobPool(unsigned workers = 0);
  // Waits for the jobs under way; those not started are dropped.
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  // What the job returns, or what it throws, once a worker has run it. A job never waits for
  // another job: the pool could be full of waiters.
  template <class Job>
  std::shared_future<std::invoke_result_t<Job>> Submit(Job job) {
    return Queue(std::move(job), false);
  }
  // The same ahead of the jobs waiting: a long job started first ends the pack sooner.
  template <class Job>
  std::shared_future<std::invoke_result_t<Job>> SubmitFirst(Job job) {
    return Queue(std::move(job), true);
  }

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

 private:
  template <class Job>
  std::shared_future<std::invoke_result_t<Job>> Queue(Job job, bool first) {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
    auto result = task->get_future().share();
    Push([task] { (*task)(); }, first);
    return result;
  }
  void Push(std::function<void()> task, bool first);
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace tales::app
