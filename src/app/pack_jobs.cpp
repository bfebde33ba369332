/*
 * Worker threads share one deque under a mutex and run tasks from its front until the pool is
 * destroyed.
 */
#include "app/pack_jobs.h"

#include <algorithm>

namespace tales::app {

JobPool::JobPool(unsigned workers) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < workers; ++i)
    threads_.emplace_back([this] { Work(); });
}

JobPool::~JobPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    // Destroying a waiting packaged_task gives its future a broken_promise error, so nobody
    // reading it blocks.
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
}

void JobPool::Push(std::function<void()> task, bool first) {
  {
    std::lock_guard lock(mutex_);
    if (first)
      queue_.push_front(std::move(task));
    else
      queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void JobPool::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run unlocked, so other workers can take tasks; a job's exception goes into its future, not
    // out of the thread.
    task();
  }
}

}  // namespace tales::app
