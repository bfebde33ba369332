/*
 * Hands tasks between threads under one mutex. Posting appends and wakes waiters; draining swaps
 * the whole queue out and runs it unlocked, so a task may itself post without deadlock.
 */
#include "base/main_thread_queue.h"

#include <utility>

namespace tales {

void MainThreadQueue::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
}

std::size_t MainThreadQueue::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  std::size_t ran = 0;
  try {
    for (; !batch.empty(); ++ran) {
      auto task = std::move(batch.front());
      // Taken out before it runs, so a task that throws is not queued again with the rest.
      batch.pop_front();
      task();
    }
  } catch (...) {
    // Put the unrun rest back in front of anything posted meanwhile.
    std::lock_guard lock(mutex_);
    tasks_.insert(tasks_.begin(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    throw;
  }
  return ran;
}

bool MainThreadQueue::WaitForTask(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

}  // namespace tales
